// An answer's text drawn from the parsed markup as elements only: outside text
// never reaches the page as HTML, and only web addresses and footage links act.
import { memo } from 'preact/compat';
import { useContext } from 'preact/hooks';
import { Play } from 'lucide-preact';
import { checkedAddress } from '../../core/address';
import { useOptionalConsole } from '../../core/state';
import { parseChatText, type Block, type Inline } from '../../core/chat/chatText';
import { JumpContext } from './chatContext';
import { isPlaybackTarget, playbackTarget } from '../../core/chat/playbackLink';
import './message.css';

export function ChatLink({ label, target }: { label: string; target: string }) {
  const console = useOptionalConsole();
  const jump = useContext(JumpContext);
  if (isPlaybackTarget(target)) {
    const found = playbackTarget(target, console?.cameras ?? []);
    if (!found) return <>{label}</>;
    const open = () => {
      if (jump) jump(found.camera, found.atMs);
      else console?.openPlayback(found.camera.id, found.atMs ?? Date.now());
    };
    return (
      <button type="button" class="link chat-footage" onClick={open}>
        <Play size={12} aria-hidden="true" /> {label}
      </button>
    );
  }
  const address = checkedAddress(target, null);
  if (address) {
    return (
      <a href={address} target="_blank" rel="noopener noreferrer">
        {label}
      </a>
    );
  }
  return <>{label}</>;
}

function InlineText({ parts }: { parts: Inline[] }) {
  return (
    <>
      {parts.map((part, i) => {
        switch (part.kind) {
          case 'link':
            return <ChatLink key={i} label={part.label} target={part.target} />;
          case 'bold':
            return <strong key={i}>{part.text}</strong>;
          case 'code':
            return <code key={i}>{part.text}</code>;
          default:
            return part.text;
        }
      })}
    </>
  );
}

function BlockView({ block }: { block: Block }) {
  switch (block.kind) {
    case 'heading':
      return (
        <h4 class="chat-heading">
          <InlineText parts={block.inline} />
        </h4>
      );
    case 'paragraph':
      return (
        <p>
          <InlineText parts={block.inline} />
        </p>
      );
    default: {
      const items = block.items.map((item, i) => (
        <li key={i}>
          <InlineText parts={item} />
        </li>
      ));
      return block.kind === 'numbers' ? <ol>{items}</ol> : <ul>{items}</ul>;
    }
  }
}

// A blank line ends every paragraph and list, so the stretches between blank
// lines read alike alone: while an answer streams only its last stretch is read again.
const BLANK_LINE = /(?:\r\n?|\n)\s*(?:\r\n?|\n)/;

const Stretch = memo(function Stretch({ text }: { text: string }) {
  return (
    <>
      {parseChatText(text).map((block, i) => (
        <BlockView key={i} block={block} />
      ))}
    </>
  );
});

export function ChatText({ text }: { text: string }) {
  return (
    <div class="chat-text">
      {text.split(BLANK_LINE).map((stretch, i) => (
        <Stretch key={i} text={stretch} />
      ))}
    </div>
  );
}
