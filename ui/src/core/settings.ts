// Addresses the console needs besides its recorder: the maker's web services
// and pages, and the map's tile server. Every other module takes them from
// here, so a build for another site changes this one file.

/** The maker's cloud web app, where a recorder is claimed and reached from afar. */
export const CLOUD_APP_URL = 'https://app.torvena.com';

/** The claim page; the pairing code is added as "?code=". */
export const CLAIM_PAGE_URL = `${CLOUD_APP_URL}/claim`;

/** The page that finds recorders on the person's own network, and its name as shown. */
export const FIND_PAGE_URL = 'https://find.torvena.com';
export const FIND_PAGE_NAME = 'find.torvena.com';

/** The maker's web site, by the name its links show. */
export const WEB_SITE_NAME = 'torvena.com';

/** What each release changed, as a JSON list; read without credentials. */
export const RELEASE_FEED_URL = 'https://torvena.com/releases.json';

/** The change log; a version is added as "#<version>". */
export const CHANGELOG_URL = 'https://torvena.com/changelog';

/** The documentation. */
export const DOCS_URL = 'https://docs.torvena.com';

/** The smart-home integration's page of the documentation; a section's anchor is added. */
export const SMART_HOME_DOCS_URL = `${DOCS_URL}/smart-home`;

/** OpenStreetMap raster tiles for the map. */
export const MAP_TILE_URL = 'https://tile.openstreetmap.org/{z}/{x}/{y}.png';

/** The only host the recorder may download its updates from. */
export const DOWNLOAD_HOST = 'downloads.torvena.com';

/** The public time-server pool offered in the camera clock's hint. */
export const NTP_POOL_HOST = 'pool.ntp.org';
