// A card whose body fails to draw keeps the failure inside its own frame, and
// "Try again" draws it afresh.
import { cleanup, fireEvent, render, screen } from '@testing-library/preact';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { Card } from './Card';

afterEach(cleanup);

describe('a card that fails to draw', () => {
  it('shows its own failure beside the cards that still work, and tries again', () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    let broken = true;
    function Body() {
      if (broken) throw new Error("Cannot read properties of undefined (reading 'replace')");
      return <p>Drawn again</p>;
    }
    render(
      <div>
        <Card title="Daily summary">
          <Body />
        </Card>
        <Card title="Destinations">
          <p>Still here</p>
        </Card>
      </div>,
    );
    expect(screen.getByRole('alert').textContent).toBe(
      "This part could not be shownCannot read properties of undefined (reading 'replace')Try again",
    );
    expect(screen.getByText('Daily summary')).toBeTruthy();
    expect(screen.getByText('Still here')).toBeTruthy();
    broken = false;
    fireEvent.click(screen.getByRole('button', { name: 'Try again' }));
    expect(screen.getByText('Drawn again')).toBeTruthy();
    expect(screen.queryByRole('alert')).toBeNull();
  });
});
