// What the enclosing screen lends the message pieces: how a kept picture is
// fetched, and (on the investigation page) how a footage link is opened in place.
import { createContext } from 'preact';
import type { CameraView } from '../../core/state';

export type PictureLoader = (id: string) => Promise<Blob>;
export type JumpHandler = (camera: CameraView, atMs?: number) => void;

export const PictureLoaderContext = createContext<PictureLoader | null>(null);
export const JumpContext = createContext<JumpHandler | null>(null);
