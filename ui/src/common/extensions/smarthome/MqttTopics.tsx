// The topics the recorder publishes to, each ready to copy.
import { CopyBox, smartHomeDocsLink } from '../..';
import { checkedAddress } from '../../../core/address';
import type { MqttStatus } from '../../../core/api/extensions';
import { topicsNote } from './mqttRules';

export function MqttTopics({ status, pictures }: { status: MqttStatus; pictures: boolean }) {
  return (
    <details class="mqtt-topics">
      <summary>Topics</summary>
      <dl class="kv">
        {status.status_topic && (
          <div class="kv-row">
            <dt>The recorder</dt>
            <dd>
              <CopyBox text={status.status_topic} label="the recorder's status topic" wrap />
            </dd>
          </div>
        )}
        {status.cameras.map((camera, i) =>
          camera.topic ? (
            <div class="kv-row" key={camera.camera_id ?? i}>
              <dt>{camera.name}</dt>
              <dd>
                <CopyBox text={camera.topic} label={`the topic of ${camera.name ?? ''}`} wrap />
              </dd>
            </div>
          ) : null,
        )}
      </dl>
      <p>
        {topicsNote(pictures)}{' '}
        <a href={checkedAddress(smartHomeDocsLink('topic-reference'), null)} target="_blank" rel="noopener noreferrer">
          Topic reference
        </a>
      </p>
    </details>
  );
}
