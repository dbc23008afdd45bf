// The left-hand list of cameras: searchable, grouped, with the user's saved
// views on top when the screen offers them; rows can be dragged onto a grid.
import type { ComponentChildren } from 'preact';
import { useEffect, useState } from 'preact/hooks';
import { LayoutGrid, PanelLeftClose, PanelLeftOpen, Search } from 'lucide-preact';
import { CameraThumb } from '..';
import { isTypingTarget } from '../../kit/keys';
import { useConsoleCameras, type CameraView } from '../../core/state';
import { EmptyState, IconButton, StatusDot, statusText } from '../../kit';
import { classes } from '../../kit/classes';
import { groupCameras } from './cameraSearch';
import { startCameraDrag } from './LiveGrid';
import './grid.css';
import { useViews } from './views/hooks';
import { count, type SavedView } from './views/model';

/** A row's still is refreshed this often; enough to recognise the scene. */
const STILL_MS = 30_000;

export interface CameraListPanelProps {
  open: boolean;
  onOpen: (open: boolean) => void;
  selected?: readonly string[];
  onSelect: (cam: CameraView) => void;
  meta?: (cam: CameraView) => ComponentChildren;
  onView?: (view: SavedView) => void;
  activeView?: string | null;
}

export function CameraListPanel({ open, onOpen, selected = [], onSelect, meta, onView, activeView }: CameraListPanelProps) {
  const { cameras, camerasLoaded } = useConsoleCameras();
  const { views } = useViews();
  const [search, setSearch] = useState('');

  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      if (isTypingTarget(event) || (event.key !== 'c' && event.key !== 'C')) return;
      onOpen(!open);
    };
    window.addEventListener('keydown', onKey);
    return () => window.removeEventListener('keydown', onKey);
  }, [open, onOpen]);

  if (!open) {
    return (
      <aside class="camera-panel closed">
        <IconButton icon={PanelLeftOpen} label="Show cameras" title="Show cameras (C)" onClick={() => onOpen(true)} />
      </aside>
    );
  }

  const groups = groupCameras(cameras, search);
  const showViews = !!onView && search.trim() === '' && views.length > 0;
  return (
    <aside class="camera-panel">
      <div class="camera-panel-head">
        <label class="camera-search">
          <Search size={14} aria-hidden="true" />
          <input type="search" placeholder="Find a camera" aria-label="Find a camera" value={search} onInput={(e) => setSearch(e.currentTarget.value)} />
        </label>
        <IconButton icon={PanelLeftClose} label="Hide cameras (C)" onClick={() => onOpen(false)} />
      </div>
      <div class="camera-panel-body">
        {showViews && (
          <section class="camera-group">
            <h3>
              Views <span class="camera-group-count">{views.length}</span>
            </h3>
            {views.map((view) => (
              <button
                key={view.id}
                type="button"
                class={classes('camera-row', view.id === activeView && 'on')}
                aria-pressed={view.id === activeView}
                onClick={() => onView?.(view)}
              >
                <LayoutGrid size={14} aria-hidden="true" />
                <span class="camera-row-name" title={view.name}>
                  {view.name}
                </span>
                <span class="camera-row-meta">{count(view.cameras.length, 'camera')}</span>
              </button>
            ))}
          </section>
        )}
        {camerasLoaded && cameras.length === 0 && <EmptyState title="No cameras yet" compact>Add one in Devices.</EmptyState>}
        {cameras.length > 0 && groups.length === 0 && (
          <EmptyState title="No match" compact>{`No camera matches “${search}”.`}</EmptyState>
        )}
        {groups.map((group) => (
          <section key={group.name} class="camera-group">
            <h3>
              {group.name} <span class="camera-group-count">{group.cameras.length}</span>
            </h3>
            {group.cameras.map((cam) => (
              <button
                key={cam.id}
                type="button"
                draggable
                onDragStart={(event) => startCameraDrag(event, cam.id)}
                class={classes('camera-row', cam.status === 'offline' && 'dim', selected.includes(cam.id) && 'on')}
                aria-pressed={selected.includes(cam.id)}
                title={`${cam.name} · ${statusText(cam.status)}`}
                onClick={() => onSelect(cam)}
              >
                <CameraThumb cameraId={cam.id} size="small" everyMs={STILL_MS} enabled={cam.status !== 'offline'} />
                <span class="camera-row-name">{cam.name}</span>
                {meta?.(cam)}
                <StatusDot status={cam.status} />
              </button>
            ))}
          </section>
        ))}
      </div>
    </aside>
  );
}
