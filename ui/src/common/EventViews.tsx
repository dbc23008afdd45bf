// How an event is drawn: its icon, its detection trail, the doorbell
// conversation and the "what was seen" chips. Everything the recorder says
// is shown as text.
import {
  Activity,
  Backpack,
  Bell,
  Bookmark,
  Car,
  Mic,
  Package,
  PawPrint,
  PersonStanding,
  Tag,
  TriangleAlert,
  Volume2,
} from 'lucide-preact';
import type { ConsoleEvent, EventCategory, EventConversation } from '../core/wasm';
import { Badge, type Icon } from '../kit';
import { classes } from '../kit/classes';
import { timeLabel } from '../core/time';
import {
  conversationEndText,
  conversationStartText,
  stepText,
  URGENCY,
  WHAT_SEEN,
  type WhatSeen,
} from '../core/eventTexts';
import './common.css';
import { own } from '../core/own';

export const CATEGORY_ICONS: Record<EventCategory, Icon> = {
  person: PersonStanding,
  vehicle: Car,
  package: Package,
  motion: Activity,
  animal: PawPrint,
  object: Backpack,
  doorbell: Bell,
  bookmark: Bookmark,
  talk: Mic,
  system: TriangleAlert,
  other: Tag,
};

const GROUP_ICONS: Partial<Record<WhatSeen, Icon>> = {
  people: PersonStanding,
  vehicles: Car,
  animals: PawPrint,
  objects: Backpack,
  motion: Activity,
  other: Tag,
};

export function EventIcon({ event }: { event: ConsoleEvent }) {
  const Glyph =
    event.type_id === 'audio_alarm' ? Volume2 : event.thing === 'package' ? Package : (own(CATEGORY_ICONS, event.category) ?? Tag);
  return (
    <span class={classes('event-icon', event.critical && 'danger')}>
      <Glyph size={15} aria-hidden="true" />
    </span>
  );
}

export interface WhatSeenChipsProps {
  value: WhatSeen;
  onChange: (value: WhatSeen) => void;
  noOther?: boolean;
  find?: string;
  onFind?: (text: string) => void;
}

export function WhatSeenChips({ value, onChange, noOther, find = '', onFind }: WhatSeenChipsProps) {
  const groups = noOther ? WHAT_SEEN.filter((g) => g.value !== 'other') : WHAT_SEEN;
  return (
    <div class="what-seen" role="group" aria-label="What was seen">
      {groups.map((g) => {
        const Glyph = GROUP_ICONS[g.value];
        return (
          <button
            key={g.value}
            type="button"
            class={classes('chip', g.value === value && 'on')}
            aria-pressed={g.value === value}
            onClick={() => onChange(g.value)}
          >
            {Glyph && <Glyph size={13} aria-hidden="true" />}
            {g.label}
          </button>
        );
      })}
      {onFind && (
        <input
          type="search"
          class="input what-seen-find"
          aria-label="Find a thing by name"
          placeholder="Find, such as dog"
          value={find}
          onInput={(e) => onFind(e.currentTarget.value)}
        />
      )}
    </div>
  );
}

export function EventTrail({ event }: { event: ConsoleEvent }) {
  if (event.steps.length === 0) return null;
  return (
    <ol class="trail">
      {event.steps.map((step, i) => {
        const urgency = step.by === 'assistant' && step.urgency ? own(URGENCY, step.urgency) : undefined;
        return (
          <li key={i}>
            <time class="trail-time">{timeLabel(step.at_ms)}</time> <span class="trail-text">{stepText(step)}</span>
            {urgency && (
              <>
                {' '}
                <Badge tone={urgency.danger ? 'danger' : 'neutral'}>{urgency.text}</Badge>
              </>
            )}
          </li>
        );
      })}
    </ol>
  );
}

export function ConversationView({ conversation }: { conversation: EventConversation }) {
  const active = conversation.state === 'active';
  const footer = [conversationStartText(conversation.started_by), active ? '' : conversationEndText(conversation.ended)]
    .filter(Boolean)
    .join('. ');
  return (
    <div class="conversation">
      {active && (
        <span class="badge ok">
          <span class="dot ok" aria-hidden="true" />
          Talking now
        </span>
      )}
      {conversation.lines.length === 0 ? (
        <p class="muted">{active ? 'Nothing has been said yet.' : 'Nothing was said.'}</p>
      ) : (
        <ol class="conversation-lines" aria-live={active ? 'polite' : undefined}>
          {conversation.lines.map((line, i) =>
            line.by === 'told_owner' ? (
              <li key={i} class="told">
                <time>{timeLabel(line.at_ms)}</time> Told you: {line.text}
              </li>
            ) : (
              <li key={i} class={line.by}>
                <time>{timeLabel(line.at_ms)}</time> <b>{line.by === 'visitor' ? 'Visitor' : 'Assistant'}</b> {line.text}
              </li>
            ),
          )}
        </ol>
      )}
      {footer && <p class="muted conversation-foot">{footer}.</p>}
    </div>
  );
}
