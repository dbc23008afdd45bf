// "Use in other apps": the recorder's own RTSP addresses of one camera, to
// copy into another player. Hidden where the recorder offers none or the
// user may not see them.
import { CopyBox, smartHomeDocsLink } from '../common';
import { checkedAddress } from '../core/address';
import { errorStatus } from '../core/errors';
import { useLoader } from '../core/loaders';
import { useConsoleAccess, type CameraView } from '../core/state';
import { ErrorNotice, KeyValueList } from '../kit';
import { otherHostsText, streamHostPart } from '../core/cameraDrawerRules';

export function StreamAddressesPanel({ camera }: { camera: CameraView }) {
  const { api } = useConsoleAccess();
  const load = useLoader(() => api.streamAddresses(camera.id), [api, camera.id]);
  const rtsp = load.data?.rtsp;

  if (load.error != null && load.data === undefined) {
    if (errorStatus(load.error) === 403) return null;
    return (
      <section class="drawer-section">
        <h2>Use in other apps</h2>
        <ErrorNotice error={load.error} onRetry={load.reload} />
      </section>
    );
  }
  if (!rtsp) return null;
  if (!rtsp.available) {
    return (
      <section class="drawer-section">
        <h2>Use in other apps</h2>
        <p class="drawer-text">
          This recorder offers no stream address for this camera: its stream server is switched off, or the camera is switched off in
          the recorder.
        </p>
      </section>
    );
  }
  // A row without an address is left out by the list.
  const rows = [
    { label: 'Main stream', value: rtsp.main && <CopyBox text={rtsp.main} label={`main stream address of ${camera.name}`} /> },
    { label: 'Low-quality stream', value: rtsp.low && <CopyBox text={rtsp.low} label={`low-quality stream address of ${camera.name}`} /> },
  ];
  const hostPart = streamHostPart(rtsp.main);
  return (
    <section class="drawer-section">
      <h2>Use in other apps</h2>
      <KeyValueList rows={rows} />
      <p class="drawer-text">
        {rtsp.needs_credentials
          ? "This recorder asks for a user name and password on its stream port. Use the ones set in the recorder's configuration."
          : 'Anyone on your home network can open these addresses without a password.'}
        {' They show the camera as it is, without privacy masks.'}
      </p>
      {rtsp.encrypted && <p class="drawer-text">Encrypted (rtsps). Most apps need to be told to accept the recorder's own certificate.</p>}
      {rtsp.host_source === 'interfaces' && (
        <p class="drawer-text">
          {`If the address does not open, replace ${hostPart || 'the first part'} with the address you use for the recorder at home.`}
          {otherHostsText(rtsp.other_hosts ?? [])}
        </p>
      )}
      <p class="drawer-text">
        These work on your home network only, not away from home.{' '}
        <a href={checkedAddress(smartHomeDocsLink('bridging'), null)} target="_blank" rel="noopener noreferrer">
          Connect to Home Assistant, HomeKit and others
        </a>
      </p>
    </section>
  );
}
