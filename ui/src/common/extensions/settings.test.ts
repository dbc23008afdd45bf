import { describe, expect, it } from 'vitest';
import type { Extension, PropertySchema } from '../../core/api/extensions';
import { editedSettings, settingValue, shownFields, validateSetting, withEdit } from './settings';

const port: PropertySchema = { type: 'integer', minimum: 1, maximum: 65535 };

describe('validateSetting', () => {
  it.each<[string, PropertySchema, unknown, string | null]>([
    ['a fraction in a whole-number field', port, '12.5', 'Enter a whole number from 1 to 65535.'],
    ['a whole number in range', port, ' 8080 ', null],
    ['an empty number', port, '', 'Enter a whole number from 1 to 65535.'],
    ['a number above its maximum', port, '65536', 'Enter a whole number from 1 to 65535.'],
    ['a minimum only', { type: 'number', minimum: 0.5 }, '0.4', 'Enter a number of at least 0.5.'],
    ['a maximum only', { type: 'integer', maximum: 10 }, '11', 'Enter a whole number of at most 10.'],
    ['no bounds', { type: 'number' }, 'abc', 'Enter a number.'],
    ['not finite', { type: 'number' }, 'Infinity', 'Enter a number.'],
    ['a decimal number', { type: 'number', minimum: 0, maximum: 1 }, '0.75', null],
    ['a switch, whatever its value', { type: 'boolean' }, 'nonsense', null],
    ['spaces where text is needed', { type: 'string', minLength: 1 }, '   ', 'This cannot be empty.'],
    ['text shorter than its minimum', { minLength: 3 }, 'ab ', 'Enter at least 3 characters.'],
    ['text longer than its maximum', { maxLength: 3 }, 'abcd', 'Enter at most 3 characters.'],
    // Two emoji are four UTF-16 units, as the recorder counts them.
    ['emoji counted in UTF-16 units', { maxLength: 3 }, '😀😀', 'Enter at most 3 characters.'],
    ['text within its bounds', { minLength: 1, maxLength: 4 }, ' ab ', null],
  ])('%s', (_case, schema, value, error) => expect(validateSetting(schema, value)).toBe(error));
});

describe('settingValue', () => {
  it.each<[PropertySchema, unknown, unknown]>([
    [{ type: 'boolean' }, true, true],
    [{ type: 'boolean' }, 'true', false],
    [port, ' 8080 ', 8080],
    [port, '', undefined],
    [{ type: 'number' }, '0.25', 0.25],
    [{ type: 'string' }, '  broker.local ', 'broker.local'],
    [{ enum: ['a', 'b'] }, 'b', 'b'],
  ])('%j with %j sends %j', (schema, value, sent) => expect(settingValue(schema, value)).toStrictEqual(sent));
});

const ext = (schema: Extension['settings_schema']): Extension => ({
  id: 'x',
  name: 'X',
  summary: '',
  section: 's',
  enabled: false,
  settings: {},
  settings_schema: schema,
  requirements: [],
  status: { state: 'off' },
});

describe('the form', () => {
  it('shows the x-order keys that have a schema, never a connection picker', () => {
    const properties = { a: {}, b: {}, c: { format: 'ai-connection' }, d: { format: 'ai-model' } };
    expect(shownFields(ext({ properties, 'x-order': ['d', 'c', 'missing', 'a'] })).map((f) => f.key)).toEqual(['d', 'a']);
    expect(shownFields(ext({ properties })).map((f) => f.key)).toEqual(['a', 'b', 'd']);
    expect(shownFields(ext(undefined))).toEqual([]);
  });

  it('drops an edit typed back to the stored value', () => {
    const edited = withEdit({}, 'port', '8081', 8080);
    expect(edited).toEqual({ port: '8081' });
    expect(withEdit(edited, 'port', '8080', 8080)).toEqual({});
    expect(withEdit({}, 'on', false, false)).toEqual({});
  });

  it('sends only the edited keys, converted, and leaves out an emptied number', () => {
    const fields = shownFields(ext({ properties: { host: {}, port, label: {}, on: { type: 'boolean' } } }));
    expect(editedSettings(fields, { host: ' nvr.local ', port: '', on: true })).toEqual({ host: 'nvr.local', on: true });
  });
});
