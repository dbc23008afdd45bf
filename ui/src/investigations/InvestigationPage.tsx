// One investigation: its header with state and actions, the review strip and
// download panel, and three panes (assistant, player, folder) side by side
// or, on narrow windows, behind tabs.
import { useEffect, useRef, useState } from 'preact/hooks';
import { ArrowLeft, MoreHorizontal } from 'lucide-preact';
import { JumpContext, type JumpHandler } from '../common/chat/chatContext';
import type { Case } from '../core/api';
import { errorStatus } from '../core/errors';
import { useConsoleAccess } from '../core/state';
import { formatBytes } from '../core/wasm';
import { Badge, Button, DropdownMenu, ErrorNotice, IconButton, Notice, PartBoundary, Spinner, Tabs, useMediaQuery, usePhoneLayout, useToast, type MenuItem } from '../kit';
import { classes } from '../kit/classes';
import { caseChatStore } from './caseChatStore';
import { InvestigationChat } from './InvestigationChat';
import { InvestigationDetailsDialog } from './InvestigationDetailsDialog';
import { ExportControl, InvestigationExport } from './InvestigationExport';
import { InvestigationFolder } from './InvestigationFolder';
import { InvestigationPlayer, type PlayerJump } from './InvestigationPlayer';
import { InvestigationReview } from './InvestigationReview';
import { openInvestigation } from '../core/investigations/openInvestigation';
import { PageConfirm, type PageDialog } from './PageDialogs';
import { lockedOf, NARROW_QUERY, readPaneFlags, storePaneFlags, type PaneFlags } from './pageRules';
import { actorLabel, heldLabel, needsReview, timeCoveredLabel } from '../core/investigations/texts';
import { useCaseExport } from './useCaseExport';
import { useCaseLoader } from './useCaseLoader';
import { useFolderOperations } from './useFolderOperations';
import { useCaseReview } from './useCaseReview';

type Tab = 'player' | 'chat' | 'folder';

function BackButton({ phone }: { phone: boolean }) {
  const back = () => openInvestigation(null);
  return phone ? (
    <IconButton icon={ArrowLeft} label="Investigations" onClick={back} />
  ) : (
    <Button icon={ArrowLeft} onClick={back}>
      Investigations
    </Button>
  );
}

export function InvestigationPage({ id }: { id: string }) {
  const { api } = useConsoleAccess();
  const phone = usePhoneLayout();
  const loader = useCaseLoader(api, id);
  if (!loader.data)
    return (
      <div class="investigation-page">
        <div class="investigation-header">
          <BackButton phone={phone} />
        </div>
        {loader.error == null ? (
          <Spinner />
        ) : errorStatus(loader.error) === 404 ? (
          <Notice tone="danger">This investigation no longer exists. It may have been deleted.</Notice>
        ) : (
          <ErrorNotice error={loader.error} onRetry={() => void loader.reload()} />
        )}
      </div>
    );
  return <LoadedPage investigation={loader.data} reload={loader.reload} phone={phone} />;
}

function pageBadge(c: Case) {
  if (needsReview(c)) return <Badge tone="warn">Needs review</Badge>;
  if (c.state === 'open')
    return (
      <Badge tone="ok" solid>
        Open
      </Badge>
    );
  return <Badge tone="neutral">{c.review === 'dismissed' ? 'Dismissed' : 'Closed'}</Badge>;
}

interface LoadedProps {
  investigation: Case;
  reload: () => Promise<Case | undefined>;
  phone: boolean;
}

