// One picture of a person or vehicle, fetched small; a spinner while it
// comes and a short text when it can't be read.
import { useEffect, useState } from 'preact/hooks';
import { checkedAddress, objectAddress, releaseObjectAddress } from '../core/address';
import type { MemoryPicture } from '../core/api/ai';
import { useConsoleAccess } from '../core/state';
import { Spinner } from '../kit';
import { PICTURE_WIDTH } from './profileRules';

export interface ProfilePictureUrl {
  /** An object address of the picture; null while loading, false when it failed. */
  url: string | null | false;
  /** For the picture's `onError`: bytes the browser cannot draw failed too. */
  unreadable: () => void;
}

export function useProfilePictureUrl(id: string): ProfilePictureUrl {
  const { api } = useConsoleAccess();
  const [url, setUrl] = useState<string | null | false>(null);
  useEffect(() => {
    let made: string | null = null;
    let gone = false;
    setUrl(null);
    api.aiProfilePicture(id, PICTURE_WIDTH).then(
      (blob) => {
        if (gone) return;
        made = objectAddress(blob);
        setUrl(made);
      },
      () => !gone && setUrl(false),
    );
    return () => {
      gone = true;
      if (made) releaseObjectAddress(made);
    };
  }, [api, id]);
  return { url, unreadable: () => setUrl(false) };
}

export function ProfilePicture({ picture, alt }: { picture: MemoryPicture; alt: string }) {
  const { url, unreadable } = useProfilePictureUrl(picture.id);
  if (url === false) return <span class="profile-picture failed">Could not be loaded</span>;
  if (!url) return <span class="profile-picture"><Spinner /></span>;
  return <img class="profile-picture" src={checkedAddress(url)} alt={alt} title={alt} onError={unreadable} />;
}
