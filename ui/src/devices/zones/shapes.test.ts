import { describe, expect, it } from 'vitest';
import type { ZoneSet } from '../../core/api';
import { cameraInvolved, maskChange, masksSummary, saveConfirmation, zonesSummary, type Shape } from './shapes';

const box = (x: number): Shape['points'] => [[x, 0.1], [x + 0.2, 0.1], [x + 0.2, 0.3]];
const shape = (fields: Partial<Shape>): Shape => ({ key: fields.id ?? 'new-1', kind: 'privacy', name: '', points: box(0.1), enabled: true, ...fields });

describe('what a save changes', () => {
  const saved = [shape({ id: 'm1' }), shape({ id: 'z1', kind: 'include' })];

  it.each([
    ['only renaming a mask', [shape({ id: 'm1', name: 'Neighbour' }), saved[1]], { added: 0, removed: 0, changed: false }],
    ['only changing an include zone', [saved[0], shape({ id: 'z1', kind: 'include', points: box(0.5) })], { added: 0, removed: 0, changed: false }],
    ['moving a mask', [shape({ id: 'm1', points: box(0.4) }), saved[1]], { added: 1, removed: 1, changed: true }],
    ['switching a mask off', [shape({ id: 'm1', enabled: false }), saved[1]], { added: 0, removed: 1, changed: true }],
    ['adding a mask', [...saved, shape({ key: 'new-7', points: box(0.6) })], { added: 1, removed: 0, changed: true }],
  ])('%s', (_, working, expected) => {
    expect(maskChange(working, saved)).toMatchObject(expected);
  });

  it('involves the camera only where it can take masks, or may hold some', () => {
    const removedAll = maskChange([], [shape({ id: 'm1' })]);
    expect(cameraInvolved(removedAll, 'unknown')).toBe(false);
    expect(cameraInvolved(removedAll, 'on_camera')).toBe(true);
    const added = maskChange([shape({})], []);
    expect(cameraInvolved(added, 'unknown')).toBe(true);
    expect(cameraInvolved(added, 'unsupported')).toBe(false);
  });

  it('words the save confirmation by what changed', () => {
    const moved = maskChange([shape({ id: 'm1', points: box(0.4) })], [shape({ id: 'm1' })]);
    const c = saveConfirmation('Yard', 'on_camera', moved);
    expect([c.title, c.button]).toEqual(['Update the masks on the camera too?', 'Save and update the camera']);
    expect(c.body[0]).toMatch(/^Yard can black areas out itself.* The area you removed, switched off or moved will show/);
    expect(c.body[1]).toMatch(/^Stored event pictures of Yard will be blacked out in this area too/);
    const onlyAdded = saveConfirmation('Yard', 'unsupported', maskChange([shape({}), shape({ key: 'new-2', points: box(0.5) })], []));
    expect(onlyAdded).toMatchObject({ title: 'Black these areas out of stored pictures?', button: 'Save and black out' });
    expect(onlyAdded.body).toEqual([expect.stringContaining('in these areas too')]);
  });
});

describe('the drawer summary', () => {
  it('counts watched, ignored and switched-off zones', () => {
    expect(zonesSummary([])).toBe('The whole picture is watched');
    expect(zonesSummary([shape({ kind: 'include' }), shape({ kind: 'ignore' }), shape({ kind: 'ignore', enabled: false })])).toBe(
      '1 watched, 1 ignored, 1 switched off',
    );
  });

  it.each([
    [{ state: 'on_camera', video_checked: true }, '1 · Blacked out by the camera'],
    [{ state: 'on_camera' }, '1 · Given to the camera, not yet seen in its video'],
    [{ state: 'checking' }, '1 · Waiting for the camera'],
    [undefined, '1 · Hidden in pictures only'],
  ])('masks with %j read %j', (masking, text) => {
    const set = { zones: [shape({})], revision: 1, camera_masking: masking } as ZoneSet;
    expect(masksSummary(set)).toBe(text);
  });
});