function LoadedPage({ investigation: c, reload, phone }: LoadedProps) {
  const { api, can, session } = useConsoleAccess();
  const toast = useToast();
  const narrow = useMediaQuery(NARROW_QUERY);
  const [flags, setFlags] = useState<PaneFlags>(readPaneFlags);
  const [folderShown, setFolderShown] = useState(false);
  const [tab, setTab] = useState<Tab>(() => (phone ? 'folder' : 'player'));
  const [dialog, setDialog] = useState<PageDialog>(null);
  const playerJump = useRef<PlayerJump | null>(null);
  const writer = can('case.write');
  const exporter = can('case.export');
  const deleter = can('case.delete');
  const locked = lockedOf(c, writer);
  const review = useCaseReview(() => void reload());
  const download = useCaseExport(api, c);
  const folder = useFolderOperations({
    api,
    investigation: c,
    reload,
    jump: (cameraId, atMs) => playerJump.current?.(cameraId, atMs),
    showPlayer: () => narrow && setTab('player'),
    // On narrow windows the folder is a tab: showing it means choosing that tab.
    showFolder: () => {
      setFolderShown(true);
      if (narrow) setTab('folder');
    },
  });

  // The assistant may have changed the folder: read the investigation again.
  useEffect(() => caseChatStore.watchFolder((changed) => changed === c.id && void reload()), [c.id, reload]);

  const jumpFromChat: JumpHandler = (cam, atMs) => {
    playerJump.current?.(cam.id, atMs ?? null);
    setTab('player');
  };

  // The folder may be shown for this page only (after an addition): hiding it stores what the user now sees.
  const flip = (key: keyof PaneFlags) => {
    const shownNow = key === 'folder' ? flags.folder || folderShown : flags.chat;
    const next = { ...flags, [key]: !shownNow };
    setFlags(next);
    storePaneFlags(next);
    if (key === 'folder') setFolderShown(false);
  };

  const setState = async (state: 'open' | 'closed') => {
    await api.patchCase(c.id, { state });
    await reload();
  };

  const remove = async () => {
    caseChatStore.abortCaseAnswer(c.id);
    await api.deleteCase(c.id);
    caseChatStore.forgetCaseConversation(c.id);
    toast('Investigation deleted', 'ok');
    openInvestigation(null);
  };

  const open = c.state === 'open';
  const shownExport = download.shown;
  const menu: MenuItem[] = [];
  if (phone && exporter && (!shownExport || shownExport.state === 'failed'))
    menu.push({ label: 'Build the download', onSelect: () => void download.build() });
  if (phone && writer)
    menu.push({ label: open ? 'Close investigation' : 'Reopen investigation', onSelect: () => setDialog(open ? 'close' : 'reopen') });
  if (writer) menu.push({ label: 'Rename or set the time covered', onSelect: () => setDialog('details') });
  if (deleter) menu.push({ label: 'Delete investigation', danger: true, divider: writer, onSelect: () => setDialog('delete') });

  const covered = timeCoveredLabel(Date.parse(c.window_start ?? ''), Date.parse(c.window_end ?? ''));
  const line = [covered, open && c.held_bytes > 0 ? heldLabel(formatBytes(c.held_bytes)) : '', c.opened_by ? `opened by ${actorLabel(c.opened_by, session.username)}` : '']
    .filter((t) => t !== '')
    .join(' · ');

  const showChat = narrow ? tab === 'chat' : flags.chat;
  const showFolder = narrow ? tab === 'folder' : flags.folder || folderShown;
  const keysPaused = dialog !== null || review.dialog !== null || (narrow && tab !== 'player');
  const items = folder.items;

  return (
    <JumpContext.Provider value={jumpFromChat}>
      <div class={classes('investigation-page', narrow && 'narrow')}>
        <div class="investigation-header">
          <BackButton phone={phone} />
          <h2>{c.title}</h2>
          {pageBadge(c)}
          {!narrow && line && <span class="muted small investigation-line">{line}</span>}
          <span class="investigation-actions">
            {!phone && exporter && <ExportControl state={download} />}
            {!phone && writer && <Button onClick={() => setDialog(open ? 'close' : 'reopen')}>{open ? 'Close' : 'Reopen'}</Button>}
            {!narrow && (
              <>
                <Button small onClick={() => flip('chat')}>
                  {flags.chat ? 'Hide the assistant' : 'Show the assistant'}
                </Button>
                <Button small onClick={() => flip('folder')}>
                  {showFolder ? 'Hide the folder' : 'Show the folder'}
                </Button>
              </>
            )}
            {menu.length > 0 && (
              <DropdownMenu items={menu} trigger={(props) => <IconButton icon={MoreHorizontal} label="More actions" {...props} />} />
            )}
          </span>
        </div>

        {c.origin === 'auto' && c.review && (
          <InvestigationReview
            investigation={c}
            busy={review.busy === c.id}
            onConfirm={() => void review.confirm(c)}
            onDismiss={() => review.dismiss(c)}
          />
        )}
        <PartBoundary>
          <InvestigationExport investigation={c} state={download} canExport={exporter} />
        </PartBoundary>

        {narrow && (
          <Tabs<Tab>
            value={tab}
            onChange={setTab}
            tabs={[
              { value: 'player', label: 'Player' },
              { value: 'chat', label: 'Assistant' },
              { value: 'folder', label: 'Folder', count: items.length },
            ]}
          />
        )}
        <div class="investigation-panes">
          {showChat && (
            <aside class="investigation-pane chat-pane" aria-label="Assistant">
              {!narrow && (
                <div class="pane-head">
                  <strong>Assistant</strong>
                  <IconButton small icon={ArrowLeft} label="Hide the assistant" onClick={() => flip('chat')} />
                </div>
              )}
              <PartBoundary>
                <InvestigationChat caseId={c.id} locked={locked} />
              </PartBoundary>
            </aside>
          )}
          <div class="investigation-pane player-pane">
            <PartBoundary>
              <InvestigationPlayer
                investigation={c}
                items={items}
                selected={folder.selected}
                canAdd={locked === null}
                keysPaused={keysPaused}
                onAdd={(body) => void folder.addFromPlayer(body)}
                jumpRef={playerJump}
              />
            </PartBoundary>
          </div>
          {showFolder && (
            <aside class="investigation-pane folder-pane">
              <PartBoundary>
                <InvestigationFolder
                  investigation={c}
                  items={items}
                  selected={folder.selected}
                  locked={locked}
                  justAdded={folder.justAdded}
                  onJustAddedSeen={folder.clearJustAdded}
                  onPick={folder.pick}
                  onRemove={(item) => void folder.remove(item)}
                  onMove={folder.move}
                  onText={folder.saveText}
                  onSummary={folder.saveSummary}
                  onNote={folder.addNote}
                />
              </PartBoundary>
            </aside>
          )}
        </div>
        {dialog === 'details' && <InvestigationDetailsDialog investigation={c} onSaved={() => void reload()} onClose={() => setDialog(null)} />}
        {(dialog === 'close' || dialog === 'reopen' || dialog === 'delete') && (
          <PageConfirm investigation={c} which={dialog} onClose={() => setDialog(null)} onState={setState} onDelete={remove} />
        )}
        {review.dialog}
      </div>
    </JumpContext.Provider>
  );
}

