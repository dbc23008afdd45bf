// Keeps a screen that fails while rendering inside its own box: the shell
// around it keeps working, and choosing another section starts afresh.
import type { ComponentChildren } from 'preact';
import { Button, EmptyState, FailureBoundary, failureText } from '../kit';

interface Props {
  children?: ComponentChildren;
  /** Reloads the page; the browser's reload unless a test supplies another. */
  reload?: () => void;
}

export function ScreenErrorBoundary({ children, reload = () => location.reload() }: Props) {
  return (
    <FailureBoundary
      failure={(error) => (
        <EmptyState
          title="This screen stopped working"
          action={
            <Button onClick={reload} variant="primary">
              Reload
            </Button>
          }
        >
          <p>Choose another section, or load the page again.</p>
          <code class="screen-error">{failureText(error)}</code>
        </EmptyState>
      )}
    >
      {children}
    </FailureBoundary>
  );
}
