import { render, screen } from '@testing-library/preact';
import { describe, expect, it } from 'vitest';
import { StartPage } from './StartPage';

describe('StartPage', () => {
  it('names the product and tells the user where to sign in', () => {
    render(<StartPage />);
    expect(screen.getByRole('heading', { name: 'Torvena' })).toBeTruthy();
    expect(screen.getByText('Open this console from a recorder to sign in.')).toBeTruthy();
  });
});
