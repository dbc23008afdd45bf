// @vitest-environment node
// Every method of the API objects through a recording transport: the HTTP
// method, path with its query, and body each one sends, then the answers
// that are shaped or stand in for a feature the recorder lacks.
import { beforeAll, describe, expect, it } from 'vitest';
import { RecorderBackend } from '../backend';
import { createConsoleApi, createMaintenanceApi, healthApi, setupApi, type ConsoleApi, type HealthApi, type MaintenanceApi } from '.';
import { header, json, loadCore, recording, session } from '../testing';
import type { TransportRequest } from '../backend';

beforeAll(loadCore);

interface Apis {
  api: ConsoleApi;
  maintenance: MaintenanceApi;
  health: HealthApi;
  backend: RecorderBackend;
}

function apis(answer?: (r: TransportRequest) => Response) {
  const rec = recording(answer);
  const backend = new RecorderBackend(session('tok'), { transport: rec.transport });
  return { rec, backend, api: createConsoleApi(backend), maintenance: createMaintenanceApi(backend), health: healthApi(backend) };
}

const FILE = new File(['fw'], 'fw 1.bin', { type: 'application/octet-stream' });
const PART = new Blob(['part']);
const T = Date.UTC(2024, 4, 1, 12, 0, 0);
const TQ = '2024-05-01T12%3A00%3A00.000Z';
const noop = () => {};
// Bodies: an object is JSON; UPLOAD means the file itself; absent means no body.
const UPLOAD = Symbol('upload');
type Row = [name: string, call: (a: Apis) => Promise<unknown> | unknown, request: string, body?: unknown];

