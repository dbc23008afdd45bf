// The list of keyboard shortcuts.
import { Fragment } from 'preact';
import { Modal } from '../kit';
import { SHORTCUTS } from './sections';

export function ShortcutsDialog({ onClose }: { onClose: () => void }) {
  return (
    <Modal title="Keyboard shortcuts" size="wide" onClose={onClose}>
      <div class="shortcuts">
        {SHORTCUTS.map((part) => (
          <section key={part.title} class="shortcuts-part">
            <h2>{part.title}</h2>
            <dl>
              {part.rows.map(([keys, description], i) => (
                <Fragment key={i}>
                  <dt>{description}</dt>
                  <dd>
                    {keys.map((k) => (
                      <kbd key={k}>{k}</kbd>
                    ))}
                  </dd>
                </Fragment>
              ))}
            </dl>
          </section>
        ))}
      </div>
    </Modal>
  );
}
