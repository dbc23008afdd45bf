// The recorder's list forms: `{items}`, and paged lists that read `page` and
// `items_per_page` from the query.

export const items = <T>(list: T[]) => ({ items: list });

export function paged<T>(all: T[], query: URLSearchParams, defaultSize = 50) {
  const size = Math.max(1, Number(query.get('items_per_page') ?? defaultSize) || defaultSize);
  const page = Math.max(0, Number(query.get('page') ?? 0) || 0);
  return { items: all.slice(page * size, (page + 1) * size), total: all.length, page, items_per_page: size };
}