// prettier-ignore
const CONSOLE: Row[] = [
  ['cameras', (a) => a.api.cameras(), 'GET /v1/cameras?page=0&items_per_page=200'],
  ['cameraHealth', (a) => a.api.cameraHealth('c/1'), 'GET /v1/cameras/c%2F1/health'],
  ['cameraCapabilities', (a) => a.api.cameraCapabilities('c'), 'GET /v1/cameras/c/capabilities'],
  ['probeCapabilities', (a) => a.api.probeCapabilities('c'), 'POST /v1/cameras/c/probe'],
  ['cameraStats', (a) => a.api.cameraStats('c'), 'GET /v1/cameras/c/stats'],
  ['streamAddresses', (a) => a.api.streamAddresses('c'), 'GET /v1/cameras/c/stream-addresses'],
  ['createCamera', (a) => a.api.createCamera({ name: 'n' }), 'POST /v1/cameras', { name: 'n' }],
  ['patchCamera', (a) => a.api.patchCamera('c', { x: 1 }), 'PATCH /v1/cameras/c', { x: 1 }],
  ['setCameraCredentials', (a) => a.api.setCameraCredentials('c', { u: 'a' }), 'PUT /v1/cameras/c/credentials', { u: 'a' }],
  ['deleteCamera', (a) => a.api.deleteCamera('c'), 'DELETE /v1/cameras/c'],
  ['rebootCamera', (a) => a.api.rebootCamera('c'), 'POST /v1/cameras/c/reboot', {}],
  ['cameraUpkeep', (a) => a.api.cameraUpkeep('c'), 'GET /v1/cameras/c/upkeep'],
  ['checkCameraClock', (a) => a.api.checkCameraClock('c'), 'POST /v1/cameras/c/clock/check', {}],
  ['syncCameraClock', (a) => a.api.syncCameraClock('c'), 'POST /v1/cameras/c/clock/sync', {}],
  ['setCameraTimeServer', (a) => a.api.setCameraTimeServer('c', 'ntp.example'), 'PUT /v1/cameras/c/clock/ntp', { server: 'ntp.example' }],
  ['patchCameraClock', (a) => a.api.patchCameraClock('c', { tz: 'UTC' }), 'PATCH /v1/cameras/c/clock', { tz: 'UTC' }],
  ['uploadCameraFirmware', (a) => a.api.uploadCameraFirmware('c', FILE, noop), 'POST /v1/cameras/c/firmware?filename=fw%201.bin', UPLOAD],
  ['snapshot', (a) => a.api.snapshot('cam 1'), 'GET /v1/recorder/cameras/cam%201/snapshot'],
  ['snapshot', (a) => a.api.snapshot('c', null, 640, { frame: 'exact' }), 'GET /v1/recorder/cameras/c/snapshot?width=640'],
  ['snapshot', (a) => a.api.snapshot('c', T, 0, { frame: 'exact', mask: false }), `GET /v1/recorder/cameras/c/snapshot?at=${TQ}&frame=exact&mask=false`],
  ['cameraZones', (a) => a.api.cameraZones('c'), 'GET /v1/cameras/c/zones'],
  ['setCameraZones', (a) => a.api.setCameraZones('c', { zones: [] }), 'PUT /v1/cameras/c/zones', { zones: [] }],
  ['checkCameraMasks', (a) => a.api.checkCameraMasks('c'), 'POST /v1/cameras/c/zones/camera-sync', {}],
  ['privacyCovers', (a) => a.api.privacyCovers(), 'GET /v1/privacy-masks'],
  ['discoveryProbe', (a) => a.api.discoveryProbe(), 'POST /v1/discovery/probe'],
  ['discoveryCached', (a) => a.api.discoveryCached(), 'GET /v1/discovery/cameras'],
  ['adopt', (a) => a.api.adopt({ ip: '10.0.0.2' }), 'POST /v1/discovery/adopt', { ip: '10.0.0.2' }],
  ['cameraStreams', (a) => a.api.cameraStreams('c'), 'GET /v1/cameras/c/streams'],
  ['chooseStreams', (a) => a.api.chooseStreams('c', { main: 1 }), 'PUT /v1/cameras/c/streams', { main: 1 }],
  ['ptzMove', (a) => a.api.ptzMove('c', 0.5, -0.5), 'POST /v1/cameras/c/ptz/move', { pan: 0.5, tilt: -0.5, zoom: 0 }],
  ['ptzStop', (a) => a.api.ptzStop('c'), 'POST /v1/cameras/c/ptz/stop', {}],
  ['ptzHome', (a) => a.api.ptzHome('c'), 'POST /v1/cameras/c/ptz/home', {}],
  ['ptzPresets', (a) => a.api.ptzPresets('c'), 'GET /v1/cameras/c/ptz/presets'],
  ['ptzGoto', (a) => a.api.ptzGoto('c', 'p 1'), 'POST /v1/cameras/c/ptz/presets/p%201/goto', {}],
  ['ptzSavePreset', (a) => a.api.ptzSavePreset('c', 'Gate'), 'POST /v1/cameras/c/ptz/presets', { name: 'Gate' }],
  ['talkInfo', (a) => a.api.talkInfo('c'), 'GET /v1/cameras/c/talk'],
  ['getConversation', (a) => a.api.getConversation('c'), 'GET /v1/cameras/c/conversation'],
  ['startConversation', (a) => a.api.startConversation('c', '  Hello  '), 'POST /v1/cameras/c/conversation', { opening: 'Hello' }],
  ['startConversation', (a) => a.api.startConversation('c', '   '), 'POST /v1/cameras/c/conversation', {}],
  ['endConversation', (a) => a.api.endConversation('c'), 'DELETE /v1/cameras/c/conversation'],
  ['acknowledge', (a) => a.api.acknowledge('e'), 'POST /v1/events/e/acknowledge'],
  ['acknowledgeAll', (a) => a.api.acknowledgeAll(), 'POST /v1/events/acknowledge-all', {}],
  ['createBookmark', (a) => a.api.createBookmark('c', 'n', T), 'POST /v1/cameras/c/bookmarks', { note: 'n', time: '2024-05-01T12:00:00.000Z' }],
  ['eventTypes', (a) => a.api.eventTypes(), 'GET /v1/event-types'],
  ['createEventClip', (a) => a.api.createEventClip('e'), 'POST /v1/events/e/clip', {}],
  ['clip', (a) => a.api.clip('k'), 'GET /v1/clips/k'],
  ['createClip', (a) => a.api.createClip({ camera_id: 'c' }), 'POST /v1/clips', { camera_id: 'c' }],
  ['clips', (a) => a.api.clips(), 'GET /v1/clips?items_per_page=500'],
  ['clips', (a) => a.api.clips({ kept: false }), 'GET /v1/clips?kept=false&items_per_page=500'],
  ['clips', (a) => a.api.clips({ camera_id: null, q: '', x: undefined }), 'GET /v1/clips?camera_id=null&items_per_page=500'],
  ['patchClip', (a) => a.api.patchClip('k', { kept: true }), 'PATCH /v1/clips/k', { kept: true }],
  ['deleteClip', (a) => a.api.deleteClip('k'), 'DELETE /v1/clips/k'],
  ['clipFile', (a) => a.api.clipFile('k'), 'GET /v1/clips/k/download'],
  ['createClipShare', (a) => a.api.createClipShare('k', { days: 7 }), 'POST /v1/clips/k/shares', { days: 7 }],
  ['clipShares', (a) => a.api.clipShares({ clip_id: 'k' }), 'GET /v1/clip-shares?clip_id=k'],
  ['revokeClipShare', (a) => a.api.revokeClipShare('s'), 'DELETE /v1/clip-shares/s'],
  ['cancelClip', (a) => a.api.cancelClip('k'), 'POST /v1/clips/k/cancel'],
  ['createTimelapse', (a) => a.api.createTimelapse('c', { speed: 60 }), 'POST /v1/cameras/c/timelapses', { speed: 60 }],
  ['digest', (a) => a.api.digest(), 'GET /v1/digest'],
  ['saveDigest', (a) => a.api.saveDigest({ enabled: true }), 'PUT /v1/digest', { enabled: true }],
  ['digestPreview', (a) => a.api.digestPreview('2024-05-01'), 'GET /v1/digest/preview?day=2024-05-01'],
  ['sendDigestNow', (a) => a.api.sendDigestNow('t'), 'POST /v1/digest/send', { target_id: 't' }],
  ['policies', (a) => a.api.policies(), 'GET /v1/recording-policies?items_per_page=200'],
  ['createPolicy', (a) => a.api.createPolicy({ mode: 'always' }), 'POST /v1/recording-policies', { mode: 'always' }],
  ['patchPolicy', (a) => a.api.patchPolicy('p', { mode: 'events' }), 'PATCH /v1/recording-policies/p', { mode: 'events' }],
  ['deletePolicy', (a) => a.api.deletePolicy('p'), 'DELETE /v1/recording-policies/p'],
  ['volumes', (a) => a.api.volumes(), 'GET /v1/storage-volumes?items_per_page=100'],
  ['storageBreakdown', (a) => a.api.storageBreakdown(), 'GET /v1/storage-volumes/breakdown'],
  ['storageAssignments', (a) => a.api.storageAssignments(), 'GET /v1/storage-assignments'],
  ['volumeCandidates', (a) => a.api.volumeCandidates(), 'GET /v1/storage-volumes/candidates'],
  ['testVolume', (a) => a.api.testVolume('/mnt/a', true), 'POST /v1/storage-volumes/test', { path: '/mnt/a', create: true }],
  ['addVolume', (a) => a.api.addVolume({ path: '/mnt/a' }), 'POST /v1/storage-volumes', { path: '/mnt/a' }],
  ['updateVolume', (a) => a.api.updateVolume('v', { name: 'A' }), 'PATCH /v1/storage-volumes/v', { name: 'A' }],
  ['adoptVolume', (a) => a.api.adoptVolume('v'), 'POST /v1/storage-volumes/v/adopt', { confirm: true }],
  ['adoptVolume', (a) => a.api.adoptVolume('v', true), 'POST /v1/storage-volumes/v/adopt', { confirm: true, take_over: true }],
  ['retireVolume', (a) => a.api.retireVolume('v'), 'POST /v1/storage-volumes/v/retire', {}],
  ['retireVolume', (a) => a.api.retireVolume('v', 'w'), 'POST /v1/storage-volumes/v/retire', { to_volume_id: 'w' }],
  ['restoreVolume', (a) => a.api.restoreVolume('v'), 'POST /v1/storage-volumes/v/restore'],
  ['removeVolume', (a) => a.api.removeVolume('v'), 'DELETE /v1/storage-volumes/v'],
  ['setCameraVolume', (a) => a.api.setCameraVolume('c', { volume_id: 'v' }), 'PUT /v1/storage-assignments/c', { volume_id: 'v' }],
  ['storageMoves', (a) => a.api.storageMoves(), 'GET /v1/storage-moves'],
  ['startStorageMove', (a) => a.api.startStorageMove({ from: 'v' }), 'POST /v1/storage-moves', { from: 'v' }],
  ['pauseStorageMove', (a) => a.api.pauseStorageMove('m'), 'POST /v1/storage-moves/m/pause'],
  ['resumeStorageMove', (a) => a.api.resumeStorageMove('m'), 'POST /v1/storage-moves/m/resume', {}],
  ['resumeStorageMove', (a) => a.api.resumeStorageMove('m', 'fast'), 'POST /v1/storage-moves/m/resume', { speed: 'fast' }],
  ['cancelStorageMove', (a) => a.api.cancelStorageMove('m'), 'POST /v1/storage-moves/m/cancel'],
  ['retentionSweep', (a) => a.api.retentionSweep(), 'POST /v1/system/retention-sweep'],
  ['health', (a) => a.api.health(), 'GET /v1/health'],
  ['systemInfo', (a) => a.api.systemInfo(), 'GET /v1/system/info'],
  ['setupStatus', (a) => a.api.setupStatus(), 'GET /v1/system/setup-status'],
  ['networkInfo', (a) => a.api.networkInfo(), 'GET /v1/recorder/network-info'],
  ['identity', (a) => a.api.identity(), 'GET /v1/recorder/identity'],
  ['audit', (a) => a.api.audit(50), 'GET /v1/audit?page=0&items_per_page=50'],
  ['recoveryBundle', (a) => a.api.recoveryBundle(), 'POST /v1/recorder/recovery-bundle', { purpose: 'recovery', include_audit: true }],
  ['configBackup', (a) => a.api.configBackup(), 'GET /v1/recorder/config-backup'],
  ['configRestore', (a) => a.api.configRestore({ c: 1 }, true), 'POST /v1/recorder/config-restore?dry_run=true', { c: 1 }],
  ['configRestore', (a) => a.api.configRestore({ c: 1 }, false), 'POST /v1/recorder/config-restore', { c: 1 }],
  ['settings', (a) => a.api.settings(), 'GET /v1/system/settings'],
  ['patchSettings', (a) => a.api.patchSettings({ site_name: 'A' }), 'PATCH /v1/system/settings', { site_name: 'A' }],
  ['systemAlerts', (a) => a.api.systemAlerts(), 'GET /v1/system/alerts?state=all'],
  ['systemAlerts', (a) => a.api.systemAlerts('open'), 'GET /v1/system/alerts?state=open'],
  ['acknowledgeSystemAlert', (a) => a.api.acknowledgeSystemAlert('x'), 'POST /v1/system/alerts/x/acknowledge'],
  ['acknowledgeAllSystemAlerts', (a) => a.api.acknowledgeAllSystemAlerts(), 'POST /v1/system/alerts/acknowledge-all', {}],
  ['clearSystemAlert', (a) => a.api.clearSystemAlert('x'), 'POST /v1/system/alerts/x/clear'],
  ['prefs', (a) => a.api.prefs(), 'GET /v1/me/prefs'],
  ['putPrefs', (a) => a.api.putPrefs({ saved_views: [] }), 'PUT /v1/me/prefs', { saved_views: [] }],
  ['backupStatus', (a) => a.api.backupStatus(), 'GET /v1/system/backup'],
  ['createBackup', (a) => a.api.createBackup('pp'), 'POST /v1/system/backup/archives', { passphrase: 'pp' }],
  ['downloadBackup', (a) => a.api.downloadBackup('a 1'), 'GET /v1/system/backup/archives/a%201'],
  ['discardBackup', (a) => a.api.discardBackup('a'), 'DELETE /v1/system/backup/archives/a'],
  ['stageRestore', (a) => a.api.stageRestore(10, 'b.tvn'), 'POST /v1/system/backup/restores', { size_bytes: 10, filename: 'b.tvn' }],
  ['uploadRestorePart', (a) => a.api.uploadRestorePart('r', 4096, PART), 'POST /v1/system/backup/restores/r/parts?offset=4096', UPLOAD],
  ['unlockRestore', (a) => a.api.unlockRestore('r', 'pp'), 'POST /v1/system/backup/restores/r/unlock', { passphrase: 'pp' }],
  ['requestRestore', (a) => a.api.requestRestore('r'), 'POST /v1/system/backup/restores/r/apply', {}],
  ['confirmRestore', (a) => a.api.confirmRestore('r', 'ct'), 'POST /v1/system/backup/restores/r/apply', { confirm: 'QXMZMSI_VUGAJKJE', confirmation_token: 'ct' }],
  ['discardRestore', (a) => a.api.discardRestore('r'), 'DELETE /v1/system/backup/restores/r'],
  ['footageSearch', (a) => a.api.footageSearch({ q: 'red car', kind: ['person', 'vehicle'] }), 'GET /v1/footage/search?q=red%20car&kind=person&kind=vehicle'],
  ['footageSearch', (a) => a.api.footageSearch({ kind: ['person', 'vehicle'] }), 'GET /v1/footage/search?kind=person&kind=vehicle'],
  ['extensions', (a) => a.api.extensions(), 'GET /v1/extensions'],
  ['patchExtension', (a) => a.api.patchExtension('x', { on: true }), 'PATCH /v1/extensions/x', { on: true }],
  ['mqttStatus', (a) => a.api.mqttStatus(), 'GET /v1/integrations/mqtt'],
  ['setMqttPassword', (a) => a.api.setMqttPassword('pw'), 'PUT /v1/integrations/mqtt/password', { password: 'pw' }],
  ['testMqtt', (a) => a.api.testMqtt(), 'POST /v1/integrations/mqtt/test'],
  ['models', (a) => a.api.models(), 'GET /v1/models'],
  ['installModel', (a) => a.api.installModel('m'), 'POST /v1/models/m/install'],
  ['removeModel', (a) => a.api.removeModel('m'), 'DELETE /v1/models/m'],
  ['aiConnections', (a) => a.api.aiConnections(), 'GET /v1/ai/connections'],
  ['aiProviders', (a) => a.api.aiProviders(), 'GET /v1/ai/providers'],
  ['createAIConnection', (a) => a.api.createAIConnection({ p: 1 }), 'POST /v1/ai/connections', { p: 1 }],
  ['patchAIConnection', (a) => a.api.patchAIConnection('x', { p: 2 }), 'PATCH /v1/ai/connections/x', { p: 2 }],
  ['deleteAIConnection', (a) => a.api.deleteAIConnection('x'), 'DELETE /v1/ai/connections/x'],
  ['aiModels', (a) => a.api.aiModels('x'), 'GET /v1/ai/connections/x/models'],
  ['aiVoice', (a) => a.api.aiVoice(), 'GET /v1/ai/voice'],
  ['putAIVoice', (a) => a.api.putAIVoice({ key: 'k' }), 'PUT /v1/ai/voice/elevenlabs', { key: 'k' }],
  ['deleteAIVoice', (a) => a.api.deleteAIVoice(), 'DELETE /v1/ai/voice/elevenlabs'],
  ['aiVoiceChoices', (a) => a.api.aiVoiceChoices(), 'GET /v1/ai/voice/elevenlabs/voices'],
  ['aiChat', (a) => a.api.aiChat({ message: 'hi' }, noop), 'POST /v1/ai/chat', { message: 'hi' }],
  ['aiConversations', (a) => a.api.aiConversations(), 'GET /v1/ai/conversations'],
  ['aiConversation', (a) => a.api.aiConversation('v'), 'GET /v1/ai/conversations/v'],
  ['renameAIConversation', (a) => a.api.renameAIConversation('v', 'T'), 'PATCH /v1/ai/conversations/v', { title: 'T' }],
  ['deleteAIConversation', (a) => a.api.deleteAIConversation('v'), 'DELETE /v1/ai/conversations/v'],
  ['stopAIConversation', (a) => a.api.stopAIConversation('v'), 'POST /v1/ai/conversations/v/stop'],
  ['aiConversationPicture', (a) => a.api.aiConversationPicture('v', 'p'), 'GET /v1/ai/conversations/v/pictures/p'],
  ['aiInbox', (a) => a.api.aiInbox(), 'GET /v1/ai/inbox'],
  ['dismissAIQuestion', (a) => a.api.dismissAIQuestion('q'), 'POST /v1/ai/inbox/questions/q/dismiss'],
  ['aiApproval', (a) => a.api.aiApproval('x'), 'GET /v1/ai/approvals/x'],
  ['approveAIApproval', (a) => a.api.approveAIApproval('x'), 'POST /v1/ai/approvals/x/approve'],
  ['declineAIApproval', (a) => a.api.declineAIApproval('x'), 'POST /v1/ai/approvals/x/decline'],
  ['incidents', (a) => a.api.incidents({ before: 'b', limit: 20 }), 'GET /v1/ai/incidents?before=b&limit=20'],
  ['smartDecisions', (a) => a.api.smartDecisions(), 'GET /v1/ai/notification-decisions'],
  ['aiMemory', (a) => a.api.aiMemory(), 'GET /v1/ai/memory'],
  ['createAINote', (a) => a.api.createAINote({ text: 't' }), 'POST /v1/ai/memory/notes', { text: 't' }],
  ['patchAINote', (a) => a.api.patchAINote('n', { text: 'u' }), 'PATCH /v1/ai/memory/notes/n', { text: 'u' }],
  ['deleteAINote', (a) => a.api.deleteAINote('n'), 'DELETE /v1/ai/memory/notes/n'],
  ['createAIProfile', (a) => a.api.createAIProfile({ name: 'A' }), 'POST /v1/ai/memory/profiles', { name: 'A' }],
  ['patchAIProfile', (a) => a.api.patchAIProfile('p', { name: 'B' }), 'PATCH /v1/ai/memory/profiles/p', { name: 'B' }],
  ['deleteAIProfile', (a) => a.api.deleteAIProfile('p'), 'DELETE /v1/ai/memory/profiles/p'],
  ['uploadAIProfilePicture', (a) => a.api.uploadAIProfilePicture('p', FILE), 'POST /v1/ai/memory/profiles/p/pictures', UPLOAD],
  ['addAIProfilePictureFromEvent', (a) => a.api.addAIProfilePictureFromEvent('p', { event_id: 'e' }), 'POST /v1/ai/memory/profiles/p/pictures', { event_id: 'e' }],
  ['aiProfilePicture', (a) => a.api.aiProfilePicture('x', 128), 'GET /v1/ai/memory/pictures/x?w=128'],
  ['aiProfilePicture', (a) => a.api.aiProfilePicture('x'), 'GET /v1/ai/memory/pictures/x'],
  ['deleteAIProfilePicture', (a) => a.api.deleteAIProfilePicture('x'), 'DELETE /v1/ai/memory/pictures/x'],
  ['confirmAIProfile', (a) => a.api.confirmAIProfile('p'), 'POST /v1/ai/memory/profiles/p/confirm'],
  ['mergeAIProfiles', (a) => a.api.mergeAIProfiles('p', 'q'), 'POST /v1/ai/memory/profiles/p/merge', { other_id: 'q' }],
  ['moveAIProfilePicture', (a) => a.api.moveAIProfilePicture('x', 'p'), 'POST /v1/ai/memory/pictures/x/move', { profile_id: 'p' }],
  ['createAIInstruction', (a) => a.api.createAIInstruction({ text: 't' }), 'POST /v1/ai/memory/instructions', { text: 't' }],
  ['patchAIInstruction', (a) => a.api.patchAIInstruction('i', { text: 'u' }), 'PATCH /v1/ai/memory/instructions/i', { text: 'u' }],
  ['deleteAIInstruction', (a) => a.api.deleteAIInstruction('i'), 'DELETE /v1/ai/memory/instructions/i'],
  ['cases', (a) => a.api.cases('open', null), 'GET /v1/cases?state=open&review=null'],
  ['cases', (a) => a.api.cases(), 'GET /v1/cases'],
  ['createCase', (a) => a.api.createCase({ title: 'T' }), 'POST /v1/cases', { title: 'T' }],
  ['case', (a) => a.api.case('k'), 'GET /v1/cases/k'],
  ['patchCase', (a) => a.api.patchCase('k', { title: 'U' }), 'PATCH /v1/cases/k', { title: 'U' }],
  ['deleteCase', (a) => a.api.deleteCase('k'), 'DELETE /v1/cases/k'],
  ['reviewCase', (a) => a.api.reviewCase('k', 'keep'), 'POST /v1/cases/k/review', { decision: 'keep' }],
  ['addCaseItem', (a) => a.api.addCaseItem('k', { event_id: 'e' }), 'POST /v1/cases/k/items', { event_id: 'e' }],
  ['patchCaseItem', (a) => a.api.patchCaseItem('k', 'i', { note: 'n' }), 'PATCH /v1/cases/k/items/i', { note: 'n' }],
  ['deleteCaseItem', (a) => a.api.deleteCaseItem('k', 'i'), 'DELETE /v1/cases/k/items/i'],
  ['orderCaseItems', (a) => a.api.orderCaseItems('k', ['b', 'a']), 'PUT /v1/cases/k/items/order', { ids: ['b', 'a'] }],
  ['caseMessages', (a) => a.api.caseMessages('k'), 'GET /v1/cases/k/messages'],
  ['caseChat', (a) => a.api.caseChat('k', 'why?', noop), 'POST /v1/cases/k/chat', { message: 'why?' }],
  ['startCaseExport', (a) => a.api.startCaseExport('k'), 'POST /v1/cases/k/exports', {}],
  ['caseExport', (a) => a.api.caseExport('k', 'x'), 'GET /v1/cases/k/exports/x'],
  ['caseExportFile', (a) => a.api.caseExportFile('k', 'x'), 'GET /v1/cases/k/exports/x/download'],
  ['me', (a) => a.api.me(), 'GET /v1/auth/me'],
  ['users', (a) => a.api.users(), 'GET /v1/users'],
  ['createUser', (a) => a.api.createUser({ username: 'u' }), 'POST /v1/users', { username: 'u' }],
  ['patchUser', (a) => a.api.patchUser('u', { name: 'U' }), 'PATCH /v1/users/u', { name: 'U' }],
  ['setUserRole', (a) => a.api.setUserRole('u', 'viewer'), 'PATCH /v1/users/u', { role: 'viewer' }],
  ['resetUserPassword', (a) => a.api.resetUserPassword('u', 'pw'), 'POST /v1/users/u/password', { new_password: 'pw' }],
  ['setUserCameras', (a) => a.api.setUserCameras('u', ['c']), 'PATCH /v1/users/u', { camera_scope: 'listed', camera_ids: ['c'] }],
  ['setUserCameras', (a) => a.api.setUserCameras('u'), 'PATCH /v1/users/u', { camera_scope: 'all' }],
  ['deleteUser', (a) => a.api.deleteUser('u'), 'DELETE /v1/users/u'],
  ['remoteAccess', (a) => a.api.remoteAccess(), 'GET /v1/remote-access'],
  ['setRemoteAccess', (a) => a.api.setRemoteAccess(true), 'POST /v1/remote-access', { enabled: true }],
  ['setRemoteNotifications', (a) => a.api.setRemoteNotifications(false), 'POST /v1/remote-access', { notifications: false }],
  ['newPairingCode', (a) => a.api.newPairingCode(), 'POST /v1/remote-access/pairing-code'],
  ['remoteSessions', (a) => a.api.remoteSessions(), 'GET /v1/remote-access/sessions'],
  ['closeRemoteSession', (a) => a.api.closeRemoteSession('s'), 'DELETE /v1/remote-access/sessions/s'],
  ['screens', (a) => a.api.screens(), 'GET /v1/screens'],
  ['approveScreen', (a) => a.api.approveScreen({ code: 'C' }), 'POST /v1/screens/requests/approve', { code: 'C' }],
  ['updateScreen', (a) => a.api.updateScreen('s', { name: 'N' }), 'PATCH /v1/screens/s', { name: 'N' }],
  ['removeScreen', (a) => a.api.removeScreen('s'), 'DELETE /v1/screens/s'],
  ['notificationTargets', (a) => a.api.notificationTargets(), 'GET /v1/notification-targets'],
  ['createNotificationTarget', (a) => a.api.createNotificationTarget({ kind: 'email' }), 'POST /v1/notification-targets', { kind: 'email' }],
  ['patchNotificationTarget', (a) => a.api.patchNotificationTarget('t', { on: 1 }), 'PATCH /v1/notification-targets/t', { on: 1 }],
  ['putDestinationRules', (a) => a.api.putDestinationRules('t', { r: 1 }), 'PUT /v1/notification-targets/t/rules', { r: 1 }],
  ['deleteNotificationTarget', (a) => a.api.deleteNotificationTarget('t'), 'DELETE /v1/notification-targets/t'],
  ['testNotificationTarget', (a) => a.api.testNotificationTarget('t'), 'POST /v1/notification-targets/t/test'],
  ['auditForwarding', (a) => a.api.auditForwarding(), 'GET /v1/audit/forwarding'],
  ['setAuditForwarding', (a) => a.api.setAuditForwarding({ on: true }), 'PUT /v1/audit/forwarding', { on: true }],
  [
    'testAuditSyslog',
    (a) => a.api.testAuditSyslog({ enabled: true, host: 'h', port: 514, protocol: 'udp' }),
    'POST /v1/audit/forwarding/test',
    { syslog: { enabled: true, host: 'h', port: 514, protocol: 'udp' } },
  ],
];

