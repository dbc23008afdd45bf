// The public page of a shared clip, loaded only for its #/shared/<token>
// address. Whoever opens it is not signed in; it never loads the core module.
import { render } from 'preact';
import './SharedClip.css';

function addMeta(name: string, content: string): void {
  const meta = document.createElement('meta');
  meta.name = name;
  meta.content = content;
  document.head.append(meta);
}

// The clip itself is drawn from `token` once the page's screen exists.
export function mountSharedClip(root: HTMLElement, token: string): void {
  void token;
  // The token is the whole permission: it must not leak to other sites, nor be indexed.
  addMeta('referrer', 'no-referrer');
  addMeta('robots', 'noindex');
  window.addEventListener('hashchange', () => location.reload());
  render(<main class="shared-clip" aria-label="Shared clip" />, root);
}
