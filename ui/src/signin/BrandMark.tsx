// The brand line at the top of the sign-in cards.
import './signin.css';
import { BrandMark } from '../kit/BrandMark';

export function BrandLine() {
  return (
    <div class="brand-line">
      <BrandMark /> Torvena
    </div>
  );
}
