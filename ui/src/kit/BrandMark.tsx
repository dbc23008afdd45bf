// The console's mark: a bar crossed by a line.
export function BrandMark({ size = 20 }: { size?: number }) {
  return (
    <svg class="brand-mark" width={size} height={size} viewBox="0 0 32 32" aria-hidden="true">
      <rect x="3" y="13" width="26" height="6" rx="1.5" fill="var(--rec)" />
      <rect x="15" y="4" width="2" height="24" fill="currentColor" />
    </svg>
  );
}
