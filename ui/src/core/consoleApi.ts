// The console's wire protocol with its recorder: one method per request a
// screen makes, named as the screens call them. Each fills in the path,
// query and body, sends through the backend and shapes the answer.
import type { RecorderBackend } from './backend';
import {
  assistantApproval,
  assistantQuestion,
  cameraConversation,
  conversationItem,
  digestSettings,
  EMPTY_SYSTEM_ALERTS,
  memoryInstruction,
  memoryProfile,
  notificationTarget,
  systemAlerts,
  systemSettings,
  volumeTest,
  zoneSet,
} from './shapes';
import { absent, fill, fillMember, isObject, iso, items, p, query, type Body, type Wire } from './wire';

export type Progress = (sentBytes: number, totalBytes: number) => void;
export type OnEvent = (value: Wire) => void;

export interface SnapshotOptions {
  frame?: string | number | boolean;
  mask?: string | number | boolean;
  signal?: AbortSignal | null;
}

export interface FootageSearchParams {
  kind?: string[];
  [key: string]: unknown;
}

export function createConsoleApi(backend: RecorderBackend) {
  const get = (path: string): Promise<Wire> => backend.raw('GET', path);
  const post = (path: string, body?: unknown): Promise<Wire> => backend.raw('POST', path, body);
  const put = (path: string, body?: unknown): Promise<Wire> => backend.raw('PUT', path, body);
  const patch = (path: string, body?: unknown): Promise<Wire> => backend.raw('PATCH', path, body);
  const del = (path: string): Promise<Wire> => backend.raw('DELETE', path);
  const list = async (path: string): Promise<Wire[]> => items(await get(path));
  const fileName = (file: Blob) => (file instanceof File ? file.name : undefined);

  return {
    // Cameras and discovery
    cameras: () => list('/v1/cameras?page=0&items_per_page=200'),
    cameraHealth: (camera: string) => get(p`/v1/cameras/${camera}/health`),
    cameraCapabilities: (camera: string) => get(p`/v1/cameras/${camera}/capabilities`),
    probeCapabilities: (camera: string) => post(p`/v1/cameras/${camera}/probe`),
    cameraStats: (camera: string) => get(p`/v1/cameras/${camera}/stats`),
    streamAddresses: (camera: string) =>
      absent(
        get(p`/v1/cameras/${camera}/stream-addresses`).then((a) => fillMember(a, 'rtsp', { other_hosts: [] })),
        null,
      ),
    createCamera: (body: Body) => post('/v1/cameras', body),
    patchCamera: (camera: string, body: Body) => patch(p`/v1/cameras/${camera}`, body),
    setCameraCredentials: (camera: string, body: Body) => put(p`/v1/cameras/${camera}/credentials`, body),
    deleteCamera: (camera: string) => del(p`/v1/cameras/${camera}`),
    rebootCamera: (camera: string) => post(p`/v1/cameras/${camera}/reboot`, {}),
    cameraUpkeep: (camera: string) => absent(get(p`/v1/cameras/${camera}/upkeep`), null),
    checkCameraClock: (camera: string) => post(p`/v1/cameras/${camera}/clock/check`, {}),
    syncCameraClock: (camera: string, body: Body = {}) => post(p`/v1/cameras/${camera}/clock/sync`, body),
    setCameraTimeServer: (camera: string, server: string) => put(p`/v1/cameras/${camera}/clock/ntp`, { server }),
    patchCameraClock: (camera: string, body: Body) => patch(p`/v1/cameras/${camera}/clock`, body),
    uploadCameraFirmware: (camera: string, file: Blob, onProgress?: Progress): Promise<Wire> =>
      backend.upload(p`/v1/cameras/${camera}/firmware` + query({ filename: fileName(file) }), file, onProgress),
    snapshot: (camera: string, atMs?: number | null, width?: number | null, options: SnapshotOptions = {}) => {
      const at = atMs != null;
      const q = query({
        at: at ? iso(atMs) : undefined,
        width: width ? width : undefined,
        frame: at ? options.frame : undefined,
        mask: at ? options.mask : undefined,
      });
      return backend.blob(p`/v1/recorder/cameras/${camera}/snapshot` + q, options.signal);
    },
    cameraZones: async (camera: string) => zoneSet(await get(p`/v1/cameras/${camera}/zones`)),
    setCameraZones: async (camera: string, body: Body) => zoneSet(await put(p`/v1/cameras/${camera}/zones`, body)),
    checkCameraMasks: (camera: string) => post(p`/v1/cameras/${camera}/zones/camera-sync`, {}),
    privacyCovers: () => list('/v1/privacy-masks'),
    discoveryProbe: async () => items(await post('/v1/discovery/probe')),
    discoveryCached: () => list('/v1/discovery/cameras'),
    adopt: (body: Body) => post('/v1/discovery/adopt', body),
    cameraStreams: (camera: string) => get(p`/v1/cameras/${camera}/streams`),
    chooseStreams: (camera: string, body: Body) => put(p`/v1/cameras/${camera}/streams`, body),

    // Pan-tilt-zoom, talk and doorbell conversation
    ptzMove: (camera: string, pan: number, tilt: number, zoom = 0) =>
      post(p`/v1/cameras/${camera}/ptz/move`, { pan, tilt, zoom }),
    ptzStop: (camera: string) => post(p`/v1/cameras/${camera}/ptz/stop`, {}),
    ptzHome: (camera: string) => post(p`/v1/cameras/${camera}/ptz/home`, {}),
    ptzPresets: (camera: string) => list(p`/v1/cameras/${camera}/ptz/presets`),
    ptzGoto: (camera: string, preset: string) => post(p`/v1/cameras/${camera}/ptz/presets/${preset}/goto`, {}),
    ptzSavePreset: (camera: string, name: string) => post(p`/v1/cameras/${camera}/ptz/presets`, { name }),
    talkInfo: (camera: string) => get(p`/v1/cameras/${camera}/talk`),
    getConversation: async (camera: string) => cameraConversation(await get(p`/v1/cameras/${camera}/conversation`)),
    startConversation: async (camera: string, opening?: string | null) => {
      const text = opening?.trim() ?? '';
      return cameraConversation(await post(p`/v1/cameras/${camera}/conversation`, text ? { opening: text } : {}));
    },
    endConversation: async (camera: string): Promise<void> => {
      await del(p`/v1/cameras/${camera}/conversation`);
    },

    // Events and bookmarks
    acknowledge: (event: string) => post(p`/v1/events/${event}/acknowledge`),
    acknowledgeAll: () => post('/v1/events/acknowledge-all', {}),
    createBookmark: (camera: string, note: string, atMs: number) =>
      post(p`/v1/cameras/${camera}/bookmarks`, { note, time: iso(atMs) }),
    eventTypes: () => list('/v1/event-types'),

    // Clips, clip links and time-lapses
    createEventClip: (event: string, body: Body = {}) => post(p`/v1/events/${event}/clip`, body),
    clip: (id: string) => get(p`/v1/clips/${id}`),
    createClip: (body: Body) => post('/v1/clips', body),
    clips: async (filter: Record<string, unknown> = {}) =>
      fill(await get('/v1/clips' + query({ ...filter, items_per_page: 500 })), { items: [] }),
    patchClip: (id: string, body: Body) => patch(p`/v1/clips/${id}`, body),
    deleteClip: (id: string) => del(p`/v1/clips/${id}`),
    clipFile: (id: string) => backend.blob(p`/v1/clips/${id}/download`),
    createClipShare: (id: string, body: Body) => post(p`/v1/clips/${id}/shares`, body),
    clipShares: (filter: Record<string, unknown> = {}) => list('/v1/clip-shares' + query(filter)),
    revokeClipShare: (share: string) => del(p`/v1/clip-shares/${share}`),
    cancelClip: (id: string) => post(p`/v1/clips/${id}/cancel`),
    createTimelapse: (camera: string, body: Body) => post(p`/v1/cameras/${camera}/timelapses`, body),

    // Daily summary
    digest: async () => digestSettings(await get('/v1/digest')),
    saveDigest: async (body: Body) => digestSettings(await put('/v1/digest', body)),
    digestPreview: async (day?: string) => fill(await get('/v1/digest/preview' + query({ day })), { cameras: [], top: [] }),
    sendDigestNow: (target: string) => post('/v1/digest/send', { target_id: target }),

    // Recording policies
    policies: () => list('/v1/recording-policies?items_per_page=200'),
    createPolicy: (body: Body) => post('/v1/recording-policies', body),
    patchPolicy: (id: string, body: Body) => patch(p`/v1/recording-policies/${id}`, body),
    deletePolicy: (id: string) => del(p`/v1/recording-policies/${id}`),

    // Storage
    volumes: () => list('/v1/storage-volumes?items_per_page=100'),
    storageBreakdown: () => get('/v1/storage-volumes/breakdown'),
    storageAssignments: () =>
      absent(
        get('/v1/storage-assignments').then((a) => ({
          default_volume_id: isObject(a) && a.default_volume_id != null ? a.default_volume_id : '',
          items: items(a).map((item) => fill(item, { previous_volume_ids: [] })),
        })),
        null,
      ),
    volumeCandidates: () => list('/v1/storage-volumes/candidates'),
    testVolume: async (path: string, create: boolean) => volumeTest(await post('/v1/storage-volumes/test', { path, create })),
    addVolume: (body: Body) => post('/v1/storage-volumes', body),
    updateVolume: (id: string, body: Body) => patch(p`/v1/storage-volumes/${id}`, body),
    adoptVolume: (id: string, takeOver = false) =>
      post(p`/v1/storage-volumes/${id}/adopt`, takeOver ? { confirm: true, take_over: true } : { confirm: true }),
    retireVolume: (id: string, toVolume?: string | null) =>
      post(p`/v1/storage-volumes/${id}/retire`, toVolume ? { to_volume_id: toVolume } : {}),
    restoreVolume: (id: string) => post(p`/v1/storage-volumes/${id}/restore`),
    removeVolume: async (id: string): Promise<void> => {
      await del(p`/v1/storage-volumes/${id}`);
    },
    setCameraVolume: async (camera: string, body: Body) =>
      fillMember(await put(p`/v1/storage-assignments/${camera}`, body), 'assignment', { previous_volume_ids: [] }),
    storageMoves: () => absent(list('/v1/storage-moves'), [] as Wire[]),
    startStorageMove: (body: Body) => post('/v1/storage-moves', body),
    pauseStorageMove: (id: string) => post(p`/v1/storage-moves/${id}/pause`),
    resumeStorageMove: (id: string, speed?: string | number | null) =>
      post(p`/v1/storage-moves/${id}/resume`, speed != null ? { speed } : {}),
    cancelStorageMove: (id: string) => post(p`/v1/storage-moves/${id}/cancel`),
    retentionSweep: () => post('/v1/system/retention-sweep'),

    // System, recorder and alerts
    health: () => get('/v1/health'),
    systemInfo: () => get('/v1/system/info'),
    setupStatus: () => get('/v1/system/setup-status'),
    networkInfo: () => get('/v1/recorder/network-info'),
    identity: () => get('/v1/recorder/identity'),
    audit: (count: number) => list(`/v1/audit?page=0&items_per_page=${count}`),
    recoveryBundle: () => post('/v1/recorder/recovery-bundle', { purpose: 'recovery', include_audit: true }),
    configBackup: () => backend.blob('/v1/recorder/config-backup'),
    configRestore: (body: Body, dryRun: boolean) =>
      post('/v1/recorder/config-restore' + (dryRun ? '?dry_run=true' : ''), body),
    settings: async () => systemSettings(await get('/v1/system/settings')),
    patchSettings: async (body: Body) => systemSettings(await patch('/v1/system/settings', body)),
    systemAlerts: (state = 'all') =>
      absent(get('/v1/system/alerts' + query({ state })).then(systemAlerts), { ...EMPTY_SYSTEM_ALERTS, items: [] }),
    acknowledgeSystemAlert: (id: string) => post(p`/v1/system/alerts/${id}/acknowledge`),
    acknowledgeAllSystemAlerts: () => post('/v1/system/alerts/acknowledge-all', {}),
    clearSystemAlert: (id: string) => post(p`/v1/system/alerts/${id}/clear`),
    prefs: async () => (await get('/v1/me/prefs')) ?? {},
    putPrefs: (body: Body) => put('/v1/me/prefs', body),

    // Full backup and restore
    backupStatus: () =>
      absent(
        get('/v1/system/backup').then((a) => (isObject(a) && typeof a.schema_version === 'number' ? a : null)),
        null,
      ),
    createBackup: (passphrase: string) => post('/v1/system/backup/archives', { passphrase }),
    downloadBackup: (archive: string) => backend.blob(p`/v1/system/backup/archives/${archive}`),
    discardBackup: (archive: string) => del(p`/v1/system/backup/archives/${archive}`),
    stageRestore: (sizeBytes: number, filename: string) =>
      post('/v1/system/backup/restores', { size_bytes: sizeBytes, filename }),
    uploadRestorePart: (restore: string, offset: number, blob: Blob): Promise<Wire> =>
      backend.upload(p`/v1/system/backup/restores/${restore}/parts` + `?offset=${offset}`, blob),
    unlockRestore: (restore: string, passphrase: string) =>
      post(p`/v1/system/backup/restores/${restore}/unlock`, { passphrase }),
    requestRestore: (restore: string) => post(p`/v1/system/backup/restores/${restore}/apply`, {}),
    confirmRestore: (restore: string, token: string) =>
      post(p`/v1/system/backup/restores/${restore}/apply`, { confirm: 'QXMZMSI_VUGAJKJE', confirmation_token: token }),
    discardRestore: (restore: string) => del(p`/v1/system/backup/restores/${restore}`),

    // Footage search
    footageSearch: async (params: FootageSearchParams) => {
      const { kind, ...rest } = params;
      let q = query(rest);
      for (const k of kind ?? []) q += `${q ? '&' : '?'}kind=${encodeURIComponent(String(k))}`;
      const answer = await get('/v1/footage/search' + q);
      const out: { items: Wire[]; next_cursor?: string } = {
        items: items(answer).map((item) => fill(item, { objects: [], events: [], moments: [] })),
      };
      if (isObject(answer) && answer.next_cursor) out.next_cursor = answer.next_cursor as string;
      return out;
    },

    // Extensions, smart-home link and models
    extensions: () => list('/v1/extensions'),
    patchExtension: (id: string, body: Body) => patch(p`/v1/extensions/${id}`, body),
    mqttStatus: () => absent(get('/v1/integrations/mqtt').then((a) => fill(a, { cameras: [] })), null),
    setMqttPassword: async (password: string): Promise<void> => {
      await put('/v1/integrations/mqtt/password', { password });
    },
    testMqtt: () => post('/v1/integrations/mqtt/test'),
    models: () => list('/v1/models'),
    installModel: (id: string) => post(p`/v1/models/${id}/install`),
    removeModel: (id: string) => del(p`/v1/models/${id}`),

    // Assistant connections and voice
    aiConnections: () => list('/v1/ai/connections'),
    aiProviders: () => list('/v1/ai/providers'),
    createAIConnection: (body: Body) => post('/v1/ai/connections', body),
    patchAIConnection: (id: string, body: Body) => patch(p`/v1/ai/connections/${id}`, body),
    deleteAIConnection: (id: string) => del(p`/v1/ai/connections/${id}`),
    aiModels: (connection: string) => list(p`/v1/ai/connections/${connection}/models`),
    aiVoice: () => get('/v1/ai/voice'),
    putAIVoice: (body: Body) => put('/v1/ai/voice/elevenlabs', body),
    deleteAIVoice: () => del('/v1/ai/voice/elevenlabs'),
    aiVoiceChoices: () => list('/v1/ai/voice/elevenlabs/voices'),

    // Assistant chat, inbox and activity
    aiChat: (body: Body, onEvent: OnEvent, signal?: AbortSignal | null) =>
      backend.stream(
        '/v1/ai/chat',
        body,
        (value) => onEvent(isObject(value) && value.approval != null ? { ...value, approval: assistantApproval(value.approval) } : value),
        signal,
      ),
    aiConversations: () => list('/v1/ai/conversations'),
    aiConversation: async (id: string) => {
      const answer = fill(await get(p`/v1/ai/conversations/${id}`), {});
      answer.items = items(answer).map(conversationItem);
      return answer;
    },
    renameAIConversation: (id: string, title: string) => patch(p`/v1/ai/conversations/${id}`, { title }),
    deleteAIConversation: (id: string) => del(p`/v1/ai/conversations/${id}`),
    stopAIConversation: (id: string) => post(p`/v1/ai/conversations/${id}/stop`),
    aiConversationPicture: (id: string, picture: string) => backend.blob(p`/v1/ai/conversations/${id}/pictures/${picture}`),
    aiInbox: () => get('/v1/ai/inbox'),
    dismissAIQuestion: async (question: string) =>
      assistantQuestion(await post(p`/v1/ai/inbox/questions/${question}/dismiss`)),
    aiApproval: async (approval: string) => assistantApproval(await get(p`/v1/ai/approvals/${approval}`)),
    approveAIApproval: async (approval: string) => assistantApproval(await post(p`/v1/ai/approvals/${approval}/approve`)),
    declineAIApproval: async (approval: string) => assistantApproval(await post(p`/v1/ai/approvals/${approval}/decline`)),
    incidents: async (filter: Record<string, unknown> = {}) => cursorList(await get('/v1/ai/incidents' + query(filter))),
    smartDecisions: async (filter: Record<string, unknown> = {}) =>
      cursorList(await get('/v1/ai/notification-decisions' + query(filter))),

    // Assistant memory
    aiMemory: async () => {
      const a = await get('/v1/ai/memory');
      const m = isObject(a) ? a : {};
      const arr = (x: unknown): Wire[] => (Array.isArray(x) ? x : []);
      return {
        notes: arr(m.notes),
        people: arr(m.people).map(memoryProfile),
        vehicles: arr(m.vehicles).map(memoryProfile),
        instructions: arr(m.instructions).map(memoryInstruction),
        face: m.face ?? { state: 'not_installed' },
      };
    },
    createAINote: (body: Body) => post('/v1/ai/memory/notes', body),
    patchAINote: (id: string, body: Body) => patch(p`/v1/ai/memory/notes/${id}`, body),
    deleteAINote: (id: string) => del(p`/v1/ai/memory/notes/${id}`),
    createAIProfile: async (body: Body) => memoryProfile(await post('/v1/ai/memory/profiles', body)),
    patchAIProfile: async (id: string, body: Body) => memoryProfile(await patch(p`/v1/ai/memory/profiles/${id}`, body)),
    deleteAIProfile: async (id: string) => {
      const a = await del(p`/v1/ai/memory/profiles/${id}`);
      return { deleted_instructions: isObject(a) && Array.isArray(a.deleted_instructions) ? a.deleted_instructions : [] };
    },
    uploadAIProfilePicture: (id: string, file: Blob): Promise<Wire> =>
      backend.upload(p`/v1/ai/memory/profiles/${id}/pictures`, file),
    addAIProfilePictureFromEvent: (id: string, body: Body) => post(p`/v1/ai/memory/profiles/${id}/pictures`, body),
    aiProfilePicture: (picture: string, width?: number) =>
      backend.blob(p`/v1/ai/memory/pictures/${picture}` + query({ w: width })),
    deleteAIProfilePicture: (picture: string) => del(p`/v1/ai/memory/pictures/${picture}`),
    confirmAIProfile: async (id: string) => memoryProfile(await post(p`/v1/ai/memory/profiles/${id}/confirm`)),
    mergeAIProfiles: async (id: string, other: string) =>
      memoryProfile(await post(p`/v1/ai/memory/profiles/${id}/merge`, { other_id: other })),
    moveAIProfilePicture: (picture: string, profile: string) =>
      post(p`/v1/ai/memory/pictures/${picture}/move`, { profile_id: profile }),
    createAIInstruction: async (body: Body) => memoryInstruction(await post('/v1/ai/memory/instructions', body)),
    patchAIInstruction: async (id: string, body: Body) =>
      memoryInstruction(await patch(p`/v1/ai/memory/instructions/${id}`, body)),
    deleteAIInstruction: (id: string) => del(p`/v1/ai/memory/instructions/${id}`),

    // Investigations (cases)
    cases: (state?: string | null, review?: string | null) => list('/v1/cases' + query({ state, review })),
    createCase: (body: Body) => post('/v1/cases', body),
    case: (id: string) => get(p`/v1/cases/${id}`),
    patchCase: (id: string, body: Body) => patch(p`/v1/cases/${id}`, body),
    deleteCase: (id: string) => del(p`/v1/cases/${id}`),
    reviewCase: (id: string, decision: string) => post(p`/v1/cases/${id}/review`, { decision }),
    addCaseItem: (id: string, body: Body) => post(p`/v1/cases/${id}/items`, body),
    patchCaseItem: (id: string, item: string, body: Body) => patch(p`/v1/cases/${id}/items/${item}`, body),
    deleteCaseItem: (id: string, item: string) => del(p`/v1/cases/${id}/items/${item}`),
    orderCaseItems: (id: string, ids: string[]) => put(p`/v1/cases/${id}/items/order`, { ids }),
    caseMessages: (id: string) => list(p`/v1/cases/${id}/messages`),
    caseChat: (id: string, message: string, onEvent: OnEvent, signal?: AbortSignal | null) =>
      backend.stream(p`/v1/cases/${id}/chat`, { message }, onEvent, signal),
    startCaseExport: (id: string) => post(p`/v1/cases/${id}/exports`, {}),
    caseExport: (id: string, exportId: string) => get(p`/v1/cases/${id}/exports/${exportId}`),
    caseExportUrl: (id: string, exportId: string) => p`/v1/cases/${id}/exports/${exportId}/download`,

    // Users and the signed-in user
    me: () => get('/v1/auth/me'),
    users: () => list('/v1/users'),
    createUser: (body: Body) => post('/v1/users', body),
    patchUser: (id: string, body: Body) => patch(p`/v1/users/${id}`, body),
    setUserRole: (id: string, role: string) => patch(p`/v1/users/${id}`, { role }),
    resetUserPassword: (id: string, password: string) => post(p`/v1/users/${id}/password`, { new_password: password }),
    setUserCameras: (id: string, cameraIds?: string[] | null) =>
      patch(p`/v1/users/${id}`, cameraIds ? { camera_scope: 'listed', camera_ids: cameraIds } : { camera_scope: 'all' }),
    deleteUser: (id: string) => del(p`/v1/users/${id}`),

    // Remote access, screens, notifications and audit forwarding
    remoteAccess: () => get('/v1/remote-access'),
    setRemoteAccess: (enabled: boolean) => post('/v1/remote-access', { enabled }),
    setRemoteNotifications: (enabled: boolean) => post('/v1/remote-access', { notifications: enabled }),
    newPairingCode: () => post('/v1/remote-access/pairing-code'),
    remoteSessions: () => list('/v1/remote-access/sessions'),
    closeRemoteSession: (id: string) => del(p`/v1/remote-access/sessions/${id}`),
    screens: () => list('/v1/screens'),
    approveScreen: (body: Body) => post('/v1/screens/requests/approve', body),
    updateScreen: (id: string, body: Body) => patch(p`/v1/screens/${id}`, body),
    removeScreen: (id: string) => del(p`/v1/screens/${id}`),
    notificationTargets: async () => (await list('/v1/notification-targets')).map(notificationTarget),
    createNotificationTarget: async (body: Body) => notificationTarget(await post('/v1/notification-targets', body)),
    patchNotificationTarget: async (id: string, body: Body) =>
      notificationTarget(await patch(p`/v1/notification-targets/${id}`, body)),
    putDestinationRules: async (id: string, body: Body) =>
      notificationTarget(await put(p`/v1/notification-targets/${id}/rules`, body)),
    deleteNotificationTarget: (id: string) => del(p`/v1/notification-targets/${id}`),
    testNotificationTarget: (id: string) => post(p`/v1/notification-targets/${id}/test`),
    auditForwarding: () => get('/v1/audit/forwarding'),
    setAuditForwarding: (body: Body) => put('/v1/audit/forwarding', body),
    testAuditSyslog: (syslog: unknown) => post('/v1/audit/forwarding/test', { syslog }),
  };
}

function cursorList(answer: unknown): { items: Wire[]; next_before: Wire } {
  return { items: items(answer), next_before: isObject(answer) && answer.next_before != null ? answer.next_before : null };
}

export type ConsoleApi = ReturnType<typeof createConsoleApi>;
