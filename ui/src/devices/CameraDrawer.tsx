// One camera's side panel: its still, name, hardware, the addresses for
// other apps, how it reports events, its recording policy, and reboot or
// removal.
import { useEffect, useState } from 'preact/hooks';
import { CameraOff, Pencil, RefreshCw } from 'lucide-preact';
import { checkedAddress } from '../core/address';
import type { CameraCapabilities } from '../core/api';
import { useSnapshot } from '../core/snapshots';
import { useConsoleAccess, useConsoleCameras, useConsoleNavigation, type CameraView } from '../core/state';
import { Button, ConfirmDialog, ErrorNotice, IconButton, KeyValueList, LimitedText, Notice, Segmented, SidePanel, StatusBadge, useEscapeKey, useToast } from '../kit';
import { cameraPageLink, channelLabel, currentChannel, EVENT_CHANNELS, hardwareOf, renameValue, type EventChannel } from '../core/cameraDrawerRules';
import { CameraUpkeepPanel } from './CameraUpkeepPanel';
import { StreamAddressesPanel } from './StreamAddressesPanel';
import { useDrawerActions } from './useDrawerActions';
import { ZonesSection } from './zones/ZonesSection';

export interface CameraDrawerProps {
  camera: CameraView;
  onClose: () => void;
}

const STILL_MS = 10_000;