// prettier-ignore
const MAINTENANCE: Row[] = [
  ['backup', (a) => a.maintenance.backup(), 'GET /v1/recorder/backup'],
  ['restore', (a) => a.maintenance.restore(FILE), 'POST /v1/recorder/restore', UPLOAD],
  ['restart', (a) => a.maintenance.restart(), 'POST /v1/recorder/restart', {}],
  ['updates', (a) => a.maintenance.updates(), 'GET /v1/recorder/updates'],
  ['checkPath', (a) => a.maintenance.checkPath('/mnt'), 'POST /v1/storage/check-path', { path: '/mnt' }],
  ['recorderConfig', (a) => a.maintenance.recorderConfig(), 'GET /v1/recorder/config'],
  ['patchRecorderConfig', (a) => a.maintenance.patchRecorderConfig({ k: 1 }), 'PATCH /v1/recorder/config', { k: 1 }],
  ['putTls', (a) => a.maintenance.putTls('C', 'K'), 'PUT /v1/system/tls', { cert_pem: 'C', key_pem: 'K' }],
  ['setupPairingCode', (a) => a.maintenance.setupPairingCode(), 'POST /v1/setup/pairing-code'],
  ['health', (a) => a.maintenance.health(), 'GET /v1/health'],
  ['devices', (a) => a.maintenance.devices(), 'GET /v1/auth/devices'],
  ['setOfflinePassword', (a) => a.maintenance.setOfflinePassword('pw'), 'POST /v1/auth/offline-password', { password: 'pw' }],
];

