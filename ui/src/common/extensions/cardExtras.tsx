// Panels that some extensions' cards carry besides their settings form, by
// extension id: `top` is drawn before the fields, `bottom` after them.
import type { ComponentType } from 'preact';
import type { AIConnection } from '../../core/api/ai';
import type { Extension } from '../../core/api/extensions';
import type { LoaderState } from '../../core/loaders';
import { AIConnectionPanel } from './ai/AIConnectionPanel';
import { VoicePanel } from './ai/VoicePanel';
import { SmartHomePanel } from './smarthome/SmartHomePanel';

/** The card's AI connections and what to do when the user changes them. */
export interface CardConnections {
  loader: LoaderState<AIConnection[]>;
  /** The connection the extension uses, when there is one. */
  connection: AIConnection | undefined;
  onConnected: () => void;
  onChanged: () => void;
}

export interface CardExtraProps {
  ext: Extension;
  /** The card has edits that are not saved yet. */
  unsaved: boolean;
  mayChange: boolean;
  connections: CardConnections;
}

export interface CardExtras {
  top?: ComponentType<CardExtraProps>;
  bottom?: ComponentType<CardExtraProps>;
}

export const CARD_EXTRAS: Partial<Record<string, CardExtras>> = {
  ai_assistant: {
    top: ({ mayChange, connections: { loader, connection, onConnected, onChanged } }) => (
      <AIConnectionPanel
        connection={connection}
        readOnly={!mayChange}
        loading={loader.data === undefined && loader.error == null}
        error={loader.data === undefined ? loader.error : null}
        onRetry={loader.reload}
        onConnected={onConnected}
        onChanged={onChanged}
      />
    ),
    bottom: ({ mayChange }) => <VoicePanel readOnly={!mayChange} />,
  },
  mqtt: {
    bottom: ({ ext, unsaved, mayChange }) => <SmartHomePanel ext={ext} unsaved={unsaved} mayChange={mayChange} />,
  },
};