export function CameraDrawer({ camera, onClose }: CameraDrawerProps) {
  const { api, can } = useConsoleAccess();
  const { refreshCameras } = useConsoleCameras();
  const { go, openLive, openPlayback } = useConsoleNavigation();
  const toast = useToast();
  const actions = useDrawerActions();
  const still = useSnapshot(camera.id, { everyMs: STILL_MS });
  const [renaming, setRenaming] = useState<string | null>(null);
  const [probed, setProbed] = useState<CameraCapabilities | null>(null);
  const [pendingChannel, setPendingChannel] = useState<EventChannel | null>(null);
  const [confirm, setConfirm] = useState<'reboot' | 'remove' | null>(null);
  const [upkeepDialog, setUpkeepDialog] = useState(false);
  const [zonesOpen, setZonesOpen] = useState(false);

  // A new capabilities read by the list replaces this drawer's re-probe.
  useEffect(() => setProbed(null), [camera.caps]);
  // Escape gives up the rename, as Cancel does, and leaves the drawer open.
  useEscapeKey(() => setRenaming(null), renaming != null && actions.running !== 'rename');

  const refresh = () => refreshCameras([camera.id]);
  const hardware = hardwareOf(camera, probed);
  const pageLink = cameraPageLink(camera.host);
  const channel = pendingChannel ?? currentChannel(camera.eventChannel);

  const saveName = async () => {
    if (renaming == null) return;
    const value = renameValue(renaming, camera);
    if (value == null) return setRenaming(null);
    const done = await actions.run('rename', async () => {
      await api.patchCamera(camera.id, { display_name: value });
      refresh();
    });
    if (done) {
      setRenaming(null);
      toast('Camera renamed');
    }
  };

  const reprobe = () =>
    actions.run('probe', async () => {
      setProbed(await api.probeCapabilities(camera.id));
      refresh();
      toast('Hardware details updated');
    });

  const chooseChannel = async (next: EventChannel) => {
    if (next === channel || actions.running) return;
    setPendingChannel(next);
    await actions.run('channel', async () => {
      await api.patchCamera(camera.id, { event_channel: next });
      refresh();
      toast(`Event detection set to ${channelLabel(next)}`);
    });
    setPendingChannel(null);
  };

  const guardedClose = () => {
    if (!confirm && !upkeepDialog && !zonesOpen) onClose();
  };

  const hardwareRows = [
    { label: 'Manufacturer', value: hardware.manufacturer },
    { label: 'Model', value: hardware.model },
    { label: 'Firmware', value: hardware.firmware },
    { label: 'Serial', value: hardware.serial },
    { label: 'Address', value: camera.host },
    {
      label: 'Web page',
      value: pageLink && (
        <a href={checkedAddress(pageLink, null)} target="_blank" rel="noopener noreferrer" title="Open the camera's own configuration page in a new tab">
          Open camera settings
        </a>
      ),
    },
    { label: 'Resolution', value: hardware.resolution },
    { label: 'Codec', value: hardware.codec },
    { label: 'Stream path', value: camera.path },
  ];

  return (
    <SidePanel
      wide
      title={
        <span class="drawer-title">
          {camera.name} <StatusBadge status={camera.status} />
        </span>
      }
      onClose={guardedClose}
      footer={
        <div class="drawer-foot">
          <Button variant="danger" onClick={() => setConfirm('remove')}>
            Remove
          </Button>
          {can('camera.reboot') && <Button onClick={() => setConfirm('reboot')}>Reboot</Button>}
          <span class="drawer-foot-gap" />
          <Button onClick={() => openPlayback(camera.id)}>Playback</Button>
          <Button variant="primary" onClick={() => openLive(camera.id)}>
            View live
          </Button>
        </div>
      }
    >
      <section class="drawer-section">
        <div class="drawer-still">
          {still ? (
            <img src={checkedAddress(still)} alt={`Latest still from ${camera.name}`} />
          ) : (
            <span class="drawer-still-empty">
              <CameraOff size={28} aria-hidden="true" />
              {camera.status === 'offline' ? 'Offline' : 'No image yet'}
            </span>
          )}
        </div>
        {camera.lastError && (
          <Notice tone={camera.status === 'offline' ? 'danger' : 'warn'}>
            <span class="drawer-wrap">{camera.lastError}</span>
          </Notice>
        )}
        {actions.error != null && <ErrorNotice error={actions.error} />}
      </section>

      <section class="drawer-section">
        <h2>Name</h2>
        {renaming == null ? (
          <div class="drawer-name">
            <span>{camera.name}</span>
            <IconButton icon={Pencil} label="Rename" onClick={() => setRenaming(camera.name)} />
          </div>
        ) : (
          <form
            class="drawer-rename"
            onSubmit={(e) => {
              e.preventDefault();
              void saveName();
            }}
          >
            <LimitedText aria-label="Camera name" value={renaming} placeholder={camera.path} limit={80} autoFocus onChange={setRenaming} />
            <Button type="submit" variant="primary" busy={actions.running === 'rename'}>
              Save
            </Button>
            <Button disabled={actions.running === 'rename'} onClick={() => setRenaming(null)}>
              Cancel
            </Button>
          </form>
        )}
      </section>

      <section class="drawer-section">
        <div class="drawer-section-head">
          <h2>Hardware</h2>
          <Button small icon={RefreshCw} busy={actions.running === 'probe'} disabled={actions.running != null} onClick={reprobe}>
            Re-probe
          </Button>
        </div>
        {!camera.caps && !probed && <p class="drawer-text">This camera has not been probed, so its hardware details are unknown.</p>}
        <KeyValueList rows={hardwareRows} />
      </section>

      <CameraUpkeepPanel camera={camera} firmwareVersion={hardware.firmware} onDialog={setUpkeepDialog} />

      <StreamAddressesPanel camera={camera} />

      <section class="drawer-section">
        <h2>Event detection</h2>
        <Segmented<EventChannel>
          label="Event detection"
          value={channel}
          onChange={(v) => void chooseChannel(v)}
          options={EVENT_CHANNELS.map((c) => ({ value: c.value, label: c.label }))}
        />
        <p class="drawer-text">
          How the camera reports motion and other events. Auto chooses by manufacturer; pick Amcrest for Amcrest and Dahua cameras if ONVIF
          events stop arriving.
        </p>
      </section>

      <ZonesSection camera={camera} onEditing={setZonesOpen} />

      <section class="drawer-section">
        <h2>Recording policy</h2>
        <div class="drawer-name">
          <span>{camera.group}</span>
          <Button small variant="ghost" onClick={() => go('storage')}>
            Change in Storage
          </Button>
        </div>
      </section>

      {confirm === 'reboot' && (
        <ConfirmDialog
          title={`Reboot ${camera.name}?`}
          confirm="Reboot camera"
          onClose={() => setConfirm(null)}
          onConfirm={async () => {
            await api.rebootCamera(camera.id);
            toast('Reboot requested');
            refresh();
          }}
        >
          The camera restarts and nothing is recorded from it until it reconnects.
        </ConfirmDialog>
      )}
      {confirm === 'remove' && (
        <ConfirmDialog
          danger
          title={`Remove ${camera.name}?`}
          confirm="Remove camera"
          onClose={() => setConfirm(null)}
          onConfirm={async () => {
            await api.deleteCamera(camera.id);
            refreshCameras();
            toast('Camera removed');
            onClose();
          }}
        >
          The camera is removed from the recorder and stops recording. The camera itself is not changed. Its clips, kept ones included, are
          removed from the recorder too.
        </ConfirmDialog>
      )}
    </SidePanel>
  );
}
