// Short confirmations that go away by themselves.
import { createContext, type ComponentChildren } from 'preact';
import { useCallback, useContext, useEffect, useRef, useState } from 'preact/hooks';
import { errorMessage } from '../core/errors';

export type ToastKind = 'ok' | 'error';

export interface ToastAction {
  label: string;
  run: () => void;
}

export interface Toast {
  id: number;
  text: string;
  danger: boolean;
  action?: ToastAction;
}

export type ShowToast = (text: string, kind?: ToastKind, action?: ToastAction) => void;

// More than three at once is a wall of text; the oldest goes first.
const MAX_SHOWN = 3;
// Long enough to read the text; an error longer, a toast with an action long
// enough to reach for its button.
const OK_MS = 3200;
const ERROR_MS = 6000;
const ACTION_MS = 8000;

const ToastContext = createContext<ShowToast>(() => {});

export function ToastProvider({ children }: { children?: ComponentChildren }) {
  const [toasts, setToasts] = useState<Toast[]>([]);
  const nextId = useRef(1);
  const timers = useRef(new Map<number, ReturnType<typeof setTimeout>>());

  const remove = useCallback((id: number) => {
    clearTimeout(timers.current.get(id));
    timers.current.delete(id);
    setToasts((list) => list.filter((toast) => toast.id !== id));
  }, []);

  const show = useCallback<ShowToast>(
    (text, kind = 'ok', action) => {
      const toast: Toast = { id: nextId.current++, text, danger: kind === 'error', action };
      setToasts((list) => [...list.slice(-(MAX_SHOWN - 1)), toast]);
      const lifetime = action ? ACTION_MS : toast.danger ? ERROR_MS : OK_MS;
      timers.current.set(
        toast.id,
        setTimeout(() => remove(toast.id), lifetime),
      );
    },
    [remove],
  );

  useEffect(() => {
    const pending = timers.current;
    return () => pending.forEach((timer) => clearTimeout(timer));
  }, []);

  return (
    <ToastContext.Provider value={show}>
      {children}
      <div class="toasts" aria-live="polite">
        {toasts.map((toast) => (
          <div key={toast.id} class={toast.danger ? 'toast danger' : 'toast'}>
            <span class="toast-text">{toast.text}</span>
            {toast.action && (
              <button
                type="button"
                class="toast-action"
                onClick={() => {
                  remove(toast.id);
                  toast.action?.run();
                }}
              >
                {toast.action.label}
              </button>
            )}
          </div>
        ))}
      </div>
    </ToastContext.Provider>
  );
}

/** show(text, kind, action); does nothing outside a `ToastProvider`. */
export function useToast(): ShowToast {
  return useContext(ToastContext);
}

/** Shows a failure, worded for people, as an error toast. */
export function useErrorToast(): (error: unknown) => void {
  const show = useToast();
  return useCallback((error: unknown) => show(errorMessage(error), 'error'), [show]);
}
