// After the recorder's software was updated: what changed, once per
// recorder and version.
import { ExternalLink, X } from 'lucide-preact';
import { useEffect, useId, useState } from 'preact/hooks';
import { checkedAddress } from '../../core/address';
import { useConsoleAccess } from '../../core/state';
import { IconButton } from '../../kit';
import { WEB_SITE_NAME } from '../../core/settings';
import { releaseFeed } from './feed';
import { normalizeVersion } from './version';
import { changelogLink, decideWhatsNew, type WhatsNew } from './whatsNew';
import './status.css';

const MAX_HIGHLIGHTS = 6;

function localStore(): Storage | null {
  try {
    return localStorage;
  } catch {
    return null;
  }
}

export function WhatsNewPanel() {
  const { api } = useConsoleAccess();
  const [shown, setShown] = useState<WhatsNew | null>(null);
  const headingId = useId();

  useEffect(() => {
    let current = true;
    setShown(null);
    api
      .systemInfo()
      .then((info) => decideWhatsNew({ info, store: localStore(), feed: releaseFeed, now: Date.now }))
      .then(
        (result) => current && setShown(result),
        () => {},
      );
    return () => {
      current = false;
    };
  }, [api]);

  if (!shown) return null;
  const { version, entries, link } = shown;
  const highlights = entries.flatMap((entry) => entry.highlights).slice(0, MAX_HIGHLIGHTS);
  return (
    <aside class="whats-new" aria-labelledby={headingId}>
      <header class="whats-new-head">
        <h2 id={headingId}>What changed in {version}</h2>
        <IconButton small icon={X} label="Close" tipSide="left" onClick={() => setShown(null)} />
      </header>
      {entries.length === 1 && <p class="whats-new-title">{entries[0].title}</p>}
      {highlights.length > 0 && (
        <ul class="whats-new-list">
          {highlights.map((text, i) => (
            <li key={i}>{text}</li>
          ))}
        </ul>
      )}
      <a class="whats-new-link" href={checkedAddress(link, null)} target="_blank" rel="noopener noreferrer">
        {entries.length > 0 ? 'Read the release notes' : `Read what changed on ${WEB_SITE_NAME}`}
        <ExternalLink size={13} aria-hidden="true" />
      </a>
    </aside>
  );
}

/** "What changed" beside a version, for the update and about settings. */
export function WhatChangedLink({ version }: { version: unknown }) {
  const normal = normalizeVersion(version);
  if (!normal) return null;
  return (
    <a class="link whats-changed" href={checkedAddress(changelogLink(normal), null)} target="_blank" rel="noopener noreferrer">
      What changed
    </a>
  );
}
