// The public page of a shared clip, loaded only for its #/shared/<token>
// address. Whoever opens it is not signed in; it never loads the core module.
import { render } from 'preact';
import { useEffect, useState } from 'preact/hooks';
import { Download } from 'lucide-preact';
import { checkedAddress } from '../core/address';
import { Notice } from '../kit/Notice';
import { Spinner } from '../kit/Status';
import { Button } from '../kit/Button';
import { CANNOT_SHOW, fetchSharedClip, type SharedClip, type SharedClipAnswer } from './fetchSharedClip';
import { downloadHref, expiryText, rangeText, sharedFileName, sizeText, timelapseText } from './texts';
import './SharedClip.css';

function addMeta(name: string, content: string): void {
  const meta = document.createElement('meta');
  meta.name = name;
  meta.content = content;
  document.head.append(meta);
}

export function mountSharedClip(root: HTMLElement, token: string): void {
  // The token is the whole permission: it must not leak to other sites, nor be indexed.
  addMeta('referrer', 'no-referrer');
  addMeta('robots', 'noindex');
  // Another token, or the console's own address, starts afresh.
  window.addEventListener('hashchange', () => location.reload());
  render(<SharedClipPage token={token} />, root);
}

type PageState = { state: 'loading' } | SharedClipAnswer;

export function SharedClipPage({ token }: { token: string }) {
  const [page, setPage] = useState<PageState>({ state: 'loading' });
  const [attempt, setAttempt] = useState(0);

  useEffect(() => {
    let live = true;
    setPage({ state: 'loading' });
    fetchSharedClip(token).then(
      (answer) => live && setPage(answer),
      () => live && setPage({ state: 'failed', message: CANNOT_SHOW }),
    );
    return () => {
      live = false;
    };
  }, [token, attempt]);

  useEffect(() => {
    document.title = page.state === 'ready' ? `${page.clip.label || 'Shared clip'} · Torvena` : 'Shared clip · Torvena';
  }, [page]);

  const retry = () => setAttempt((n) => n + 1);
  return (
    <main class="shared-clip" aria-label="Shared clip">
      {page.state === 'ready' ? <ReadyClip clip={page.clip} /> : <Centred page={page} onRetry={retry} />}
    </main>
  );
}

function Centred({ page, onRetry }: { page: Exclude<PageState, { state: 'ready' }>; onRetry: () => void }) {
  let body;
  if (page.state === 'loading') body = <Spinner />;
  else if (page.state === 'gone')
    body = (
      <Notice>
        This link does not work. It may have ended or been turned off. Ask the person who sent it for a new one.
      </Notice>
    );
  else {
    const message = page.state === 'busy' ? 'Too many tries from this network. Wait a few minutes and try again.' : page.message || CANNOT_SHOW;
    body = (
      <>
        <Notice tone="warn">{message}</Notice>
        <Button onClick={onRetry}>Try again</Button>
      </>
    );
  }
  return <div class="shared-clip-centred">{body}</div>;
}

function ReadyClip({ clip }: { clip: SharedClip }) {
  const [unplayable, setUnplayable] = useState(false);
  const sub = [clip.camera_name ?? '', rangeText(clip.range_started_at, clip.range_ended_at)].filter((t) => t !== '');
  const timelapse = timelapseText(clip.kind, clip.range_started_at, clip.range_ended_at);
  const size = clip.size_bytes !== undefined && clip.size_bytes > 0 ? `, ${sizeText(clip.size_bytes)}` : '';
  return (
    <article class="shared-clip-ready">
      <h1>{clip.label || 'Shared clip'}</h1>
      {sub.length > 0 && <p class="shared-clip-sub">{sub.join(' · ')}</p>}
      {unplayable ? (
        <Notice tone="warn">This browser cannot play this video. Download it and open it in a player such as VLC.</Notice>
      ) : (
        <video controls playsInline preload="metadata" src={checkedAddress(clip.video_url)} onError={() => setUnplayable(true)} />
      )}
      <p>
        <a class="btn btn-default" href={checkedAddress(downloadHref(clip.video_url))} download={sharedFileName(clip.label)} rel="noreferrer" referrerpolicy="no-referrer">
          <Download size={15} aria-hidden="true" /> Download{size}
        </a>
      </p>
      <p class="shared-clip-facts">
        {timelapse && <>{timelapse} </>}
        {expiryText(clip.expires_at)}
      </p>
      <footer>{clip.site_name ? `Shared from ${clip.site_name}.` : 'Shared from a Torvena recorder.'}</footer>
    </article>
  );
}
