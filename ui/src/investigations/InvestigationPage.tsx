// One investigation's heading and the way back to the list.
import { useConsoleAccess } from '../core/state';
import { useLoader } from '../core/loaders';
import { Button, ErrorNotice, Spinner } from '../kit';
import { openInvestigation } from './openInvestigation';
import { countLabel } from './texts';

export function InvestigationPage({ id }: { id: string }) {
  const { api } = useConsoleAccess();
  const detail = useLoader(() => api.case(id), [api, id]);
  const back = <Button onClick={() => openInvestigation(null)}>All investigations</Button>;
  if (!detail.data)
    return (
      <div class="investigation-page">
        {back}
        {detail.error != null ? <ErrorNotice error={detail.error} onRetry={detail.reload} /> : <Spinner />}
      </div>
    );
  const c = detail.data;
  return (
    <div class="investigation-page">
      {back}
      <h2>{c.title}</h2>
      <p class="muted">{countLabel(c.item_count, 'item')}</p>
    </div>
  );
}
