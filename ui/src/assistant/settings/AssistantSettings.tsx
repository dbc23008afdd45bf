// The assistant's Settings: the extensions of the assistant's own section as
// cards (the assistant's card carries its connection and voice), then the
// way to its Activity log and to the downloads it uses.
import { useConsoleNavigation } from '../../core/state';
import { Button } from '../../kit';
import { ExtensionCards } from '../../common/extensions/ExtensionCards';
import { ASSISTANT_SECTION } from '../../common/extensions/settings';
import { useExtensionList } from '../../common/extensions/useExtensionList';
import { ACTIVITY } from '../../core/chat/chatTypes';

export const SETTINGS_POLL_MS = 30_000;

export interface AssistantSettingsProps {
  /** After every change or reload request of a card. */
  onChange: () => void;
}

export function AssistantSettings({ onChange }: AssistantSettingsProps) {
  const { goAssistant } = useConsoleNavigation();
  const state = useExtensionList(SETTINGS_POLL_MS);
  const any = !!state.list?.some((x) => x.section === ASSISTANT_SECTION);
  return (
    <div class="assistant-settings">
      <ExtensionCards
        state={state}
        shown={(x) => x.section === ASSISTANT_SECTION}
        empty={{ title: 'No assistant', text: 'This recorder has no AI assistant.' }}
        onChange={onChange}
        onStale={onChange}
      />
      {any && (
        <div class="assistant-settings-foot">
          <p>
            See what the assistant has been doing.{' '}
            <Button small onClick={() => goAssistant('chat', ACTIVITY)}>
              Open Activity
            </Button>
          </p>
          <p class="small">
            Downloads for detection, faces and voice are under <a href="#/extensions">Extensions, Models</a>.
          </p>
        </div>
      )}
    </div>
  );
}
