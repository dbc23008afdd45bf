// The user's saved views and tours: rename, edit and delete them.
import { useState } from 'preact/hooks';
import { Button, ConfirmDialog, EmptyState, Field, Modal, Tabs, useErrorToast, useEscapeKey, useToast } from '../../kit';
import { count, toursUsing, type CameraTour, type SavedView } from '../../common/live/views/model';
import { NameInput } from './NameInput';
import { TourDialog } from './TourDialog';
import type { Views } from '../../common/live/views/hooks';

export type ViewsToursTab = 'views' | 'tours';

export interface ViewsToursDialogProps {
  tab: ViewsToursTab;
  store: Views;
  onClose: () => void;
}

type Deleting = { kind: 'view'; view: SavedView } | { kind: 'tour'; tour: CameraTour };

function ViewRow({ view, onRename, onDelete }: { view: SavedView; onRename: (name: string) => Promise<unknown>; onDelete: () => void }) {
  const errorToast = useErrorToast();
  const [editing, setEditing] = useState<string | null>(null);
  const [saving, setSaving] = useState(false);
  // Escape ends the rename without saving and leaves the dialog open.
  useEscapeKey(() => setEditing(null), editing !== null);
  if (editing !== null) {
    const save = async () => {
      if (editing.trim() === '' || saving) return;
      setSaving(true);
      try {
        await onRename(editing.trim());
        setEditing(null);
      } catch (error) {
        // The name stays in the field for another try.
        errorToast(error);
      }
      setSaving(false);
    };
    return (
      <li class="vt-row">
        <form
          class="vt-rename"
          onSubmit={(event) => {
            event.preventDefault();
            save();
          }}
        >
          <Field label="View name">{(id) => <NameInput id={id} value={editing} onChange={setEditing} autoFocus />}</Field>
          <Button type="submit" small variant="primary" disabled={editing.trim() === ''} busy={saving}>
            Save
          </Button>
          <Button small onClick={() => setEditing(null)}>
            Cancel
          </Button>
        </form>
      </li>
    );
  }
  return (
    <li class="vt-row">
      <span class="vt-name">{view.name}</span>
      <span class="vt-meta">{count(view.cameras.length, 'camera')}</span>
      <Button small onClick={() => setEditing(view.name)}>
        Rename
      </Button>
      <Button small variant="danger" onClick={onDelete}>
        Delete
      </Button>
    </li>
  );
}

export function ViewsToursDialog({ tab: firstTab, store, onClose }: ViewsToursDialogProps) {
  const toast = useToast();
  const { views, tours } = store;
  const [tab, setTab] = useState<ViewsToursTab>(firstTab);
  const [deleting, setDeleting] = useState<Deleting | null>(null);
  const [editing, setEditing] = useState<CameraTour | 'new' | null>(null);

  if (editing) {
    return <TourDialog tour={editing === 'new' ? null : editing} views={views} onSave={store.saveTour} onClose={() => setEditing(null)} />;
  }
  if (deleting) {
    const kind = deleting.kind;
    const name = kind === 'view' ? deleting.view.name : deleting.tour.name;
    const using = kind === 'view' ? toursUsing(tours, deleting.view.id).length : 0;
    return (
      <ConfirmDialog
        title={`Delete ${kind} “${name}”?`}
        confirm={`Delete ${kind}`}
        danger
        onClose={() => setDeleting(null)}
        onConfirm={async () => {
          if (deleting.kind === 'view') await store.deleteView(deleting.view.id);
          else await store.deleteTour(deleting.tour.id);
          toast(kind === 'view' ? 'View deleted' : 'Tour deleted');
        }}
      >
        {kind === 'view'
          ? `The cameras themselves are not affected.${using > 0 ? ` It is also removed from ${count(using, 'tour')}.` : ''}`
          : 'The views it shows are kept.'}
      </ConfirmDialog>
    );
  }

  return (
    <Modal title="Views and tours" description="Saved to your account." onClose={onClose} footer={<Button onClick={onClose}>Done</Button>}>
      <Tabs<ViewsToursTab>
        value={tab}
        onChange={setTab}
        tabs={[
          { value: 'views', label: 'Views', count: views.length },
          { value: 'tours', label: 'Tours', count: tours.length },
        ]}
      />
      {tab === 'views' &&
        (views.length === 0 ? (
          <EmptyState title="No saved views" compact>
            Arrange cameras on the Live screen, then choose Views, Save current as view.
          </EmptyState>
        ) : (
          <ul class="vt-list">
            {views.map((view) => (
              <ViewRow
                key={view.id}
                view={view}
                onRename={(name) => store.saveView({ ...view, name })}
                onDelete={() => setDeleting({ kind: 'view', view })}
              />
            ))}
          </ul>
        ))}
      {tab === 'tours' && (
        <>
          {tours.length === 0 ? (
            <EmptyState title="No tours" compact>
              A tour shows saved views, or every camera, one after another.
            </EmptyState>
          ) : (
            <ul class="vt-list">
              {tours.map((tour) => (
                <li key={tour.id} class="vt-row">
                  <span class="vt-name">{tour.name}</span>
                  <span class="vt-meta">
                    {tour.mode === 'cameras' ? 'Every camera' : count(tour.views.length, 'view')}
                    {` · ${tour.dwell_s}s each`}
                  </span>
                  <Button small onClick={() => setEditing(tour)}>
                    Edit
                  </Button>
                  <Button small variant="danger" onClick={() => setDeleting({ kind: 'tour', tour })}>
                    Delete
                  </Button>
                </li>
              ))}
            </ul>
          )}
          <Button icon={undefined} onClick={() => setEditing('new')}>
            New tour
          </Button>
        </>
      )}
    </Modal>
  );
}
