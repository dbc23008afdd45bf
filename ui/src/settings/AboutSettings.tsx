// About: who this recorder is, and running the first-run steps again.
import { Button, Card, KeyValueList } from '../kit';
import { useLoader } from '../core/loaders';
import { useConsoleAccess } from '../core/state';
import { WhatChangedLink } from '../common/status';
import { LoadGate } from './LoadGate';

/** Both answers; one that failed is undefined, and only both failing is a failure (the first). */
async function bothOrEither<A, B>(a: Promise<A>, b: Promise<B>): Promise<[A | undefined, B | undefined]> {
  const [first, second] = await Promise.allSettled([a, b]);
  if (first.status === 'rejected' && second.status === 'rejected') throw first.reason;
  return [first.status === 'fulfilled' ? first.value : undefined, second.status === 'fulfilled' ? second.value : undefined];
}

const shown = (...values: (string | undefined)[]) => values.find((v) => v) ?? '—';

export function AboutSettings({ onRunSetup }: { onRunSetup?: () => void }) {
  const { api } = useConsoleAccess();
  const load = useLoader(() => bothOrEither(api.identity(), api.systemInfo()), [api]);
  return (
    <>
      <Card title="About this recorder">
        <LoadGate load={load}>
          {([identity, info]) => {
            const version = shown(info?.version, identity?.firmware_version);
            return (
              <KeyValueList
                rows={[
                  { label: 'Recorder ID', value: shown(info?.recorder_id, identity?.id) },
                  {
                    label: 'Version',
                    value: (
                      <>
                        {version} <WhatChangedLink version={version === '—' ? '' : version} />
                      </>
                    ),
                  },
                  { label: 'Hostname', value: shown(identity?.hostname) },
                  { label: 'Time zone', value: shown(identity?.timezone) },
                  { label: 'Key fingerprint', value: <span class="mono">{shown(identity?.public_key_fingerprint)}</span> },
                ]}
              />
            );
          }}
        </LoadGate>
      </Card>
      <Card title="Setup" description="Opens the first-run setup steps again.">
        <Button onClick={onRunSetup}>Run setup again</Button>
      </Card>
    </>
  );
}
