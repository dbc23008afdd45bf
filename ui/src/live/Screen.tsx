// The Live screen: the camera list, the grid of live pictures with its bar
// and menus, views, tours and monitor windows; camera cards on a phone.
import { useEffect, useMemo, useRef, useState } from 'preact/hooks';
import { Eraser, LayoutGrid, Maximize } from 'lucide-preact';
import { isTypingTarget, usePhoneLayout } from '../kit/keys';
import { useConsoleNavigation, useConsoleCameras, type CameraView } from '../core/state';
import { AddToInvestigationDialog } from '../common/investigations/AddToInvestigationDialog';
import type { PendingAddition } from '../core/investigations/addCaseItem';
import { Badge, Button, EmptyState, ErrorNotice, IconButton, useToast } from '../kit';
import { CameraListPanel } from '../common/live/CameraListPanel';
import { CameraFocus } from './focus/CameraFocus';
import { stepCamera } from './focus/focusRules';
import { readPanelOpen, writePanelOpen } from '../common/live/layoutStore';
import { LiveGrid } from '../common/live/LiveGrid';
import { LiveMenus } from './LiveMenus';
import { LiveTile } from '../common/live/LiveTile';
import { NoCamerasState } from '../common/NoCamerasState';
import { PhoneCards } from './PhoneCards';
import { TileActions } from './TileActions';
import { useLiveLayout } from './useLiveLayout';
import { useMonitors, useTour, useViews } from '../common/live/views/hooks';
import { count } from '../common/live/views/model';
import type { MonitorContent } from '../common/live/views/monitorProtocol';
import { SaveViewDialog } from './views/SaveViewDialog';
import { ViewsToursDialog, type ViewsToursTab } from './views/ViewsToursDialog';
import { toggleFullScreen } from './fullScreen';
import './live.css';

type Dialog = { kind: 'save' } | { kind: 'manage'; tab: ViewsToursTab } | { kind: 'add'; addition: PendingAddition } | null;

const sameList = (a: readonly string[], b: readonly string[]) => a.length === b.length && a.every((x, i) => x === b[i]);

