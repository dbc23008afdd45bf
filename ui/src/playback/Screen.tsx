// The Playback screen: recorded video of the cameras of the active tab played
// together, tabs kept between visits, and one camera at a time on a phone.
import { useRef, useState } from 'preact/hooks';
import { ChevronDown } from 'lucide-preact';
import { CameraThumb } from '../common';
import { useConsoleCameras, useConsoleNavigation } from '../core/state';
import { Button, EmptyState, SidePanel, StatusDot, usePhoneLayout } from '../kit';
import { CameraListPanel } from '../common/live/CameraListPanel';
import { readPanelOpen, writePanelOpen } from '../common/live/layoutStore';
import { NoCamerasState } from '../common/NoCamerasState';
import { PlaybackStage } from './PlaybackStage';
import { PlaybackTabs } from './PlaybackTabs';
import { activeTab, closeTab, driverOf, emptyTab, addTab, renameTab, replaceActive, shownCameras, tabTitle, toggleCamera, updateActive } from './tabs';
import { usePlaybackTabs } from './usePlaybackTabs';
import '../common/playback/recorded';
import './screen.css';

const NO_CAMERAS = 'Recordings appear here once a camera is added.';

export function PlaybackScreen() {
  const { cameras, camerasLoaded, camera } = useConsoleCameras();
  const { playTarget } = useConsoleNavigation();
  const phone = usePhoneLayout();
  const cameraName = (id: string) => camera(id)?.name ?? null;
  const { list, change, edit, position } = usePlaybackTabs(playTarget, phone, cameraName);
  const [panelOpen, setPanelOpen] = useState(readPanelOpen);
  const [picking, setPicking] = useState(false);
  const started = useRef<{ key: string; ms: number | null } | null>(null);

  const tab = activeTab(list);
  const existing = cameras.map((c) => c.id);
  const shown = shownCameras(tab, existing, phone);
  const driver = driverOf(tab, shown);
  const stageKey = `${tab.id}:${driver.id ?? 'shared'}`;
  // A new stage starts at the tab's saved place, or where the last one was when only the driver changed.
  if (started.current?.key !== stageKey) {
    const sameTab = started.current?.key.startsWith(`${tab.id}:`) ?? false;
    started.current = { key: stageKey, ms: sameTab ? position.current : tab.atMs };
  }
  const startMs = started.current.ms;
  const setDriver = (id: string | null) => edit((l) => updateActive(l, (t) => ({ ...t, driverId: id })));

  if (camerasLoaded && cameras.length === 0) {
    return (
      <div class="pb-screen empty">
        <NoCamerasState text={NO_CAMERAS} />
      </div>
    );
  }

  const strip = (
    <PlaybackTabs
      tabs={list.tabs}
      active={list.active}
      title={(t) => tabTitle(t, cameraName)}
      onPick={(id) => change((l) => ({ ...l, active: id }))}
      onRename={(id, name) => edit((l) => renameTab(l, id, name))}
      onClose={(id) => change((l) => closeTab(l, id))}
      onNew={() => change((l) => addTab(l, emptyTab([], position.current)))}
    />
  );

  const one = phone ? camera(shown[0]) : null;
  const picker = one && (
    <button type="button" class="pb-picker" onClick={() => setPicking(true)}>
      <StatusDot status={one.status} /> {one.name}
      {cameras.length > 1 && <ChevronDown size={16} aria-hidden="true" />}
    </button>
  );

  const stageCameras = shown.map((id) => camera(id)).filter((c) => c !== null && c !== undefined);
  const stage = stageCameras.length > 0 && (
    <PlaybackStage
      key={stageKey}
      cameras={stageCameras}
      driverId={driver.id}
      chosen={driver.chosen}
      startMs={startMs}
      phone={phone}
      head={phone ? picker : strip}
      onPosition={(ms) => {
        position.current = ms;
      }}
      onDriver={setDriver}
      onReorder={(ids) => edit((l) => updateActive(l, (t) => ({ ...t, cameras: ids })))}
    />
  );

  if (phone) {
    return (
      <div class="pb-screen phone">
        {stage}
        {picking && (
          <SidePanel title="Camera" edge="bottom" onClose={() => setPicking(false)}>
            <ul class="pb-pick-list">
              {cameras.map((c) => (
                <li key={c.id}>
                  <button
                    type="button"
                    class={c.status === 'offline' ? 'pb-pick dim' : 'pb-pick'}
                    aria-current={c.id === one?.id || undefined}
                    onClick={() => {
                      setPicking(false);
                      change((l) => replaceActive(l, { ...emptyTab([c.id], position.current) }));
                    }}
                  >
                    <CameraThumb cameraId={c.id} size="small" /> {c.name} <StatusDot status={c.status} />
                  </button>
                </li>
              ))}
            </ul>
          </SidePanel>
        )}
      </div>
    );
  }

  const openPanel = (open: boolean) => {
    writePanelOpen(open);
    setPanelOpen(open);
  };
  return (
    <div class="pb-screen">
      <CameraListPanel open={panelOpen} onOpen={openPanel} selected={shown} onSelect={(cam) => edit((l) => toggleCamera(l, cam.id))} />
      <main class="pb-main-area">
        {stage || (
          <>
            <div class="pb-bar">{strip}</div>
            {camerasLoaded && (
              <EmptyState
                title="No cameras in this tab"
                action={!panelOpen && <Button onClick={() => openPanel(true)}>Show cameras</Button>}
              >
                Choose cameras from the list on the left to play them back here together.
              </EmptyState>
            )}
          </>
        )}
      </main>
    </div>
  );
}
