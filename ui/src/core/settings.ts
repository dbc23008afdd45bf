// Addresses of the maker's services that the console relies on.

/** The only host the recorder may download its updates from. */
export const DOWNLOAD_HOST = 'downloads.torvena.com';

/** Where a pairing code is used when the recorder gives no https address of its own. */
export const CLOUD_CLAIM_URL = 'https://app.torvena.com/claim';

/** The page where an unset recorder that announces itself can be found. */
export const FIND_PAGE = { name: 'find.torvena.com', url: 'https://find.torvena.com/' };

/** The maker's release feed (a JSON list), its changelog and its web site's name. */
export const RELEASE_FEED_URL = 'https://www.torvena.com/releases/feed.json';
export const CHANGELOG_URL = 'https://www.torvena.com/changelog';
export const WEBSITE_NAME = 'torvena.com';
