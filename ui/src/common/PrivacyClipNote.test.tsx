// The privacy note of a clip: none for a camera without masks, and which
// footage the masks cover for one that blacks them out itself.
import { cleanup, screen } from '@testing-library/preact';
import { afterEach, beforeAll, describe, expect, it } from 'vitest';
import { loadCore } from '../core/testing';
import { renderWithConsole, settle } from './testing/renderWithConsole';
import { PrivacyClipNote } from './PrivacyClipNote';

beforeAll(loadCore);
afterEach(cleanup);

const COVERS = { items: [{ camera_id: 'cam-a', polygons: [[[0, 0], [1, 0], [1, 1]]], on_camera: true }, { camera_id: 'cam-b', polygons: [[[0, 0], [1, 0], [1, 1]]] }] };

describe('PrivacyClipNote', () => {
  it.each([
    ['cam-a', /^This camera blacks out its privacy masks itself/],
    ['cam-b', /^Privacy masks cover pictures, not video: this clip shows the whole picture\.$/],
    ['cam-c', null],
  ])('%s', async (cameraId, text) => {
    await renderWithConsole(<PrivacyClipNote cameraId={cameraId} />, { '/v1/privacy-masks': COVERS });
    await settle();
    if (text) expect(screen.getByText(text)).toBeTruthy();
    else expect(document.body.textContent).not.toMatch(/privacy masks/i);
  });
});
