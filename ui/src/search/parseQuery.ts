// Reading a search box: a known person or vehicle of the assistant's Memory,
// a licence plate and a kind of thing are taken out of the text; the other
// words are left to match by name. It does no I/O.

export type WhatGroup = 'all' | 'people' | 'vehicles' | 'animals' | 'objects' | 'motion';
/** A part of the query the user asked to read as plain words again. */
export type QueryPart = 'who' | 'plate' | 'what';

export interface QueryProfile {
  id: string;
  name: string;
}

export interface ParsedQuery<P extends QueryProfile = QueryProfile> {
  who: P | null;
  plate: string;
  what: WhatGroup;
  words: string;
}

const WORD_TABLE: [Exclude<WhatGroup, 'all'>, string[]][] = [
  ['people', ['person', 'people', 'someone', 'anyone', 'man', 'woman', 'visitor']],
  ['vehicles', ['vehicle', 'vehicles', 'car', 'cars', 'truck', 'trucks', 'van', 'vans', 'suv', 'bus', 'motorcycle', 'bike', 'bicycle']],
  ['animals', ['animal', 'animals', 'dog', 'dogs', 'cat', 'cats', 'bird', 'deer']],
  ['objects', ['package', 'packages', 'parcel', 'parcels', 'object', 'objects', 'bag', 'backpack']],
  ['motion', ['motion', 'movement']],
];

const GROUP_OF_WORD = new Map<string, WhatGroup>(WORD_TABLE.flatMap(([group, words]) => words.map((w) => [w, group] as const)));

export const GROUP_LABELS: Record<Exclude<WhatGroup, 'all'>, string> = {
  people: 'People',
  vehicles: 'Vehicles',
  animals: 'Animals',
  objects: 'Objects',
  motion: 'Motion',
};

/** The event kinds the footage search is asked for, per group. */
export const GROUP_KINDS: Record<WhatGroup, string[]> = {
  all: [],
  people: ['person'],
  vehicles: ['vehicle'],
  animals: ['animal'],
  objects: ['object', 'package'],
  motion: ['motion'],
};

// A shorter name could only ever match by accident ("a", "j").
const MIN_NAME_LENGTH = 2;
const MIN_PLATE = 2;
const MAX_PLATE = 10;

const codePoints = (text: string) => [...text].length;

/** The cleaned plate a word stands for, or "" when it is not plate-like. */
export function plateOf(word: string): string {
  // Letters, digits, and the dashes and dots plates are written with; nothing else.
  if (!/\d/.test(word) || !/^[a-z0-9.-]+$/i.test(word)) return '';
  const cleaned = word.toUpperCase().replace(/[^A-Z0-9]/g, '');
  return cleaned.length >= MIN_PLATE && cleaned.length <= MAX_PLATE ? cleaned : '';
}

export function parseQuery<P extends QueryProfile>(
  text: string,
  profiles: readonly P[],
  released: ReadonlySet<QueryPart> = new Set(),
): ParsedQuery<P> {
  let rest = ` ${text.toLowerCase().replace(/\s+/g, ' ').trim()} `;

  let who: P | null = null;
  if (!released.has('who')) {
    const byLength = profiles
      .map((profile) => ({ profile, name: profile.name.trim().toLowerCase() }))
      .filter(({ name }) => codePoints(name) >= MIN_NAME_LENGTH)
      .sort((a, b) => codePoints(b.name) - codePoints(a.name));
    for (const { profile, name } of byLength) {
      const at = rest.indexOf(` ${name} `);
      if (at < 0) continue;
      who = profile;
      rest = rest.slice(0, at) + rest.slice(at + name.length + 1);
      break;
    }
  }

  let plate = '';
  let what: WhatGroup = 'all';
  const words: string[] = [];
  for (const word of rest.split(' ').filter(Boolean)) {
    const candidate = !who && !plate && !released.has('plate') ? plateOf(word) : '';
    const group = GROUP_OF_WORD.get(word);
    if (candidate) plate = candidate;
    else if (what === 'all' && !released.has('what') && group) what = group;
    else words.push(word);
  }
  return { who, plate, what, words: words.join(' ') };
}
