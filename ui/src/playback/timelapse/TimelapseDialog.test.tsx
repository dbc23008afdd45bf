// The time-lapse dialog over the console state and a scripted recorder,
// under fake timers: the marked range is asked for and followed every 2 s
// until ready; a lost answer is checked again; a late 409 to cancelling says
// nothing and following goes on; an older recorder is told apart from a
// missing camera; a second attempt drops the first one's late answer.
import { act, cleanup, fireEvent, screen } from '@testing-library/preact';
import { afterEach, beforeAll, describe, expect, it, vi } from 'vitest';
import { json, loadCore } from '../../core/testing';
import { renderWithConsole } from '../../common/testing/renderWithConsole';
import { TimelapseDialog } from './TimelapseDialog';
import { toLocalField } from './timelapseRules';

beforeAll(loadCore);
afterEach(() => {
  vi.useRealTimers();
  cleanup();
});

const HOUR = 3_600_000;
const cam = { id: 'cam-1', name: 'Gate' };
const MADE = '/v1/cameras/cam-1/timelapses';
const CLIP = '/v1/clips/tl-5';
const REQUESTED = { id: 'tl-5', kind: 'timelapse', label: 'Gate', camera_id: 'cam-1', state: 'requested', progress: 0 };
const READY = {
  ...REQUESTED,
  state: 'ready',
  size_bytes: 2_500_000,
  share_count: 0,
  timelapse: { frames: 900, fps: 30, source: 'low', step_seconds: 4, skipped_segments: 2, codec: 'hevc' },
};

/** Answers in turn, the last one for good; counts the requests. */
const inTurn = (...answers: unknown[]) => vi.fn(() => (answers.length > 1 ? answers.shift() : answers[0]));

const wait = (ms: number) => act(async () => void (await vi.advanceTimersByTimeAsync(ms)));
const button = (name: string) => screen.getByRole('button', { name }) as HTMLButtonElement;
const minute = (ms: number) => Math.floor(ms / 60_000) * 60_000;

async function open(range: { fromMs: number; toMs: number } | null, answers: Record<string, unknown>) {
  const rendered = await renderWithConsole(<TimelapseDialog cam={cam} range={range} positionMs={null} onClose={() => {}} />, answers);
  vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout', 'Date'] });
  return rendered;
}

describe('TimelapseDialog', () => {
  it('makes the marked hour and follows it every 2 s until it is ready', async () => {
    const from = minute(Date.now() - 3 * HOUR);
    const polls = inTurn({ ...REQUESTED, state: 'preparing', stage: 'Reading key frames', progress: 0.35 }, READY);
    const { sent } = await open({ fromMs: from + 15_000, toMs: from + HOUR + 15_000 }, { [`POST ${MADE}`]: REQUESTED, [`GET ${CLIP}`]: polls });
    expect((screen.getByLabelText('Time') as HTMLSelectElement).value).toBe('custom');
    expect((screen.getByLabelText('From') as HTMLInputElement).value).toBe(toLocalField(from));
    expect(screen.getByText(/, 1 hour$/)).toBeTruthy();

    fireEvent.click(button('Make time-lapse'));
    await wait(0);
    expect(sent()).toEqual([
      { method: 'POST', path: MADE, body: { range_started_at: new Date(from).toISOString(), range_ended_at: new Date(from + HOUR).toISOString(), target_seconds: 60 } },
    ]);
    expect(screen.getByText('Being made')).toBeTruthy();
    expect(screen.getByRole('progressbar', { name: 'Time-lapse made so far' })).toBeTruthy();
    expect(screen.queryByRole('button', { name: 'Cancel' })).toBeNull();

    await wait(1_999);
    expect(polls).toHaveBeenCalledTimes(0);
    await wait(1);
    expect(screen.getByText('Reading key frames')).toBeTruthy();
    expect(screen.getByText('35%')).toBeTruthy();
    await wait(2_000);
    expect(
      screen.getByText('900 frames, 30 seconds long, 2.50 MB. Made from the low-quality recording, one frame about every 4 seconds.'),
    ).toBeTruthy();
    expect(screen.getByText("2 parts of the recording were left out because they could not be read or the camera's settings had changed.")).toBeTruthy();
    expect(screen.getByText('This time-lapse is H.265, which not every browser plays. The download plays in VLC.')).toBeTruthy();
    expect(button('Download')).toBeTruthy();
    expect(button('Create a link')).toBeTruthy();
    await wait(10_000);
    expect(polls).toHaveBeenCalledTimes(2);
  });

  it('a failed poll is lost until "Check again", and a 409 to cancelling is silent while following goes on', async () => {
    const polls = inTurn(json(500, { error: 'disk busy' }), REQUESTED, REQUESTED, READY);
    const cancel = inTurn(json(409, { error: 'the clip is not being made' }));
    await open(null, { [`POST ${MADE}`]: REQUESTED, [`GET ${CLIP}`]: polls, [`POST ${CLIP}/cancel`]: cancel });
    fireEvent.click(button('Make time-lapse'));
    await wait(2_000);
    expect(screen.getByText('Disk busy')).toBeTruthy();
    fireEvent.click(button('Check again'));
    await wait(0);
    expect(screen.queryByText('Disk busy')).toBeNull();
    expect(polls).toHaveBeenCalledTimes(2);

    fireEvent.click(button('Cancel time-lapse'));
    await wait(0);
    expect(cancel).toHaveBeenCalledTimes(1);
    expect(screen.queryByText(/not being made/i)).toBeNull();
    await wait(2_000);
    expect(polls).toHaveBeenCalledTimes(3);
    await wait(2_000);
    expect(button('Download')).toBeTruthy();
  });

  it.each([
    ['a recorder without time-lapses', json(404, { error: 'not found' }), "This recorder's software is older and cannot make time-lapses yet."],
    ['a camera the recorder no longer has', json(404, { error: 'camera not found: cam-1' }), 'This camera is no longer on the recorder.'],
  ])('%s', async (_, answer, text) => {
    await open(null, { [`POST ${MADE}`]: () => answer });
    fireEvent.click(button('Make time-lapse'));
    await wait(0);
    expect(screen.getByText(text)).toBeTruthy();
    expect(button('Cancel')).toBeTruthy();
  });

  it('a second attempt drops the first one’s late answer', async () => {
    let letFirstGo: (r: Response) => void = () => {};
    const first = new Promise<Response>((go) => (letFirstGo = go));
    let calls = 0;
    await open(null, { [`POST ${MADE}`]: () => (++calls === 1 ? first : json(500, { error: 'recorder busy' })) });
    fireEvent.click(button('Make time-lapse'));
    await wait(0);
    // Enter while the first is on its way asks again.
    fireEvent.submit(screen.getByRole('dialog').querySelector('form')!);
    await wait(0);
    expect(screen.getByText('Recorder busy')).toBeTruthy();
    letFirstGo(json(200, READY));
    await wait(0);
    expect(screen.getByText('Recorder busy')).toBeTruthy();
    expect(screen.queryByRole('button', { name: 'Download' })).toBeNull();
  });
});