export function LiveScreen() {
  const { cameras, camerasLoaded, camerasError, camera, refreshCameras } = useConsoleCameras();
  const { liveFocus, setLiveFocus, openPlayback } = useConsoleNavigation();
  const phone = usePhoneLayout();
  const toast = useToast();
  const store = useViews();
  const monitors = useMonitors();
  const { layout, setLayout } = useLiveLayout();
  const [panelOpen, setPanelOpen] = useState(readPanelOpen);
  const [activeViewId, setActiveViewId] = useState<string | null>(null);
  const [tourId, setTourId] = useState<string | null>(null);
  const [dialog, setDialog] = useState<Dialog>(null);
  // The camera where talking starts by itself once its view opens.
  const [autoTalk, setAutoTalk] = useState<string | null>(null);
  const gridBox = useRef<HTMLDivElement>(null);

  const tour = useTour(tourId);
  const touring = !!tour && tour.steps > 0;
  useEffect(() => {
    if (!tourId) return;
    if (tour && tour.steps > 0) return;
    setTourId(null);
    toast('This tour has nothing to show', 'error');
  }, [tourId, tour?.steps]);

  const chosenView = store.views.find((v) => v.id === activeViewId) ?? null;
  const activeView = chosenView && sameList(chosenView.cameras, layout) ? chosenView : null;
  const shown = touring ? tour.ids : layout;
  const content: MonitorContent | null = useMemo(
    () => (touring ? { kind: 'tour', tourId: tour.tour.id } : shown.length > 0 ? { kind: 'cameras', ids: shown, ...(activeView ? { title: activeView.name } : {}) } : null),
    [touring, tour?.tour.id, shown.join('\n'), activeView?.name],
  );
  const focused = camera(liveFocus);

  // A request to talk belongs to the camera it was made for: leaving that camera drops it, so a later visit never starts talking.
  useEffect(() => {
    if (autoTalk && liveFocus !== autoTalk) setAutoTalk(null);
  }, [liveFocus]);

  // A focused camera that no longer exists is let go.
  useEffect(() => {
    if (camerasLoaded && liveFocus && !focused) setLiveFocus(null);
  }, [camerasLoaded, liveFocus, focused]);

  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      if (dialog || isTypingTarget(event)) return;
      if (event.key === 'Escape') {
        if (document.fullscreenElement) return;
        if (liveFocus) setLiveFocus(null);
        else if (tourId) setTourId(null);
      } else if ((event.key === 'ArrowLeft' || event.key === 'ArrowRight') && focused) {
        stepFocus(event.key === 'ArrowLeft' ? -1 : 1);
      }
    };
    window.addEventListener('keydown', onKey);
    return () => window.removeEventListener('keydown', onKey);
  });

  function stepFocus(step: 1 | -1) {
    if (!focused) return;
    const next = stepCamera(focused.id, shown, cameras.map((c) => c.id), step);
    if (next) setLiveFocus(next);
  }
  const addMoment = (cam: CameraView, atMs: number) => setDialog({ kind: 'add', addition: { kind: 'snapshot', cam, atMs } });
  const talkThrough = (cam: CameraView) => {
    setAutoTalk(cam.id);
    setLiveFocus(cam.id);
  };
  const focusView = (cam: NonNullable<typeof focused>) => (
    <CameraFocus
      key={cam.id}
      cam={cam}
      phone={phone}
      onBack={() => setLiveFocus(null)}
      onStep={cameras.length > 1 ? stepFocus : undefined}
      autoTalk={autoTalk === cam.id}
      onAutoTalkUsed={() => setAutoTalk(null)}
      onAdd={addMoment}
    />
  );

  const chooseView = (viewId: string, ids: string[]) => {
    setTourId(null);
    setActiveViewId(viewId);
    setLayout(ids);
  };
  const openPanel = (open: boolean) => {
    writePanelOpen(open);
    setPanelOpen(open);
  };

  if (camerasLoaded && cameras.length === 0) {
    return (
      <div class="live-screen empty">
        <NoCamerasState text="Cameras you add in Devices appear here." />
      </div>
    );
  }
  const adding = dialog?.kind === 'add' && <AddToInvestigationDialog addition={dialog.addition} onClose={() => setDialog(null)} />;
  if (phone) {
    return (
      <div class="live-screen phone">
        {focused ? focusView(focused) : <PhoneCards />}
        {adding}
      </div>
    );
  }

  const selected = focused ? [focused.id] : shown;
  const allShown = cameras.length > 0 && cameras.every((c) => layout.includes(c.id));
  return (
    <div class="live-screen">
      <CameraListPanel
        open={panelOpen}
        onOpen={openPanel}
        selected={selected}
        onSelect={(cam) => {
          if (focused) return setLiveFocus(cam.id);
          setTourId(null);
          setLayout(layout.includes(cam.id) ? layout.filter((id) => id !== cam.id) : [...layout, cam.id]);
        }}
        onView={focused ? undefined : (view) => chooseView(view.id, view.cameras)}
        activeView={!touring ? (activeView?.id ?? null) : null}
      />
      <main class="live-main">
        {focused ? (
          focusView(focused)
        ) : (
          <>
            <div class="live-bar">
              <span class="live-bar-title">
                {touring ? (
                  <>
                    <Badge tone="info">Tour</Badge> {tour.tour.name}
                    {` · ${tour.title} · ${tour.step + 1} of ${tour.steps} · next in ${tour.nextIn}s`}
                  </>
                ) : !camerasLoaded ? (
                  camerasError == null && 'Loading cameras'
                ) : (
                  <>
                    {activeView && `${activeView.name} · `}
                    {`${layout.length} of ${count(cameras.length, 'camera')} shown`}
                  </>
                )}
              </span>
              {touring && (
                <Button small onClick={() => setTourId(null)}>
                  Stop tour
                </Button>
              )}
              <span class="live-bar-tools">
                <LiveMenus
                  store={store}
                  monitors={monitors}
                  layout={layout}
                  activeView={activeView}
                  chosenView={chosenView}
                  content={content}
                  onView={(view) => chooseView(view.id, view.cameras)}
                  onTour={(id) => setTourId(id)}
                  onSaveView={() => setDialog({ kind: 'save' })}
                  onManage={(tab) => setDialog({ kind: 'manage', tab })}
                />
                <IconButton icon={LayoutGrid} label="Show all cameras" disabled={touring || allShown} onClick={() => setLayout(cameras.map((c) => c.id))} />
                <IconButton icon={Eraser} label="Clear the layout" disabled={touring || layout.length === 0} onClick={() => setLayout([])} />
                <IconButton icon={Maximize} label="Full screen" onClick={() => gridBox.current && toggleFullScreen(gridBox.current)} />
              </span>
            </div>
            {!camerasLoaded && camerasError != null && <ErrorNotice error={camerasError} onRetry={() => refreshCameras()} />}
            <div class="live-stage" ref={gridBox}>
              <LiveGrid
                ids={shown}
                onChange={touring ? undefined : setLayout}
                onOpen={(cam) => setLiveFocus(cam.id)}
                render={(cam, small) => <LiveTile cam={cam} small={small} cover={small} />}
                actions={(cam) => (
                  <TileActions cam={cam} onTalk={talkThrough} onPlayback={(c) => openPlayback(c.id, Date.now())} onAdd={addMoment} />
                )}
                empty={
                  camerasLoaded && (
                    <EmptyState
                      title="Nothing on screen"
                      action={<Button onClick={() => setLayout(cameras.map((c) => c.id))}>Show all cameras</Button>}
                    >
                      Drag cameras here from the list, or click them to add and remove them.
                    </EmptyState>
                  )
                }
              />
            </div>
          </>
        )}
      </main>
      {dialog?.kind === 'save' && (
        <SaveViewDialog
          cameras={layout}
          views={store.views}
          onSave={store.saveView}
          onSaved={(view) => setActiveViewId(view.id)}
          onClose={() => setDialog(null)}
        />
      )}
      {dialog?.kind === 'manage' && <ViewsToursDialog tab={dialog.tab} store={store} onClose={() => setDialog(null)} />}
      {adding}
    </div>
  );
}
