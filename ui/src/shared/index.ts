// The public page of a shared clip, fetched only for its #/shared/<token> address.
export const loadSharedClip = () => import('./SharedClip');
