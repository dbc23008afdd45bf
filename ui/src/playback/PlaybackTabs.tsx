// The strip of playback tabs: pick, rename in place, close, and add.
import { useEffect, useRef, useState } from 'preact/hooks';
import { Plus, X } from 'lucide-preact';
import { IconButton, LimitedText } from '../kit';
import { TAB_NAME_MAX, type PlaybackTab } from './tabs';

export interface PlaybackTabsProps {
  tabs: readonly PlaybackTab[];
  active: string;
  title: (tab: PlaybackTab) => string;
  onPick: (id: string) => void;
  onRename: (id: string, name: string) => void;
  onClose: (id: string) => void;
  onNew: () => void;
}

function TabNameBox({ initial, onDone }: { initial: string; onDone: (name: string | null) => void }) {
  const [text, setText] = useState(initial);
  const done = useRef(false);
  const finish = (name: string | null) => {
    if (done.current) return;
    done.current = true;
    onDone(name);
  };
  return (
    <LimitedText
      class="pb-tab-name"
      aria-label="Tab name"
      limit={TAB_NAME_MAX}
      value={text}
      autoFocus
      onFocus={(e) => e.currentTarget.select()}
      onChange={setText}
      onKeyDown={(e) => {
        e.stopPropagation();
        if (e.key === 'Enter') finish(text);
        else if (e.key === 'Escape') finish(null);
      }}
      onBlur={() => finish(text)}
    />
  );
}

export function PlaybackTabs({ tabs, active, title, onPick, onRename, onClose, onNew }: PlaybackTabsProps) {
  const [editing, setEditing] = useState<string | null>(null);
  const strip = useRef<HTMLDivElement>(null);
  useEffect(() => {
    strip.current?.querySelector('[aria-selected="true"]')?.scrollIntoView?.({ block: 'nearest', inline: 'nearest' });
  }, [active, tabs.length]);

  return (
    <div class="pb-tabs" ref={strip}>
      <div role="tablist" aria-label="Playback tabs" class="pb-tab-list">
        {tabs.map((tab) => {
          const name = title(tab);
          return (
            <span key={tab.id} class={tab.id === active ? 'pb-tab active' : 'pb-tab'}>
              {editing === tab.id ? (
                <TabNameBox
                  initial={tab.name ?? name}
                  onDone={(text) => {
                    setEditing(null);
                    if (text !== null) onRename(tab.id, text);
                  }}
                />
              ) : (
                <span
                  role="tab"
                  tabIndex={0}
                  aria-selected={tab.id === active}
                  title={`${name}. Double-click to rename`}
                  onClick={() => onPick(tab.id)}
                  onDblClick={() => setEditing(tab.id)}
                  onKeyDown={(e) => {
                    if (e.key === 'Enter' || e.key === ' ') {
                      e.preventDefault();
                      onPick(tab.id);
                    } else if (e.key === 'F2') {
                      e.preventDefault();
                      setEditing(tab.id);
                    }
                  }}
                >
                  {name}
                </span>
              )}
              {tabs.length > 1 && <IconButton icon={X} small label={`Close ${name}`} onClick={() => onClose(tab.id)} />}
            </span>
          );
        })}
      </div>
      <IconButton icon={Plus} small label="New tab" onClick={onNew} />
    </div>
  );
}
