// Network: the recorder's interfaces, and why nothing is opened on the router.
import { Card, Notice } from '../kit';
import { useLoader } from '../core/loaders';
import { useConsoleAccess } from '../core/state';
import { LoadGate } from './LoadGate';

export function NetworkSettings() {
  const { api } = useConsoleAccess();
  const load = useLoader(() => api.networkInfo(), [api]);
  return (
    <LoadGate load={load}>
      {(info) => {
        const interfaces = (info.interfaces ?? []).filter((i) => !i.is_loopback);
        return (
          <>
            <Card title="Interfaces" description={info.hostname ? `Hostname ${info.hostname}` : undefined} flush>
              {interfaces.length === 0 ? (
                <p class="settings-empty">No network interfaces reported</p>
              ) : (
                <div class="table-scroll">
                  <table class="table settings-table">
                    <thead>
                      <tr>
                        <th>Interface</th>
                        <th>State</th>
                        <th>Addresses</th>
                        <th class="hide-phone">MAC address</th>
                      </tr>
                    </thead>
                    <tbody>
                      {interfaces.map((i) => (
                        <tr key={i.name}>
                          <td>{i.name}</td>
                          <td>
                            <span class={`dot ${i.is_up ? 'ok' : 'neutral'}`} aria-hidden="true" /> {i.is_up ? 'Up' : 'Down'}
                          </td>
                          <td>{i.addresses?.length ? i.addresses.join(', ') : '—'}</td>
                          <td class="hide-phone mono">{i.hardware_addr || '—'}</td>
                        </tr>
                      ))}
                    </tbody>
                  </table>
                </div>
              )}
            </Card>
            <Notice>
              The recorder does not open ports on your router. To view cameras away from home, turn on{' '}
              <strong>Remote access</strong> in these settings, or connect to your network with a VPN and open this
              console as usual.
            </Notice>
          </>
        );
      }}
    </LoadGate>
  );
}
