import { describe, expect, it } from 'vitest';
import type { CameraView } from '../core/state';
import { activityEntries, decisionEntry, incidentEntry, replyText } from './activity';

const cameras = [{ id: 'c1', name: 'Gate' }] as CameraView[];
const camera = (id: string | null | undefined) => cameras.find((c) => c.id === id);

describe('activity entries', () => {
  it.each([
    [{ kind: 'audit', anomaly: { kind: 'login_burst.remote-x' }, state: 'pending' }, "Something unusual in the recorder's log: login burst remote x", ['I have not looked at it yet.']],
    [{ event_kinds: ['person_seen', 'car'], camera_ids: ['c1', 'c9'], state: 'pending', score: 3, reason: 'At night.' }, 'Person seen, car at Gate, a removed camera', ['At night.', 'It is waiting for me to investigate.']],
    [{ state: 'investigating', outcome: 'A delivery.' }, 'Activity', ['A delivery.']],
    [{ state: 'failed' }, 'Activity', ['I could not finish looking at it.']],
  ])('investigation %j', (fields, heading, lines) => {
    expect(incidentEntry({ id: 'i1', started_at: '2026-01-01T10:00:00Z', ...fields }, camera)).toMatchObject({ heading, lines });
  });

  it.each([
    [{ kind: 'person.seen', camera_id: 'c1', action: 'group', summary: 'A man.', reason: 'Same as before.', actions: ['Lit the light'] }, 'Person seen at Gate', ['A man.', 'I put it with a notification about the same thing.', 'Same as before.', 'Lit the light']],
    [{ title: 'Van', after_sent: true, action: 'suppress' }, 'Van', ['It belonged with a notification that had already gone out, so nothing more was sent.']],
  ])('decision %j', (fields, heading, lines) => {
    expect(decisionEntry({ event_id: 'e1', occurred_at: '2026-01-01T10:00:00Z', ...fields }, camera)).toMatchObject({ heading, lines, reference: 'event e1' });
  });

  it('merges both sources oldest first and drops entries without a time', () => {
    const entries = activityEntries(
      [{ id: 'a', started_at: '2026-01-02T00:00:00Z', case_id: 'k/1' }, { id: 'b', started_at: 'soon' }],
      [{ event_id: 'e', occurred_at: '2026-01-01T00:00:00Z' }],
      camera,
    );
    expect(entries.map((e) => [e.key, e.reference])).toEqual([
      ['d:e', 'event e'],
      ['i:a', 'investigation k/1'],
    ]);
  });

  it('words a reply with the camera and the reference only when known', () => {
    const known = incidentEntry({ id: 'a', started_at: '2026-01-02T00:00:00Z', camera_ids: ['c1'], event_ids: ['e5'] }, camera);
    const bare = incidentEntry({ id: 'b', started_at: '2026-01-02T00:00:00Z' }, camera);
    expect(replyText(known, ' who? ', camera, 'Jan 2', '10:00')).toBe('About what you looked into on Jan 2 at 10:00 on Gate (“Activity at Gate”, event e5): who?');
    expect(replyText(bare, 'who?', camera, 'Jan 2', '10:00')).toBe('About what you looked into on Jan 2 at 10:00 (“Activity”): who?');
  });
});
