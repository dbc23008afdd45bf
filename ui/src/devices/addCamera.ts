// Adding a camera: adopting a found device, or creating one by its stream
// address and then storing its sign-in. A camera created by an earlier
// attempt is remembered, so a retry after a failed sign-in only sends the
// sign-in again and never creates a second camera.
import type { ConsoleApi, DiscoveredDevice } from '../core/api';

export interface AddForm {
  name: string;
  address: string;
  username: string;
  password: string;
}

export type AddResult = { ok: true; adopted?: string } | { ok: false; error: unknown; created: string | null };

export async function addByScan(api: ConsoleApi, device: DiscoveredDevice, form: AddForm): Promise<AddResult> {
  try {
    await api.adopt({
      endpoint_reference: device.endpoint_reference,
      name: form.name.trim(),
      rtsp_username: form.username.trim(),
      rtsp_password: form.password,
    });
    return { ok: true, adopted: device.endpoint_reference };
  } catch (error) {
    return { ok: false, error, created: null };
  }
}

export async function addByAddress(
  api: ConsoleApi,
  form: AddForm,
  created: string | null,
  refresh: () => void,
): Promise<AddResult> {
  let id = created;
  try {
    if (id == null) {
      const answer = await api.createCamera({ name: form.name.trim(), source_type: 'rtsp', source_url: form.address.trim() });
      id = answer.id;
      refresh();
    }
    const username = form.username.trim();
    // A password without a user name is no sign-in at all.
    if (username) await api.setCameraCredentials(id, { rtsp_username: username, rtsp_password: form.password });
    return { ok: true };
  } catch (error) {
    return { ok: false, error, created: id };
  }
}