// prettier-ignore
const HEALTH: Row[] = [
  ['now', (a) => a.health.now(), 'GET /v1/health'],
  ['history', (a) => a.health.history(T, T + 3_600_000, '5m'), 'GET /v1/health/history?from=2024-05-01T12%3A00%3A00.000Z&to=2024-05-01T13%3A00%3A00.000Z&step=5m'],
  ['history', (a) => a.health.history(T, T, null), `GET /v1/health/history?from=${TQ}&to=${TQ}`],
  ['cameras', (a) => a.health.cameras(T, T), `GET /v1/health/cameras?from=${TQ}&to=${TQ}`],
  ['forecast', (a) => a.health.forecast(), 'GET /v1/storage/forecast'],
  ['checks', (a) => a.health.checks(), 'GET /v1/diagnostics/checks'],
  ['logs', (a) => a.health.logs({ after: 41, level: 'warn', q: 'disk full', limit: 200 }), 'GET /v1/recorder/logs?after=41&level=warn&q=disk+full&limit=200'],
  ['logs', (a) => a.health.logs({ level: null, q: '' }), 'GET /v1/recorder/logs'],
  ['diagnosticsBundle', (a) => a.health.diagnosticsBundle(), 'GET /v1/recorder/diagnostics-bundle'],
];

