// The dot beside something not read yet.
import './common.css';

export function UnreadDot() {
  return <span class="dot danger unread-dot" role="img" aria-label="Unread" />;
}
