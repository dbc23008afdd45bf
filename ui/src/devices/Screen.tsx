// The devices section: the recorder's cameras as a table or a grid, with
// filters and search, the network scan, adding cameras, and each camera's
// drawer.
import { useState } from 'preact/hooks';
import { LayoutGrid, List, Plus, Search } from 'lucide-preact';
import type { DiscoveredDevice } from '../core/api';
import { useLoader } from '../core/loaders';
import { useConsoleAccess, useConsoleAccount, useConsoleCameras } from '../core/state';
import { Button, EmptyState, ErrorNotice, Segmented, Spinner, useErrorToast } from '../kit';
import { ScreenFrame } from '../kit/ScreenFrame';
import type { SectionScreenProps } from '../shell/sections';
import { AddCameraDialog } from './AddCameraDialog';
import { CameraDrawer } from './CameraDrawer';
import { CameraGrid, CameraTable } from './CameraViews';
import { cameraCounts, devicesSubtitle, filterCameras, newDevices, type CameraFilter } from './rules';
import { ScanCard } from './ScanCard';
import { useNetworkScan } from './useNetworkScan';
import './devices.css';

type View = 'list' | 'grid';

export function DevicesScreen({ label }: SectionScreenProps) {
  const { api, limited } = useConsoleAccess();
  const { cameras, camerasLoaded, camerasError, camera, refreshCameras } = useConsoleCameras();
  const { prefs, setPref } = useConsoleAccount();
  const errorToast = useErrorToast();
  const scanner = useNetworkScan(api);
  const [filter, setFilter] = useState<CameraFilter>('all');
  const [search, setSearch] = useState('');
  const [selected, setSelected] = useState<string | null>(null);
  const [adding, setAdding] = useState<{ device?: DiscoveredDevice } | null>(null);

  // The list is read afresh when the screen opens, not only on the state's own period.
  useLoader(async () => refreshCameras(), [api]);

  const view: View = prefs['devices.view'] === 'grid' ? 'grid' : 'list';
  const counts = cameraCounts(cameras);
  const shown = filterCameras(cameras, filter, search);
  const fresh = newDevices(scanner.scan?.found ?? null);
  const open = camera(selected);
  const clearFilters = () => {
    setFilter('all');
    setSearch('');
  };

  const list = () => {
    if (!camerasLoaded) return camerasError == null ? <Spinner /> : null;
    if (cameras.length === 0) {
      return limited ? (
        <EmptyState title="No cameras to show">Your account has not been given any cameras. Ask an administrator of this recorder.</EmptyState>
      ) : (
        <EmptyState
          title="No cameras yet"
          action={
            <Button variant="primary" icon={Search} onClick={scanner.start}>
              Discover cameras
            </Button>
          }
        >
          Scan the network for ONVIF cameras, or add one by its RTSP address.
        </EmptyState>
      );
    }
    return (
      <>
        <div class="devices-filters">
          <Segmented<CameraFilter>
            label="Filter cameras"
            value={filter}
            onChange={setFilter}
            options={[
              { value: 'all', label: `All ${counts.all}` },
              { value: 'online', label: `Online ${counts.online}` },
              { value: 'issues', label: `Issues ${counts.issues}` },
            ]}
          />
          <input
            type="search"
            class="input devices-search"
            value={search}
            placeholder="Search name, address or model"
            aria-label="Search cameras"
            onInput={(e) => setSearch(e.currentTarget.value)}
          />
          <Segmented<View>
            label="View"
            value={view}
            onChange={(v) => setPref('devices.view', () => v).catch(errorToast)}
            options={[
              { value: 'list', label: <List size={16} aria-hidden="true" />, title: 'List' },
              { value: 'grid', label: <LayoutGrid size={16} aria-hidden="true" />, title: 'Grid' },
            ]}
          />
        </div>
        {shown.length === 0 ? (
          filter === 'issues' && !search.trim() ? (
            <EmptyState title="No cameras need attention">Every camera is online.</EmptyState>
          ) : (
            <EmptyState title="No cameras match" action={<Button onClick={clearFilters}>Clear filters</Button>}>
              Try a different search or filter.
            </EmptyState>
          )
        ) : view === 'grid' ? (
          <CameraGrid cameras={shown} selected={selected} onOpen={setSelected} />
        ) : (
          <CameraTable cameras={shown} selected={selected} onOpen={setSelected} />
        )}
      </>
    );
  };

  return (
    <ScreenFrame section="devices" label={label}>
      <div class="devices-screen">
        <header class="screen-head">
          <div>
            <h1>Devices</h1>
            <p class="screen-sub">{devicesSubtitle(camerasLoaded, limited, counts)}</p>
          </div>
          {!limited && (
            <div class="devices-tools">
              <Button icon={Search} busy={scanner.scan?.busy ?? false} onClick={scanner.start}>
                Discover
              </Button>
              <Button variant="primary" icon={Plus} onClick={() => setAdding({})}>
                Add camera
              </Button>
            </div>
          )}
        </header>
        {scanner.scan && (
          <ScanCard
            scan={scanner.scan}
            devices={fresh}
            onScan={scanner.start}
            onDismiss={scanner.dismiss}
            onAdd={(device) => setAdding({ device })}
          />
        )}
        {camerasError != null && <ErrorNotice error={camerasError} onRetry={() => refreshCameras()} />}
        {list()}
        {open && <CameraDrawer key={open.id} camera={open} onClose={() => setSelected(null)} />}
        {adding && (
          <AddCameraDialog
            device={adding.device}
            scan={scanner.scan}
            devices={fresh}
            onScan={scanner.start}
            onClose={() => setAdding(null)}
            onAdded={(ref) => {
              setAdding(null);
              if (ref) scanner.forget(ref);
            }}
          />
        )}
      </div>
    </ScreenFrame>
  );
}
