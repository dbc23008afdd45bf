// A real WebRTC answer for the live video tests: a send-only H.264 track fed
// with RTP by ffmpeg copying a baseline recording (no B-frames, which
// browsers decode badly over WebRTC). Loopback only: the peer connection has
// no ICE servers and offers 127.0.0.1.
import { spawn } from 'node:child_process';
import { createSocket } from 'node:dgram';
import { MediaStreamTrack, RTCPeerConnection, useH264, useOPUS } from 'werift';

export interface RtcAnswer {
  sdp: string;
  close: () => void;
}

export async function answerOffer(offer: string, recording: string): Promise<RtcAnswer> {
  const track = new MediaStreamTrack({ kind: 'video' });
  const socket = createSocket('udp4');
  socket.on('message', (packet) => track.writeRtp(packet));
  await new Promise<void>((bound) => socket.bind(0, '127.0.0.1', bound));
  const pc = new RTCPeerConnection({
    iceServers: [],
    iceUseIpv6: false,
    iceAdditionalHostAddresses: ['127.0.0.1'],
    // Every m-line of the browser's offer needs a codec here, the audio one too.
    codecs: { audio: [useOPUS()], video: [useH264()] },
  });
  let ffmpeg: ReturnType<typeof spawn> | null = null;
  const close = () => {
    ffmpeg?.kill('SIGKILL');
    ffmpeg = null;
    try {
      socket.close();
    } catch {
      // already closed
    }
    void pc.close();
  };
  try {
    pc.addTransceiver(track, { direction: 'sendonly' });
    await pc.setRemoteDescription({ type: 'offer', sdp: offer });
    await pc.setLocalDescription(await pc.createAnswer());
    const sdp = pc.localDescription?.sdp;
    if (!sdp) throw new Error('no local description');
    const { port } = socket.address();
    ffmpeg = spawn(
      'ffmpeg',
      ['-v', 'error', '-nostdin', '-re', '-stream_loop', '-1', '-i', recording, '-an', '-c:v', 'copy',
        '-bsf:v', 'h264_mp4toannexb', '-payload_type', '96', '-f', 'rtp', `rtp://127.0.0.1:${port}?pkt_size=1200`],
      { stdio: 'ignore' },
    );
    return { sdp, close };
  } catch (error) {
    close();
    throw error;
  }
}
