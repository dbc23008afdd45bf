// The recorder's model library: the downloads some features need, listed
// under the features that use them (a model may show under several).
import type { Model } from '../../core/api/extensions';
import { useConsoleAccess } from '../../core/state';
import { Card } from '../../kit';
import { ModelRow } from './ModelRow';
import { groupModels } from './models';

export interface ModelsPanelProps {
  models: Model[];
  /** Something changed: reload the models and the extensions. */
  onChange: () => void;
}

export function ModelsPanel({ models, onChange }: ModelsPanelProps) {
  const { can } = useConsoleAccess();
  const mayChange = can('system.settings.write');
  const { groups, rest } = groupModels(models);
  const rows = (list: Model[]) => (
    <ul class="model-list">
      {list.map((m) => (
        <ModelRow key={m.id} model={m} mayChange={mayChange} onChange={onChange} />
      ))}
    </ul>
  );
  return (
    <Card title="Models" description="Downloads that some features need.">
      {models.length === 0 ? (
        <p>This recorder’s model library is empty.</p>
      ) : (
        <>
          {groups.map(({ group, models: members }) => (
            <section key={group.id} class="model-group" aria-label={group.title}>
              <h3>{group.title}</h3>
              <p class="field-hint">{group.text}</p>
              {rows(members)}
            </section>
          ))}
          {rest.length > 0 && rows(rest)}
        </>
      )}
    </Card>
  );
}
