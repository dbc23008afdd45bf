// The extensions section: every extension outside the assistant's own, by
// section, then the model library. It polls fast while something is being
// set up or downloaded.
import { useEffect, useState } from 'preact/hooks';
import type { Extension, Model } from '../core/api/extensions';
import { errorStatus } from '../core/errors';
import { useLoader } from '../core/loaders';
import { useConsoleAccess } from '../core/state';
import { ErrorNotice } from '../kit';
import { ScreenFrame } from '../kit/ScreenFrame';
import type { SectionScreenProps } from '../shell/sections';
import { ExtensionCards } from '../common/extensions/ExtensionCards';
import { ModelsPanel } from './models/ModelsPanel';
import { ASSISTANT_SECTION } from '../common/extensions/settings';
import { useExtensionList } from '../common/extensions/useExtensionList';
import './extensions.css';

export const POLL_MS = 30_000;
// While something is being set up or downloaded, its progress should move on screen.
export const BUSY_POLL_MS = 3_000;

// The assistant's own extensions are set up in its Settings.
const outsideAssistant = (x: Extension) => x.section !== ASSISTANT_SECTION;

/** The model library, or null when the recorder has none (404 or 503). */
async function modelLibrary(load: () => Promise<Model[]>): Promise<Model[] | null> {
  try {
    return await load();
  } catch (error) {
    const status = errorStatus(error);
    if (status === 404 || status === 503) return null;
    throw error;
  }
}

export function ExtensionsScreen({ label }: SectionScreenProps) {
  const { api } = useConsoleAccess();
  // The period follows the answers: both loaders load again at once when it changes.
  const [busy, setBusy] = useState(false);
  const pollMs = busy ? BUSY_POLL_MS : POLL_MS;
  const state = useExtensionList(pollMs);
  const models = useLoader(() => modelLibrary(() => api.models()), [api], pollMs);
  const nowBusy =
    !!state.list?.some((x) => outsideAssistant(x) && x.status.state === 'needs_setup') || !!models.data?.some((m) => m.state === 'installing');
  useEffect(() => setBusy(nowBusy), [nowBusy]);
  return (
    <ScreenFrame section="extensions" label={label}>
      <div class="extensions-screen">
        <header class="ext-head">
          <h1>Extensions</h1>
          <p>Extra features you can switch on.</p>
          <p>
            The AI assistant is set up in <a href="#/assistant/settings">Assistant, Settings</a>.
          </p>
        </header>
        <ExtensionCards
          state={state}
          shown={outsideAssistant}
          grouped
          empty={{ title: 'No extensions', text: 'This recorder has no extensions.' }}
          onChange={models.reload}
        />
        {models.data && (
          <ModelsPanel
            models={models.data}
            onChange={() => {
              models.reload();
              state.reload();
            }}
          />
        )}
        {models.error != null && state.list && <ErrorNotice error={models.error} onRetry={models.reload} />}
      </div>
    </ScreenFrame>
  );
}
