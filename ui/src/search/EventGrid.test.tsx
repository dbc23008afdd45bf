import { cleanup, fireEvent, render } from '@testing-library/preact';
import { afterEach, beforeAll, describe, expect, it, vi } from 'vitest';
import { loadCore } from '../core/testing';
import { EventGrid } from './EventGrid';
import { eventRun, NOON } from '../core/testEvents';

beforeAll(loadCore);
afterEach(cleanup);

const pictured = eventRun(3).map((e) => ({ ...e, thumbnail_url: `/v1/events/${e.id}/thumbnail` }));

function mount(onSelect = vi.fn()) {
  const { container } = render(
    <EventGrid events={pictured} cameraName={() => 'Driveway'} now={NOON} selectedId="e1" onSelect={onSelect} />,
  );
  const card = (id: string) => container.querySelector<HTMLElement>(`.event-card[data-event-id="${id}"]`)!;
  return { card, onSelect };
}

describe('EventGrid', () => {
  it('answers a click anywhere on a card with its event, through the one listener on the grid', () => {
    const { card, onSelect } = mount();
    expect(card('e1').getAttribute('aria-pressed')).toBe('true');
    fireEvent.click(card('e2').querySelector('time')!);
    fireEvent.click(card('e0'));
    expect(onSelect.mock.calls).toEqual([['e2'], ['e0']]);
  });

  it('drops a picture that failed to load and keeps the category icon, for that picture only', async () => {
    const { card } = mount();
    fireEvent.error(card('e0').querySelector('img')!);
    await vi.waitFor(() => expect(card('e0').querySelector('img')).toBeNull());
    expect(card('e0').querySelector('.event-picture-icon')).not.toBeNull();
    expect(card('e1').querySelector('img')?.getAttribute('src')).toMatch(/\/v1\/events\/e1\/thumbnail$/);
  });
});
