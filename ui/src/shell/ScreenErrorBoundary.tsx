// Keeps a screen that fails while rendering inside its own box: the shell
// around it keeps working, and choosing another section starts afresh.
import { Component, type ComponentChildren } from 'preact';
import { Button, EmptyState } from '../kit';

interface Props {
  children?: ComponentChildren;
  /** Reloads the page; the browser's reload unless a test supplies another. */
  reload?: () => void;
}

interface State {
  error: unknown;
  failed: boolean;
}

function errorText(error: unknown): string {
  return error instanceof Error ? error.message : String(error);
}

export class ScreenErrorBoundary extends Component<Props, State> {
  state: State = { error: null, failed: false };

  static getDerivedStateFromError(error: unknown): State {
    return { error, failed: true };
  }

  componentDidCatch(error: unknown): void {
    console.error(error);
  }

  render() {
    if (!this.state.failed) return this.props.children;
    const reload = this.props.reload ?? (() => location.reload());
    return (
      <EmptyState
        title="This screen stopped working"
        action={
          <Button onClick={reload} variant="primary">
            Reload
          </Button>
        }
      >
        <p>Choose another section, or load the page again.</p>
        <code class="screen-error">{errorText(this.state.error)}</code>
      </EmptyState>
    );
  }
}