// prettier-ignore
const SETUP: Row[] = [
  ['status', (a) => setupApi.status(a.backend), 'GET /v1/system/setup-status'],
  ['pairingCode', (a) => setupApi.pairingCode(a.backend), 'POST /v1/setup/pairing-code'],
  ['finish', (a) => setupApi.finish(a.backend, 'st').catch(noop), 'POST /v1/setup/finish', { setup_token: 'st' }],
  ['localPassword', (a) => setupApi.localPassword(a.backend, 'pw').catch(noop), 'POST /v1/setup/local-password', { password: 'pw' }],
  ['announce', (a) => setupApi.announce(a.backend), 'GET /v1/setup/announce'],
  ['setAnnounce', (a) => setupApi.setAnnounce(a.backend, true), 'PUT /v1/setup/announce', { enabled: true }],
  ['providers', (a) => setupApi.providers(a.backend), 'GET /v1/auth/providers'],
  ['cloudCode', (a) => setupApi.cloudCode(a.backend, 'c', 'v', 'https://r/').catch(noop), 'POST /v1/auth/cloud-code', { code: 'c', code_verifier: 'v', redirect_uri: 'https://r/' }],
];

describe.each([
  ['createConsoleApi', CONSOLE, (a: Apis): object => a.api, ['caseExportUrl'], true],
  ['createMaintenanceApi', MAINTENANCE, (a: Apis): object => a.maintenance, ['setOwnPassword'], true],
  ['healthApi', HEALTH, (a: Apis): object => a.health, [], true],
  ['setupApi', SETUP, (): object => setupApi, [], false],
] as const)('%s', (_, rows, object, others, authorised) => {
  const cases = rows.map(([name, call, request, body]) => ({ name, call, request, body }));
  it.each(cases)('$name sends $request', async ({ call, request, body }) => {
    const a = apis();
    // What is sent is the point here; the empty answer may be one the method can't read.
    await Promise.resolve(call(a)).catch(noop);
    expect(a.rec.sent).toHaveLength(1);
    const [sent] = a.rec.sent;
    expect(`${sent.method} ${sent.path}`).toBe(request);
    if (body === UPLOAD) expect(sent.body).toBeInstanceOf(Blob);
    else expect(sent.body == null ? undefined : JSON.parse(sent.body as string)).toEqual(body);
    expect(header(sent, 'Authorization')).toBe(authorised ? 'Bearer tok' : undefined);
  });

  it('has a row for every method', () => {
    const covered = new Set([...rows.map(([name]) => name), ...others]);
    expect(Object.keys(object(apis())).sort()).toEqual([...covered].sort());
  });
});

