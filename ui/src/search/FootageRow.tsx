// One stretch of footage: a still of its best moment, when and where, what
// was seen in it, its description and the moments to jump to.
import { useRef } from 'preact/hooks';
import { CATEGORY_ICONS } from '../common/EventViews';
import { checkedAddress } from '../core/address';
import { useSnapshot } from '../core/snapshots';
import { useConsole, type CameraView } from '../core/state';
import type { EventCategory } from '../core/wasm';
import { Badge, Button, dayLabel, shortTime, timeLabel } from '../kit';
import { classes } from '../kit/classes';
import {
  eventBadges,
  eventLabel,
  itemCategory,
  objectBadge,
  openTimeMs,
  playFromMoment,
  timeMs,
  type FootageMatch,
} from './footageRules';
import { useNearView } from '../common/useNearView';

/** Stills are asked only for rows about to be seen. */
export const STILL_MARGIN_PX = 200;
const MAX_MOMENTS = 8;

const iconOf = (value: string) =>
  Object.prototype.hasOwnProperty.call(CATEGORY_ICONS, value) ? CATEGORY_ICONS[value as EventCategory] : CATEGORY_ICONS.other;

function span(item: FootageMatch): string {
  const from = timeMs(item.from);
  const to = timeMs(item.to);
  if (from == null) return '';
  return `${dayLabel(from)}, ${shortTime(from)}${to == null ? '' : ` to ${shortTime(to)}`}`;
}

export interface FootageRowProps {
  item: FootageMatch;
  /** Adds a clip of the item to an investigation; only for users who may. */
  onAdd?: (cam: CameraView, openMs: number) => void;
}

export function FootageRow({ item, onAdd }: FootageRowProps) {
  const { camera, openPlayback } = useConsole();
  const ref = useRef<HTMLLIElement>(null);
  const near = useNearView(ref, STILL_MARGIN_PX);
  const cam = camera(item.camera_id);
  const openAt = openTimeMs(item);
  const still = useSnapshot(item.camera_id, { atMs: openAt, enabled: near && !!cam && openAt != null });
  const Glyph = CATEGORY_ICONS[itemCategory(item)];
  const open = (ms: number | null) => {
    if (cam && ms != null) openPlayback(item.camera_id, playFromMoment(ms));
  };
  const moments = item.moments.slice(0, MAX_MOMENTS);

  return (
    <li ref={ref} class={classes('footage-row', cam && 'openable')} onClick={() => open(openAt)}>
      <span class="footage-still">{still ? <img src={checkedAddress(still)} alt="" /> : <Glyph size={22} aria-hidden="true" />}</span>
      <div class="footage-text">
        <div class="footage-head">
          <strong>{cam ? cam.name : 'Removed camera'}</strong>
          <span class="footage-span">{span(item)}</span>
          {item.in_progress && <Badge tone="danger">Recording now</Badge>}
        </div>
        <div class="footage-badges">
          {item.objects.map((o, i) => (
            <Badge key={`o${i}`}>{objectBadge(o)}</Badge>
          ))}
          {eventBadges(item).map((text, i) => (
            <Badge key={`e${i}`}>{text}</Badge>
          ))}
          {item.watched && <Badge>{`Movement ${item.motion_percent ?? 0}%`}</Badge>}
        </div>
        {item.description ? (
          <p class="footage-description">{item.description}</p>
        ) : (
          item.description_state === 'waiting' && <p class="footage-description muted">Not described yet</p>
        )}
        {moments.length > 0 && (
          <div class="footage-moments" role="group" aria-label="Moments">
            {moments.map((moment, i) => {
              const at = timeMs(moment.at);
              const MomentIcon = iconOf(moment.what);
              const what = eventLabel(moment.what);
              const when = at == null ? '' : timeLabel(at);
              return (
                <button
                  key={i}
                  type="button"
                  class="chip"
                  disabled={!cam || at == null}
                  title={`${what} at ${when}`}
                  aria-label={`${what} at ${when}, open in playback`}
                  onClick={(e) => {
                    e.stopPropagation();
                    open(at);
                  }}
                >
                  <MomentIcon size={13} aria-hidden="true" />
                  {at == null ? '' : shortTime(at)}
                </button>
              );
            })}
          </div>
        )}
        <div class="footage-actions">
          <Button
            small
            disabled={!cam}
            onClick={(e) => {
              e.stopPropagation();
              open(openAt);
            }}
          >
            Open in playback
          </Button>
          {onAdd && (
            <Button
              small
              disabled={!cam || openAt == null}
              onClick={(e) => {
                e.stopPropagation();
                if (cam && openAt != null) onAdd(cam, openAt);
              }}
            >
              Add to investigation
            </Button>
          )}
        </div>
      </div>
    </li>
  );
}
