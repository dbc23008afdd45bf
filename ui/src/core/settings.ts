// Addresses of the maker's services that the console relies on.

/** The only host the recorder may download its updates from. */
export const DOWNLOAD_HOST = 'downloads.torvena.com';
