// A titled section of a screen, and a list of labelled values.
import type { ComponentChildren } from 'preact';
import { classes } from './classes';
import { PartBoundary } from './PartBoundary';

export interface CardProps {
  title?: ComponentChildren;
  description?: ComponentChildren;
  actions?: ComponentChildren;
  children?: ComponentChildren;
  /** The body touches the card's edges (tables, pictures). */
  flush?: boolean;
  foot?: ComponentChildren;
}

export function Card({ title, description, actions, children, flush, foot }: CardProps) {
  return (
    <section class={classes('card', flush && 'flush')}>
      {(title || actions) && (
        <header class="card-head">
          <div class="card-titles">
            {title && <h2 class="card-title">{title}</h2>}
            {description && <p class="card-description">{description}</p>}
          </div>
          {actions && <div class="card-actions">{actions}</div>}
        </header>
      )}
      {flush ? <PartBoundary>{children}</PartBoundary> : <div class="card-body"><PartBoundary>{children}</PartBoundary></div>}
      {foot && <footer class="card-foot">{foot}</footer>}
    </section>
  );
}

export interface KeyValueRow {
  label: ComponentChildren;
  value: ComponentChildren;
}

/** A row whose value is empty text, null, missing or false is left out; 0 is shown. */
export function KeyValueList({ rows }: { rows: KeyValueRow[] }) {
  const shown = rows.filter(({ value }) => value !== '' && value !== null && value !== undefined && value !== false);
  return (
    <dl class="kv">
      {shown.map((row, i) => (
        <div class="kv-row" key={i}>
          <dt>{row.label}</dt>
          <dd>{row.value}</dd>
        </div>
      ))}
    </dl>
  );
}
