// The page around the cards shown before the console opens: the brand band
// across the top, then the card with its brand line, then anything below it.
import type { ComponentChildren } from 'preact';
import { BrandMark } from '../kit/BrandMark';
import './signin.css';

export interface SignInFrameProps {
  heading: ComponentChildren;
  children?: ComponentChildren;
  /** Shown under the card. */
  below?: ComponentChildren;
}

export function SignInFrame({ heading, children, below }: SignInFrameProps) {
  return (
    <main class="signin-page">
      <div class="signin-band" aria-hidden="true" />
      <div class="signin-column">
        <section class="signin-card">
          <div class="brand-line">
            <BrandMark /> Torvena
          </div>
          <h1 class="signin-heading">{heading}</h1>
          {children}
        </section>
        {below && <div class="signin-below">{below}</div>}
      </div>
    </main>
  );
}

/** The frame without a card: what the page shows while it learns which card comes. */
export function SignInBackdrop() {
  return (
    <main class="signin-page" aria-busy="true">
      <div class="signin-band" aria-hidden="true" />
    </main>
  );
}
