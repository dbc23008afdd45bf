// Keeps a screen that fails while rendering from taking the console down:
// the shell around it goes on working. The shell gives it a new identity for
// every section, so choosing another section clears the failure.
import { Component, type ComponentChildren } from 'preact';
import { Button, EmptyState } from '../kit';

interface Props {
  children?: ComponentChildren;
  /** Reloads the page; the browser's reload unless a test supplies another. */
  reload?: () => void;
}

function describeFailure(error: unknown): string {
  return error instanceof Error ? error.message : String(error);
}

export class ScreenErrorBoundary extends Component<Props, { error: unknown; failed: boolean }> {
  state = { error: null as unknown, failed: false };

  static getDerivedStateFromError(error: unknown) {
    return { error, failed: true };
  }

  componentDidCatch(error: unknown) {
    console.error(error);
  }

  render() {
    if (!this.state.failed) return this.props.children;
    const reload = this.props.reload ?? (() => location.reload());
    return (
      <EmptyState title="This screen stopped working" action={<Button onClick={reload}>Reload</Button>}>
        <p>Choose another section, or load the page again.</p>
        <code class="screen-failure">{describeFailure(this.state.error)}</code>
      </EmptyState>
    );
  }
}
