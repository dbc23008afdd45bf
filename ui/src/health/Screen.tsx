// The health section: how the recorder and its cameras are doing, at a glance and over time.
import { RefreshCw } from 'lucide-preact';
import { useEffect, useState } from 'preact/hooks';
import { RecorderAlertsCard } from '../common/alerts/RecorderAlertsCard';
// The alerts card's rows are styled by its section's sheet.
import type { RecorderUser } from '../core/api';
import { useLoader, useNow } from '../core/loaders';
import { useConsole } from '../core/state';
import { healthLoad } from '../core/state/healthBackend';
import { Button, ErrorNotice, Notice, PartBoundary } from '../kit';
import { ScreenFrame } from '../kit/ScreenFrame';
import type { SectionScreenProps } from '../shell/sections';
import { CameraHealthPanel } from './CameraHealthPanel';
import { CamerasNowCard } from './CamerasNowCard';
import { ChecksPanel } from './ChecksPanel';
import { DiagnosticsBundlePanel } from './DiagnosticsBundlePanel';
import { DiskHealthPanel } from './DiskHealthPanel';
import { HealthTiles } from './HealthTiles';
import { historyLoader } from './historyLoader';
import { LoadCharts } from './LoadCharts';
import { LogViewer } from './LogViewer';
import type { RangeValue } from './ranges';
import { healthReasons } from './reasons';
import { NetworkCard, RecentActivityCard, RecorderCard } from './SystemCards';
import { emptyTrends, headLine, withAnswer } from './trends';
import './health.css';

const HEALTH_MS = 5_000;
const FORECAST_MS = 60_000;
const VOLUMES_MS = 30_000;
const AUDIT_MS = 30_000;
const AUDIT_COUNT = 12;
// The log box is shorter here than on its own page, so the cards below stay in reach.
const LOG_HEIGHT = 340;

export function HealthScreen({ label }: SectionScreenProps) {
  const { api, backend, cameras, camerasLoaded, go, can, limited } = useConsole();
  const now = useNow(30_000);
  const [range, setRange] = useState<RangeValue>('24h');
  const [checkRound, setCheckRound] = useState(0);

  const health = useLoader(() => api.health(), [api], HEALTH_MS);
  const history = historyLoader(backend, range);
  const forecast = useLoader(() => healthLoad(backend, (h) => h.forecast()), [backend], FORECAST_MS);
  const checks = useLoader(() => (backend ? healthLoad(backend, (h) => h.checks()) : Promise.resolve(null)), [backend, checkRound]);
  const volumes = useLoader(() => api.volumes(), [api], VOLUMES_MS);
  const network = useLoader(() => api.networkInfo(), [api]);
  const info = useLoader(() => api.systemInfo(), [api]);
  // A limited user's account may not read the audit log or the users; it is not asked.
  const audit = useLoader(() => (limited ? Promise.resolve([]) : api.audit(AUDIT_COUNT)), [api, limited], limited ? undefined : AUDIT_MS);
  const users = useLoader(() => (limited ? Promise.resolve([] as RecorderUser[]) : api.users().catch(() => [] as RecorderUser[])), [api, limited]);

  const [trends, setTrends] = useState(emptyTrends);
  useEffect(() => {
    if (health.data) setTrends((t) => withAnswer(t, health.data!));
  }, [health.data]);

  const online = camerasLoaded ? cameras.filter((c) => c.status === 'online').length : null;
  const reasons = healthReasons(health.data?.overall, cameras, volumes.data ?? [], now);
  const manages = can('recorder_config.manage');

  return (
    <ScreenFrame section="health" label={label}>
      <div class="health-screen">
        <header class="screen-head">
          <div>
            <h1>System health</h1>
            <p class="screen-sub">{headLine(online, cameras.length, health.data?.cameras_not_recording ?? 0, info.data?.version)}</p>
          </div>
        </header>
        {health.error != null && <ErrorNotice error={health.error} onRetry={health.reload} />}
        <PartBoundary>
          <HealthTiles health={health.data} loading={health.loading} trends={trends} />
        </PartBoundary>
        <PartBoundary>
          <RecorderAlertsCard only="open" title="Recorder alerts" />
        </PartBoundary>
        {reasons && (
          <Notice tone="warn">
            {reasons.heading}
            {reasons.items.length > 0 && (
              <ul>
                {reasons.items.map((item, i) => (
                  <li key={i}>{item}</li>
                ))}
              </ul>
            )}
          </Notice>
        )}
        <PartBoundary>
          <LoadCharts history={history} range={range} onRange={setRange} />
        </PartBoundary>
        <PartBoundary>
          <ChecksPanel
            loaded={checks}
            fold
            connected={backend != null}
            actions={
              <Button small icon={RefreshCw} busy={checkRound > 0 && checks.loading} onClick={() => setCheckRound((n) => n + 1)}>
                Check again
              </Button>
            }
          />
        </PartBoundary>
        <PartBoundary>
          <CamerasNowCard cameras={cameras} loaded={camerasLoaded} limited={limited} go={go} now={now} />
        </PartBoundary>
        <PartBoundary>
          <CameraHealthPanel range={range} />
        </PartBoundary>
        <PartBoundary>
          <DiskHealthPanel
            forecast={forecast}
            history={history.data}
            actions={
              <button type="button" class="link" onClick={() => go('storage')}>
                Manage storage
              </button>
            }
          />
        </PartBoundary>
        <div class="health-pair">
          <PartBoundary>
            <NetworkCard network={network} />
          </PartBoundary>
          <PartBoundary>
            <RecorderCard info={info} hostname={network.data?.hostname} />
          </PartBoundary>
        </div>
        {manages && (
          <div class="health-pair">
            <PartBoundary>
              <LogViewer height={LOG_HEIGHT} />
            </PartBoundary>
            <PartBoundary>
              <DiagnosticsBundlePanel />
            </PartBoundary>
          </div>
        )}
        {!limited && <PartBoundary>
   <RecentActivityCard audit={audit} users={users.data ?? []} go={go} now={now} />
 </PartBoundary>}
      </div>
    </ScreenFrame>
  );
}