describe('requests beyond one call', () => {
  it('setOwnPassword goes through a throwaway password, and stops at the first failure', async () => {
    const a = apis((r) => (r.path === '/v1/auth/me' ? json(200, { user: { id: 'u 1' } }) : json(200, {})));
    await a.maintenance.setOwnPassword('new pw');
    expect(a.rec.sent.map((r) => `${r.method} ${r.path}`)).toEqual([
      'GET /v1/auth/me',
      'POST /v1/users/u%201/password',
      'POST /v1/recorder/local-users/me/password',
    ]);
    const temporary = JSON.parse(a.rec.sent[1].body as string).new_password;
    expect(temporary).toMatch(/^[A-Za-z0-9x]{32}$/);
    expect(JSON.parse(a.rec.sent[2].body as string)).toEqual({ current_password: temporary, new_password: 'new pw' });

    const failing = apis((r) => (r.path === '/v1/auth/me' ? json(200, { user: { id: 'u' } }) : json(403, { error: 'no' })));
    await expect(failing.maintenance.setOwnPassword('x')).rejects.toMatchObject({ kind: 'server', status: 403 });
    expect(failing.rec.sent).toHaveLength(2);
  });

  it('caseExportUrl only builds the address', () => {
    const a = apis();
    expect(a.api.caseExportUrl('k 1', 'x/y')).toBe('/v1/cases/k%201/exports/x%2Fy/download');
    expect(a.rec.sent).toEqual([]);
  });

  it('uploads carry the file type; a restore without one is sent as a zip', async () => {
    const a = apis();
    await a.maintenance.restore(new File(['PK'], 'backup'));
    await a.api.uploadAIProfilePicture('p', new File(['jpg'], 'a.jpg', { type: 'image/jpeg' }));
    expect(a.rec.sent.map((r) => header(r, 'Content-Type'))).toEqual(['application/zip', 'image/jpeg']);
  });
});

