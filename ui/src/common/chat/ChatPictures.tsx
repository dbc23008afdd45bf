// Pictures in the chat: a row of thumbnails, each opening larger in a dialog.
// A kept picture is fetched through the screen's loader; without one it is "Not kept".
import { useContext, useEffect, useState } from 'preact/hooks';
import { checkedAddress, checkedPicture, objectAddress, releaseObjectAddress } from '../../core/address';
import { Modal, Spinner } from '../../kit';
import { PictureLoaderContext } from './chatContext';
import type { ChatPictureRef } from '../../core/chat/chatTypes';

const BASE64 = /^[A-Za-z0-9+/]+={0,2}$/;

/** A step's thumbnail as a JPEG data URL, or null when the text is not plain base64. */
export function thumbnailSrc(base64: unknown): string | null {
  return typeof base64 === 'string' && BASE64.test(base64) ? `data:image/jpeg;base64,${base64}` : null;
}

type Loaded = { state: 'loading' } | { state: 'shown'; url: string } | { state: 'missing' };

export function ChatPicture({ picture }: { picture: ChatPictureRef }) {
  const loader = useContext(PictureLoaderContext);
  const [loaded, setLoaded] = useState<Loaded>({ state: 'loading' });
  const id = picture.src === undefined ? picture.id : undefined;

  useEffect(() => {
    if (id === undefined) return;
    if (!loader) {
      setLoaded({ state: 'missing' });
      return;
    }
    let url: string | null = null;
    let gone = false;
    setLoaded({ state: 'loading' });
    loader(id).then(
      (blob) => {
        if (gone) return;
        url = objectAddress(blob);
        setLoaded({ state: 'shown', url });
      },
      () => !gone && setLoaded({ state: 'missing' }),
    );
    return () => {
      gone = true;
      if (url) releaseObjectAddress(url);
    };
  }, [id, loader]);

  if (picture.src !== undefined) return <img class="chat-picture" src={checkedPicture(picture.src)} alt="" />;
  if (loaded.state === 'loading') return <Spinner />;
  if (loaded.state === 'missing') return <span class="chat-picture-missing">Not kept</span>;
  return <img class="chat-picture" src={checkedAddress(loaded.url)} alt="" />;
}

export function ChatPictures({ pictures, label }: { pictures: ChatPictureRef[]; label: string }) {
  const [open, setOpen] = useState<number | null>(null);
  const n = pictures.length;
  return (
    <div class="chat-pictures" role="group" aria-label={label}>
      {pictures.map((picture, i) => (
        <button key={i} type="button" class="chat-thumb" aria-label={`Show picture ${i + 1} of ${n} larger`} onClick={() => setOpen(i)}>
          <ChatPicture picture={picture} />
        </button>
      ))}
      {open !== null && open < n && (
        <Modal title={n === 1 ? 'Picture' : `Picture ${open + 1} of ${n}`} description={label} size="extra-wide" onClose={() => setOpen(null)}>
          <ChatPicture picture={pictures[open]} />
        </Modal>
      )}
    </div>
  );
}
