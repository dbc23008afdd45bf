// The console's mark, and the brand line at the top of the sign-in cards.
import './signin.css';

export function BrandMark({ size = 20 }: { size?: number }) {
  return (
    <svg class="brand-mark" width={size} height={size} viewBox="0 0 32 32" aria-hidden="true">
      <rect class="brand-mark-bar" x="3" y="13" width="26" height="6" rx="1.5" />
      <rect x="15" y="4" width="2" height="24" fill="currentColor" />
    </svg>
  );
}

export function BrandLine() {
  return (
    <div class="brand-line">
      <BrandMark /> Torvena
    </div>
  );
}
