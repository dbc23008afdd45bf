// The box a section's screen is drawn in, named for assistive technology.
import type { ComponentChildren } from 'preact';

export function ScreenFrame({ section, label, children }: { section: string; label: string; children?: ComponentChildren }) {
  return (
    <section class="screen" data-section={section} aria-label={label}>
      {children}
    </section>
  );
}
