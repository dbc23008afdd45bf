// The end of an event list: coming near it loads the next older page, and
// again after each page while it stays near.
import { useEffect, useRef } from 'preact/hooks';
import { Spinner } from '../kit';
import type { EventFeed } from './useEventFeed';
import { useNearView } from './useNearView';
import './common.css';

/** Older events are asked before the end of the list is in view, so scrolling rarely waits. */
export const SENTINEL_MARGIN_PX = 300;

export function LoadMoreSentinel({ feed, paused = false }: { feed: EventFeed; paused?: boolean }) {
  const ref = useRef<HTMLDivElement>(null);
  const near = useNearView(ref, SENTINEL_MARGIN_PX);
  const { more, loading, busy, loadMore } = feed;
  useEffect(() => {
    if (near && more && !loading && !busy && !paused) loadMore();
  }, [near, more, loading, busy, paused, loadMore]);
  return (
    <div ref={ref} class="load-more-sentinel">
      {more && <Spinner />}
    </div>
  );
}
