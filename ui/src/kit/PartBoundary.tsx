// Keeps a card or panel that fails while rendering inside its own frame:
// the rest of the screen and the section list stay, and "Try again" draws
// the part afresh.
import { Component, type ComponentChildren } from 'preact';

interface Props {
  children?: ComponentChildren;
}

interface State {
  error: unknown;
  failed: boolean;
}

const errorText = (error: unknown) => (error instanceof Error ? error.message : String(error));

export class PartBoundary extends Component<Props, State> {
  state: State = { error: null, failed: false };

  static getDerivedStateFromError(error: unknown): State {
    return { error, failed: true };
  }

  componentDidCatch(error: unknown): void {
    console.error(error);
  }

  render() {
    if (!this.state.failed) return this.props.children;
    return (
      <div class="part-failed" role="alert">
        <p>This part could not be shown</p>
        <code class="part-failed-error">{errorText(this.state.error)}</code>
        <button type="button" class="link" onClick={() => this.setState({ error: null, failed: false })}>
          Try again
        </button>
      </div>
    );
  }
}
