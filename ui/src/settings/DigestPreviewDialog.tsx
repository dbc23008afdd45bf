// What yesterday's summary would say, as the destinations get it.
import { Badge, Button, ErrorNotice, Modal, Notice, Spinner } from '../kit';
import { checkedAddress } from '../core/address';
import { useLoader } from '../core/loaders';
import { useConsoleAccess } from '../core/state';
import { shortTime } from '../core/time';
import { dayText } from './digest';

export function DigestPreviewDialog({ assistant, onClose }: { assistant: boolean; onClose: () => void }) {
  const { api } = useConsoleAccess();
  const load = useLoader(() => api.digestPreview(), [api]);
  const preview = load.data;
  const link = checkedAddress(preview?.link);
  const cameras = preview?.cameras.filter((c) => c.events > 0 || c.went_offline) ?? [];
  return (
    <Modal
      title="Preview of yesterday’s summary"
      size="wide"
      description={
        assistant
          ? 'Preview of the plain summary. With the assistant writing it, the headline and text are worded by the model; the numbers and pictures stay the same.'
          : 'Preview of the plain summary, as the destinations get it.'
      }
      onClose={onClose}
      footer={<Button onClick={onClose}>Close</Button>}
    >
      {!preview ? (
        load.error != null ? <ErrorNotice error={load.error} onRetry={load.reload} /> : <Spinner />
      ) : (
        <div class="digest-preview">
          <p class="field-hint">
            {preview.site ? `${preview.site}, ` : ''}
            {dayText(preview.day)}
          </p>
          <h2>{preview.headline}</h2>
          <p>{preview.summary}</p>
          {preview.totals?.events === 0 && <Notice>Nothing happened that day, so no summary would be sent at the usual time.</Notice>}
          {cameras.length > 0 && (
            <div class="table-scroll">
              <table class="table settings-table">
                <thead>
                  <tr>
                    <th>Camera</th>
                    <th>Events</th>
                    <th>Alerts</th>
                    <th>Went offline</th>
                  </tr>
                </thead>
                <tbody>
                  {cameras.map((c) => (
                    <tr key={c.camera_id}>
                      <td>{c.name}</td>
                      <td>{c.events}</td>
                      <td>{c.alerts}</td>
                      <td>{c.went_offline ? 'Yes' : 'No'}</td>
                    </tr>
                  ))}
                </tbody>
              </table>
            </div>
          )}
          {preview.top.length > 0 && (
            <>
              <h3>Worth a look</h3>
              <ul class="digest-top">
                {preview.top.map((t) => {
                  const at = Date.parse(t.at);
                  const picture = checkedAddress(t.picture_url);
                  return (
                    <li key={t.event_id}>
                      {picture ? <img src={picture} alt="" loading="lazy" /> : <span class="digest-blank" />}
                      <div>
                        <strong>{t.title}</strong>
                        <span class="field-hint">
                          {t.camera_name}
                          {Number.isNaN(at) ? '' : `, ${shortTime(at)}`}
                        </span>
                        {t.score != null && <Badge>Score {t.score}</Badge>}
                      </div>
                    </li>
                  );
                })}
              </ul>
              {preview.top.some((t) => t.picture && !t.picture_url) && <p class="field-hint">Some pictures could not be shown here.</p>}
            </>
          )}
          {link ? (
            <p>
              The summary ends with a link to the alerts:{' '}
              <a class="link" href={link} target="_blank" rel="noopener noreferrer">
                {link}
              </a>
            </p>
          ) : (
            <Notice tone="warn">
              The recorder does not know the address it is reached at, so the summary has no link to the alerts. Set
              “Address of this recorder” under Settings, General.
            </Notice>
          )}
        </div>
      )}
    </Modal>
  );
}
