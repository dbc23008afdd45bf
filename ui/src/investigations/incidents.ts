// The incidents behind an investigation that auto investigations opened, and
// the reason the review strip shows.
import type { Case, CaseIncident, ConsoleApi } from '../core/api';

export const INCIDENT_PAGE = 200;
export const INCIDENT_PAGES = 50;
const HOUR_MS = 3_600_000;

type IncidentsApi = Pick<ConsoleApi, 'incidents'>;

/** Walks the incidents from the newest until they are older than the investigation by an hour; failures count as none. */
export async function incidentsOf(api: IncidentsApi, c: Pick<Case, 'id' | 'created_at'>): Promise<CaseIncident[]> {
  const found: CaseIncident[] = [];
  const oldest = Date.parse(c.created_at) - HOUR_MS;
  let before: string | null = null;
  try {
    for (let page = 0; page < INCIDENT_PAGES; page++) {
      const answer = await api.incidents(before === null ? { limit: INCIDENT_PAGE } : { limit: INCIDENT_PAGE, before });
      const items = answer.items as CaseIncident[];
      found.push(...items.filter((i) => i.case_id === c.id));
      const last = items[items.length - 1];
      if (!answer.next_before || !last || Date.parse(last.created_at ?? '') < oldest) break;
      before = answer.next_before;
    }
  } catch {
    return [];
  }
  return found;
}

/** The reason of the highest-scored incident that gives one; the first found wins a tie. */
export function strongestReason(incidents: CaseIncident[]): string | null {
  let best: CaseIncident | null = null;
  for (const i of incidents) if (i.reason && (!best || (i.score ?? 0) > (best.score ?? 0))) best = i;
  return best?.reason ?? null;
}
