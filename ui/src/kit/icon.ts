import type { ComponentType } from 'preact';

/** A line icon the kit draws at its own size (any lucide-preact icon fits). */
export type Icon = ComponentType<{ size?: number | string; class?: string; 'aria-hidden'?: boolean | 'true' }>;
