// The "Clips" card: clips kept and recent, and the links made for them.
import { useEffect, useState } from 'preact/hooks';
import { Card, ConfirmDialog, EmptyState, ErrorNotice, Spinner, Tabs, useToast } from '../kit';
import { useLoader, useNow } from '../core/loaders';
import { formatBytes } from '../core/wasm';
import { isMissingEndpoint, errorMessage } from '../core/errors';
import { usePhoneLayout } from '../kit';
import { useConsoleAccess } from '../core/state';
import { ClipLinkDialog } from '../common/ClipLinkDialog';
import { ClipLinksTab, type LinkFilter } from './ClipLinksTab';
import { ClipRow, type ClipAsk } from './ClipRow';
import { CANCEL_OLDER_SOFTWARE, clipIsWorking, keptCount, shownTab, type ClipPermissions, type ClipTab } from '../common/storage/clips';
import { count, grouped, num } from '../core/storage/counts';
import { takeLinksTabRequest } from '../core/storage/linksTab';
import { ReducedClips } from './ReducedClips';
import type { Clip, ClipList, ClipShare } from '../core/storage/types';

// While a clip is being made its progress is worth following this closely.
export const CLIP_POLL_MS = 3_000;
const CLOCK_MS = 60_000;

const DESCRIPTION = 'Clips and time-lapses you export are saved on the recorder for 7 days, then removed. Keep one to hold on to it.';

export function ClipsPanel() {
  const { can } = useConsoleAccess();
  if (!can('clip.list')) return null;
  return <ClipsCard />;
}

function ClipsCard() {
  const { api, can } = useConsoleAccess();
  const toast = useToast();
  const phone = usePhoneLayout();
  const now = useNow(CLOCK_MS);
  const perms: ClipPermissions = {
    create: can('clip.create'),
    download: can('clip.download'),
    delete: can('clip.delete'),
    share: can('clip.share'),
  };
  const [working, setWorking] = useState(false);
  const clips = useLoader<ClipList>(() => api.clips({}), [api], working ? CLIP_POLL_MS : undefined);
  useEffect(() => {
    if (clips.data) setWorking(clips.data.items.some(clipIsWorking));
  }, [clips.data]);
  const [filter, setFilter] = useState<LinkFilter>('active');
  const links = useLoader<ClipShare[] | null>(() => (perms.share ? api.clipShares({ state: filter }) : Promise.resolve(null)), [api, filter, perms.share]);
  const linksOffered = perms.share && !(links.error != null && isMissingEndpoint(links.error));
  const [chosen, setChosen] = useState<ClipTab | null>(() => (takeLinksTabRequest() ? 'links' : null));
  const [ask, setAsk] = useState<{ ask: ClipAsk; clip: Clip } | null>(null);

  const reload = () => {
    clips.reload();
    if (perms.share) links.reload();
  };

  const list = clips.data;
  // A recorder that cannot keep clips answers without totals, or not at all.
  if (!list && clips.error != null && isMissingEndpoint(clips.error)) return <ReducedClips clips={[]} onChanged={reload} perms={perms} />;
  if (list && list.total_bytes == null) return <ReducedClips clips={list.items} onChanged={reload} perms={perms} />;
  let body;
  if (!list) {
    body = clips.error == null ? <Spinner /> : <ErrorNotice error={clips.error} onRetry={reload} />;
  } else {
    const tab = shownTab(chosen, list, linksOffered);
    const kept = list.items.filter((c) => c.kept);
    const recent = list.items.filter((c) => !c.kept);
    const activeLinks = (links.data ?? []).filter((l) => l.state === 'active').length;
    const rows = (items: Clip[]) => (
      <ul class="clip-list">
        {items.map((clip) => (
          <ClipRow
            key={clip.id}
            clip={clip}
            can={perms}
            linksOffered={linksOffered}
            phone={phone}
            now={now}
            onAsk={(a, c) => setAsk({ ask: a, clip: c })}
            onChanged={reload}
          />
        ))}
      </ul>
    );
    body = (
      <>
        <Tabs
          value={tab}
          onChange={setChosen}
          tabs={[
            { value: 'kept', label: 'Kept', count: keptCount(list) },
            { value: 'recent', label: 'Recent', count: recent.length },
            ...(linksOffered ? [{ value: 'links' as const, label: 'Links', count: activeLinks }] : []),
          ]}
        />
        {clips.error != null && <ErrorNotice error={clips.error} onRetry={reload} />}
        {tab === 'kept' && (
          <>
            <p class="clips-head">
              <strong>{`${grouped(keptCount(list))} kept, ${formatBytes(num(list.kept_bytes))}`}</strong>
              <br />
              Kept clips are never removed to make room when the disk is full, so keep an eye on the total. Removing a camera removes its clips too.
            </p>
            {kept.length > 0 ? rows(kept) : <EmptyState title="Nothing kept yet">Export a clip from Playback or Search and switch on Keep.</EmptyState>}
          </>
        )}
        {tab === 'recent' &&
          (recent.length > 0 ? (
            <>
              <p class="clips-head">
                <strong>{`${count(recent.length, 'clip', 'clips')}, ${formatBytes(Math.max(0, num(list.total_bytes) - num(list.kept_bytes)))}`}</strong>
              </p>
              {rows(recent)}
            </>
          ) : (
            <EmptyState title="No recent clips">Clips you export from Playback or Search are listed here until the recorder removes them.</EmptyState>
          ))}
        {tab === 'links' && (
          <ClipLinksTab
            links={links.data ?? undefined}
            error={links.error}
            filter={filter}
            onFilter={setFilter}
            onReload={links.reload}
            onChanged={reload}
            share={perms.share}
            now={now}
          />
        )}
      </>
    );
  }

  const target = ask?.clip;
  return (
    <Card title="Clips" description={DESCRIPTION}>
      {body}
      {target && ask.ask === 'link' && (
        <ClipLinkDialog clip={target} onClose={() => setAsk(null)} onChanged={reload} onSeeAll={() => setChosen('links')} />
      )}
      {target && ask.ask === 'release' && (
        <ConfirmDialog
          title="Release this clip?"
          confirm="Release"
          onClose={() => setAsk(null)}
          onConfirm={async () => {
            await api.patchClip(target.id, { kept: false });
            toast('Clip released');
            reload();
          }}
        >
          The recorder will remove it in 7 days unless you keep it again.
        </ConfirmDialog>
      )}
      {target && ask.ask === 'delete' && (
        <ConfirmDialog
          danger
          title="Delete this clip?"
          confirm="Delete clip"
          onClose={() => setAsk(null)}
          onConfirm={async () => {
            await api.deleteClip(target.id);
            toast('Clip deleted');
            reload();
          }}
        >
          Its file is removed now and any links to it stop working. The recording it was cut from is not affected.
        </ConfirmDialog>
      )}
      {target && ask.ask === 'cancel' && (
        <ConfirmDialog
          title={target.kind === 'timelapse' ? 'Stop making this time-lapse?' : 'Stop making this clip?'}
          confirm="Stop making it"
          onClose={() => setAsk(null)}
          onConfirm={async () => {
            try {
              await api.cancelClip(target.id);
            } catch (error) {
              reload();
              if (isMissingEndpoint(error) && !errorMessage(error).toLowerCase().includes('clip not found')) throw new Error(CANCEL_OLDER_SOFTWARE);
              throw error;
            }
            reload();
            toast(target.kind === 'timelapse' ? 'Time-lapse cancelled' : 'Clip cancelled');
          }}
        >
          What has been made so far is thrown away. The recording it is made from is not affected.
        </ConfirmDialog>
      )}
    </Card>
  );
}
