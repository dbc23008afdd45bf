// A real WebRTC answer for the live video tests: a send-only H.264 track fed
// with RTP by ffmpeg copying a baseline recording (no B-frames, which
// browsers decode badly over WebRTC) and, for a camera with sound, an Opus
// track of a steady tone. Loopback only: the peer connection has no ICE
// servers and offers 127.0.0.1.
import type { ChildProcess } from 'node:child_process';
import { createSocket, type Socket } from 'node:dgram';
import { MediaStreamTrack, RTCPeerConnection, useH264, useOPUS } from 'werift';
import { spawnChild } from './children.js';

export interface RtcAnswer {
  sdp: string;
  /** True when the answer carries no sound (the camera has none, or the offer asked for none). */
  soundLeftOut: boolean;
  close: () => void;
}

/** A UDP socket on loopback whose RTP packets go to `track`. */
async function rtpInto(track: MediaStreamTrack): Promise<Socket> {
  const socket = createSocket('udp4');
  socket.on('message', (packet) => track.writeRtp(packet));
  await new Promise<void>((bound) => socket.bind(0, '127.0.0.1', bound));
  return socket;
}

export async function answerOffer(offer: string, recording: string, withSound: boolean): Promise<RtcAnswer> {
  const sound = withSound && /^m=audio /m.test(offer);
  const video = new MediaStreamTrack({ kind: 'video' });
  const audio = new MediaStreamTrack({ kind: 'audio' });
  const sockets = [await rtpInto(video), ...(sound ? [await rtpInto(audio)] : [])];
  const pc = new RTCPeerConnection({
    iceServers: [],
    iceUseIpv6: false,
    iceAdditionalHostAddresses: ['127.0.0.1'],
    // Every m-line of the browser's offer needs a codec here, the audio one too.
    codecs: { audio: [useOPUS()], video: [useH264()] },
  });
  let ffmpeg: ChildProcess | null = null;
  const close = () => {
    ffmpeg?.kill('SIGKILL');
    ffmpeg = null;
    for (const socket of sockets) {
      try {
        socket.close();
      } catch {
        // already closed
      }
    }
    void pc.close();
  };
  try {
    pc.addTransceiver(video, { direction: 'sendonly' });
    if (sound) pc.addTransceiver(audio, { direction: 'sendonly' });
    await pc.setRemoteDescription({ type: 'offer', sdp: offer });
    await pc.setLocalDescription(await pc.createAnswer());
    const sdp = pc.localDescription?.sdp;
    if (!sdp) throw new Error('no local description');
    const rtp = (socket: Socket) => `rtp://127.0.0.1:${socket.address().port}?pkt_size=1200`;
    const args = ['-v', 'error', '-nostdin', '-re', '-stream_loop', '-1', '-i', recording];
    if (sound) args.push('-re', '-f', 'lavfi', '-i', 'sine=frequency=440:sample_rate=48000');
    args.push('-map', '0:v', '-c:v', 'copy', '-bsf:v', 'h264_mp4toannexb', '-payload_type', '96', '-f', 'rtp', rtp(sockets[0]));
    if (sound) args.push('-map', '1:a', '-c:a', 'libopus', '-ac', '2', '-payload_type', '111', '-f', 'rtp', rtp(sockets[1]));
    ffmpeg = spawnChild('ffmpeg', args, { stdio: 'ignore' });
    return { sdp, soundLeftOut: !sound, close };
  } catch (error) {
    close();
    throw error;
  }
}
