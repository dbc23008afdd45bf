// A text to copy: shown in a focusable code element with a copy button.
// Where the clipboard is missing or refuses, the text is selected instead
// so the keyboard can copy it.
import { useEffect, useRef, useState } from 'preact/hooks';
import { Check, Copy } from 'lucide-preact';
import { classes } from '../kit/classes';
import './common.css';

export interface CopyBoxProps {
  text: string;
  label: string;
  wrap?: boolean;
}

const SETTLE_MS = 2_000;

type Outcome = 'copied' | 'selected' | null;

async function writeClipboard(text: string): Promise<boolean> {
  try {
    if (!navigator.clipboard?.writeText) return false;
    await navigator.clipboard.writeText(text);
    return true;
  } catch {
    return false;
  }
}

export function CopyBox({ text, label, wrap }: CopyBoxProps) {
  const code = useRef<HTMLElement>(null);
  const [outcome, setOutcome] = useState<Outcome>(null);

  useEffect(() => {
    if (!outcome) return;
    const timer = setTimeout(() => setOutcome(null), SETTLE_MS);
    return () => clearTimeout(timer);
  }, [outcome]);

  const copy = async () => {
    if (await writeClipboard(text)) return setOutcome('copied');
    const node = code.current;
    const selection = window.getSelection();
    if (node && selection) {
      const range = document.createRange();
      range.selectNodeContents(node);
      selection.removeAllRanges();
      selection.addRange(range);
    }
    setOutcome('selected');
  };

  return (
    <span class={classes('copy-box', wrap && 'wrap')}>
      <code ref={code} tabIndex={0}>
        {text}
      </code>
      <button type="button" class="copy-button" aria-label={`Copy ${label}`} onClick={copy}>
        {outcome === 'copied' ? <Check size={14} aria-hidden="true" /> : <Copy size={14} aria-hidden="true" />}
        {outcome === 'copied' ? 'Copied' : outcome === 'selected' ? 'Selected' : 'Copy'}
      </button>
      <span class="copy-said" aria-live="polite">
        {outcome === 'copied' ? 'Copied' : outcome === 'selected' ? 'The text is selected. Copy it with your keyboard.' : ''}
      </span>
    </span>
  );
}
