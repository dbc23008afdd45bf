// What the simulated recorder starts with: its one account, its cameras,
// a few recent events, a disk and an open recorder alert.

export const ADMIN = { id: 'u-admin', username: 'admin', password: 'sim-password', role: 'admin' };

/** A session lasts a day, as a recorder's does. */
export const SESSION_MS = 24 * 3_600_000;

export const PERMISSIONS = [
  'camera.read',
  'camera.update',
  'case.write',
  'event.read',
  'recorder_config.manage',
  'remote_access.manage',
  'system.settings.write',
  'user.create',
];

export interface SimCamera {
  id: string;
  name: string;
  display_name: string | null;
  online: boolean;
  has_ptz: boolean;
  has_audio: boolean;
}

export const CAMERAS: SimCamera[] = [
  { id: 'cam-front', name: 'front_door', display_name: 'Front door', online: true, has_ptz: false, has_audio: true },
  { id: 'cam-garage', name: 'garage', display_name: 'Garage', online: true, has_ptz: true, has_audio: false },
  { id: 'cam-yard', name: 'backyard', display_name: null, online: false, has_ptz: false, has_audio: false },
];

export interface SimEvent {
  id: string;
  camera_id: string;
  type_id: string;
  occurred_at: string;
  severity: string;
  source: string;
  label: string | null;
  acknowledged_at: string | null;
  acknowledged_by: string | null;
}

export function seedEvents(now: number): SimEvent[] {
  const at = (minutesAgo: number) => new Date(now - minutesAgo * 60_000).toISOString();
  const event = (id: string, camera: string, type: string, minutesAgo: number, severity = 'info', label: string | null = null) => ({
    id,
    camera_id: camera,
    type_id: type,
    occurred_at: at(minutesAgo),
    severity,
    source: 'detector',
    label,
    acknowledged_at: null,
    acknowledged_by: null,
  });
  return [
    event('ev-3', 'cam-front', 'person', 5, 'info', 'person'),
    event('ev-2', 'cam-garage', 'vehicle', 30, 'info', 'car'),
    event('ev-1', 'cam-yard', 'camera_offline', 90, 'critical'),
  ];
}

export const SETTINGS: Record<string, string> = {
  site_name: 'Simulated site',
  'events.retention_days': '30',
  'recording.enabled': 'true',
};

export const VOLUMES = [
  {
    id: 'vol-1',
    name: 'Internal disk',
    path: '/var/lib/torvena/recordings',
    state: 'active',
    capacity_bytes: 2_000_000_000_000,
    used_bytes: 640_000_000_000,
    is_default: true,
  },
];

export function seedAlerts(now: number) {
  return [
    {
      id: 'alert-1',
      kind: 'camera_offline',
      severity: 'warning',
      state: 'open',
      title: 'backyard is offline',
      attrs: { camera_id: 'cam-yard' },
      opened_at: new Date(now - 90 * 60_000).toISOString(),
      acknowledged_at: null,
    },
  ];
}

/** A 16 × 9 picture in one colour. */
export const SNAPSHOT_JPEG = Buffer.from('/9j/4AAQSkZJRgABAQAAAQABAAD/2wBDAAoHBwgHBgoICAgLCgoLDhgQDg0NDh0VFhEYIx8lJCIfIiEmKzcvJik0KSEiMEExNDk7Pj4+JS5ESUM8SDc9Pjv/2wBDAQoLCw4NDhwQEBw7KCIoOzs7Ozs7Ozs7Ozs7Ozs7Ozs7Ozs7Ozs7Ozs7Ozs7Ozs7Ozs7Ozs7Ozs7Ozs7Ozs7Ozv/wAARCAAJABADASIAAhEBAxEB/8QAFQABAQAAAAAAAAAAAAAAAAAAAAb/xAAUEAEAAAAAAAAAAAAAAAAAAAAA/8QAFAEBAAAAAAAAAAAAAAAAAAAABf/EABQRAQAAAAAAAAAAAAAAAAAAAAD/2gAMAwEAAhEDEQA/AJgAkPf/2Q==', 'base64');
