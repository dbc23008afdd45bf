import { describe, expect, it } from 'vitest';
import type { Model } from '../../core/api/extensions';
import { downloadFraction, downloadingText, groupModels, httpsHost, modelSize, removalEffect } from './models';

const model = (fields: Partial<Model>): Model => ({ id: 'm', used_by: [], ...fields });

describe('model library', () => {
  it.each([
    [450_000, '1 MB'],
    [2_600_000_000, '2600 MB'],
    [1_499_999, '1 MB'],
    [1_500_000, '2 MB'],
    [undefined, '1 MB'],
  ])('a size of %s bytes reads %s', (bytes, text) => expect(modelSize(bytes)).toBe(text));

  it('lists a model in every group it belongs to, in the groups’ order, and the rest untitled', () => {
    const both = model({ id: 'both', used_by: ['face_recognition'], kind: 'speech' });
    const detector = model({ id: 'det', used_by: ['local_detection', 'speak'] });
    const other = model({ id: 'other', kind: 'vision' });
    const sound = model({ id: 'snd', kind: 'sound' });
    const { groups, rest } = groupModels([sound, other, both, detector]);
    expect(groups.map((g) => [g.group.title, g.models.map((m) => m.id)])).toEqual([
      ['Local detection', ['det']],
      ['The assistant’s voice', ['det']],
      ['Face recognition', ['both']],
      ['Doorbell conversations', ['both']],
      ['Sound alarms', ['snd']],
    ]);
    expect(rest.map((m) => m.id)).toEqual(['other']);
  });

  it.each<[Partial<Model>, RegExp]>([
    [{ used_by: ['face_recognition'], kind: 'speech' }, /^Face recognition stops\./],
    [{ used_by: ['speak'], kind: 'speech' }, /^Doorbell conversations are switched off/],
    [{ used_by: ['speak'], kind: 'sound' }, /the next time the assistant speaks\.$/],
    [{ kind: 'sound' }, /Sound alarms is switched on, or when you install it here\.$/],
    [{ used_by: ['local_detection'] }, /local detection is switched on, or when you install it here\.$/],
  ])('removing %j says what it does', (fields, text) => expect(removalEffect(model(fields))).toMatch(text));

  it.each<[Partial<Model>, string, number]>([
    [{ total_bytes: 200, size_bytes: 100, done_bytes: 199 }, 'Downloading 99 %', 0.995],
    [{ size_bytes: 100, done_bytes: 150 }, 'Downloading 100 %', 1],
    [{ done_bytes: 10 }, 'Downloading', 0],
  ])('progress of %j', (fields, text, fraction) => {
    expect(downloadingText(model(fields))).toBe(text);
    expect(downloadFraction(model(fields))).toBe(fraction);
  });

  it.each([
    ['https://models.example.org/faces.bin', 'models.example.org'],
    ['http://models.example.org/faces.bin', null],
    ['javascript:alert(1)', null],
    ['\u0001https://models.example.org/x', 'models.example.org'],
    ['bundled with the recorder', null],
    [undefined, null],
  ])('source %s links to %s', (source, host) => expect(httpsHost(source)).toBe(host));
});