const missing = () => json(404, { error: 'no such route' });
const notJson = () => new Response('<!doctype html>', { status: 200 });

describe('answers', () => {
  // prettier-ignore
  it.each([
    ['systemAlerts on a recorder without them', (a: Apis) => a.api.systemAlerts(), missing, { items: [], open_count: 0, unacknowledged_count: 0, available: false }],
    ['systemAlerts answered by a page', (a: Apis) => a.api.systemAlerts(), notJson, { items: [], open_count: 0, unacknowledged_count: 0, available: false }],
    ['systemAlerts', (a: Apis) => a.api.systemAlerts(), () => json(200, { items: [{ id: 'a' }], open_count: 1 }), { items: [{ id: 'a', attrs: {} }], open_count: 1, unacknowledged_count: 0, available: true }],
    ['streamAddresses missing', (a: Apis) => a.api.streamAddresses('c'), missing, null],
    ['streamAddresses', (a: Apis) => a.api.streamAddresses('c'), () => json(200, { rtsp: { main: 'u' } }), { rtsp: { main: 'u', other_hosts: [] } }],
    ['cameraUpkeep missing', (a: Apis) => a.api.cameraUpkeep('c'), missing, null],
    ['storageMoves missing', (a: Apis) => a.api.storageMoves(), missing, []],
    ['storageAssignments', (a: Apis) => a.api.storageAssignments(), () => json(200, { items: [{ camera_id: 'c' }] }), { default_volume_id: '', items: [{ camera_id: 'c', previous_volume_ids: [] }] }],
    ['storageAssignments missing', (a: Apis) => a.api.storageAssignments(), missing, null],
    ['backupStatus without a schema', (a: Apis) => a.api.backupStatus(), () => json(200, { schema_version: '1' }), null],
    ['backupStatus', (a: Apis) => a.api.backupStatus(), () => json(200, { schema_version: 2 }), { schema_version: 2 }],
    ['mqttStatus missing', (a: Apis) => a.api.mqttStatus(), missing, null],
    ['mqttStatus unreadable', (a: Apis) => a.api.mqttStatus(), () => json(200, ['connected']), null],
    ['testMqtt without a verdict', (a: Apis) => a.api.testMqtt(), () => json(200, { error: 'refused' }), { ok: false, error: 'refused' }],
    ['extensions', (a: Apis) => a.api.extensions(), () => json(200, { items: [{ id: 'x' }, { id: 'y', status: { detail: 'd' } }] }), [
      { id: 'x', settings: {}, requirements: [], status: { state: 'off' } },
      { id: 'y', settings: {}, requirements: [], status: { state: 'off', detail: 'd' } },
    ]],
    ['models', (a: Apis) => a.api.models(), () => json(200, { items: [{ id: 'm', used_by: null }] }), [{ id: 'm', used_by: [] }]],
    ['aiVoice when empty', (a: Apis) => a.api.aiVoice(), () => new Response(''), {}],
    ['prefs when empty', (a: Apis) => a.api.prefs(), () => new Response(''), {}],
    ['cameras without items', (a: Apis) => a.api.cameras(), () => json(200, {}), []],
    ['settings', (a: Apis) => a.api.settings(), () => json(200, { settings: { a: 'true' } }), { a: 'true' }],
    ['settings, flat', (a: Apis) => a.api.settings(), () => json(200, { a: 'true' }), { a: 'true' }],
    ['clips', (a: Apis) => a.api.clips(), () => json(200, { total: 0 }), { items: [] }],
    ['footageSearch', (a: Apis) => a.api.footageSearch({}), () => json(200, { items: [{ segment_id: 'm' }], next_cursor: '' }), { items: [{ segment_id: 'm', objects: [], events: [], moments: [] }] }],
    ['digest', (a: Apis) => a.api.digest(), () => json(200, { enabled: true, last_day: null }), { destinations: [], last_day: '', last_result: '', next_run_at: null }],
    ['testVolume', (a: Apis) => a.api.testVolume('/x', false), () => json(200, { ok: true }), { ok: true, refusals: [], warnings: [] }],
    ['cameraZones', (a: Apis) => a.api.cameraZones('c'), () => json(200, { zones: null }), { zones: [] }],
    ['deleteAIProfile', (a: Apis) => a.api.deleteAIProfile('p'), () => new Response(''), { deleted_instructions: [] }],
    ['notificationTargets', (a: Apis) => a.api.notificationTargets(), () => json(200, { items: [{ id: 't', rules: {} }, { id: 'u' }] }), [{ id: 't', rules: { event_types: [], camera_ids: [], quiet_hours: null } }, { id: 'u' }]],
    ['aiMemory', (a: Apis) => a.api.aiMemory(), () => json(200, { people: [{ id: 'p', trust: 'guess' }], instructions: [{ id: 'i' }] }), {
      notes: [],
      people: [{ kind: 'person', id: 'p', trust: 'guess', pictures: [], faces: 0, seen_count: 0, seen_days: 0 }],
      vehicles: [],
      instructions: [{ id: 'i', profile_ids: [], camera_ids: [] }],
      face: { state: 'not_installed' },
    }],
    ['dismissAIQuestion', (a: Apis) => a.api.dismissAIQuestion('q'), () => json(200, { id: 'q', about: {} }), { id: 'q', about: { picture_ids: [] }, choices: [] }],
    ['aiConversation', (a: Apis) => a.api.aiConversation('v'), () => json(200, { id: 'v', items: [{ approval: { id: 'x' } }, { kind: 'message' }] }), { id: 'v', items: [{ approval: { id: 'x', model: { also: [], effects: [] } } }, { kind: 'message' }] }],
    ['incidents', (a: Apis) => a.api.incidents(), () => json(200, { next_before: 'b' }), { items: [], next_before: 'b' }],
    ['getConversation', (a: Apis) => a.api.getConversation('c'), () => json(200, {
      available: true, active: true, reason: '  ', event_id: 'e',
      conversation: { state: 'active', started_at: '2024-05-01T12:00:00Z', model: ' m ', lines: [
        { by: 'visitor', text: 'hi', at: '2024-05-01T12:00:01Z' },
        { by: 'stranger', text: 'x', at: '2024-05-01T12:00:02Z' },
        { by: 'assistant', text: 'hello', at: 'later' },
      ] },
    }), {
      available: true, reason: null, active: true, event_id: 'e',
      conversation: { state: 'active', started_by: 'operator', started_at_ms: T, ended_at_ms: null, ended: null, model: 'm',
        lines: [{ at_ms: T + 1000, by: 'visitor', text: 'hi' }] },
    }],
    ['getConversation without a valid one', (a: Apis) => a.api.getConversation('c'), () => json(200, { available: true, active: true, conversation: { state: 'active' } }), {
      available: true, reason: null, active: false, event_id: null, conversation: null,
    }],
    ['setupApi.finish not finished yet', (a: Apis) => setupApi.finish(a.backend, 's'), () => new Response('', { status: 202 }), null],
    ['setupApi.finish', (a: Apis) => setupApi.finish(a.backend, 's'), () => json(200, { token: 't', expires_at: '2030-01-01T00:00:00Z', user: { username: 'o', role: 'owner' } }), { token: 't', expires_at_ms: Date.UTC(2030, 0, 1), username: 'o', is_admin: true, must_change_password: false }],
    ['setupApi.providers when null', (a: Apis) => setupApi.providers(a.backend), () => new Response(''), {}],
    ['setupApi.announce', (a: Apis) => setupApi.announce(a.backend), () => json(200, { enabled: true }), true],
  ])('%s', async (_, call, answer, expected) => {
    // Every member a record declares is filled in; these rows check the ones that matter to each call.
    const got = await call(apis(answer));
    if (expected === null || typeof expected !== 'object') expect(got).toEqual(expected);
    else expect(got).toMatchObject(expected);
  });

  it.each([
    ['a missing feature without an absent value', (a: Apis) => a.api.users(), missing, { kind: 'server', status: 404, message: 'no such route' }],
    ['a refused absent call', (a: Apis) => a.api.systemAlerts(), () => json(500, {}), { kind: 'server', status: 500, message: 'request failed (500)' }],
    ['setupApi.finish without a token', (a: Apis) => setupApi.finish(a.backend, 's'), () => json(200, { ok: true }), { kind: 'malformed', message: 'expected a session' }],
  ])('passes on %s', async (_, call, answer, expected) => {
    await expect(call(apis(answer))).rejects.toEqual(expected);
  });

  it('aiChat shapes the approval of each streamed value', async () => {
    const seen: unknown[] = [];
    const a = apis(() => new Response('data: {"text":"a"}\n\ndata: {"approval":{"id":"x"}}\n\n'));
    await a.api.aiChat({ message: 'm' }, (v) => seen.push(v));
    expect(seen).toEqual([{ text: 'a' }, { approval: { id: 'x', model: { also: [], effects: [] } } }]);
  });

  it('snapshot can be cancelled through its signal, and yields to live video and data', async () => {
    const stop = new AbortController();
    const a = apis((r) => {
      expect(r.signal).toBe(stop.signal);
      expect(r.priority).toBe('low');
      return new Response('jpg', { headers: { 'content-type': 'image/jpeg' } });
    });
    const picture = await a.api.snapshot('c', null, null, { signal: stop.signal });
    expect(picture.type).toBe('image/jpeg');
  });
});
