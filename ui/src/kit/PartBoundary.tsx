// Keeps what fails while rendering inside a frame of its own. `FailureBoundary`
// shows whatever its caller draws for a failure; `PartBoundary` is the one a
// card or panel uses: "This part could not be shown" with the error and "Try
// again", while the rest of the screen and the section list stay.
import { Component, type ComponentChildren } from 'preact';

interface FailureProps {
  children?: ComponentChildren;
  /** What stands in the failed part's place; `retry` draws the part afresh. */
  failure: (error: unknown, retry: () => void) => ComponentChildren;
}

interface State {
  error: unknown;
  failed: boolean;
}

export const failureText = (error: unknown) => (error instanceof Error ? error.message : String(error));

export class FailureBoundary extends Component<FailureProps, State> {
  state: State = { error: null, failed: false };

  static getDerivedStateFromError(error: unknown): State {
    return { error, failed: true };
  }

  componentDidCatch(error: unknown): void {
    console.error(error);
  }

  render() {
    if (!this.state.failed) return this.props.children;
    return this.props.failure(this.state.error, () => this.setState({ error: null, failed: false }));
  }
}

export function PartBoundary({ children }: { children?: ComponentChildren }) {
  return (
    <FailureBoundary
      failure={(error, retry) => (
        <div class="part-failed" role="alert">
          <p>This part could not be shown</p>
          <code class="part-failed-error">{failureText(error)}</code>
          <RetryLink onRetry={retry} />
        </div>
      )}
    >
      {children}
    </FailureBoundary>
  );
}

/** The "Try again" link of a failure shown in place. */
export function RetryLink({ onRetry }: { onRetry: () => void }) {
  return (
    <button type="button" class="link" onClick={onRetry}>
      Try again
    </button>
  );
}
