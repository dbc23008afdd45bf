// Asking the recorder for a time-lapse and following it while it is made.
// Each request the user starts (make, check again, cancel) takes a new
// token, and closing the dialog drops them all, so an answer of an attempt
// the user has left does nothing.
import { useEffect, useRef, useState } from 'preact/hooks';
import type { Clip, ConsoleApi } from '../../core/api';
import type { Body } from '../../core/api/request';
import { errorMessage, errorStatus } from '../../core/errors';
import { useLatestToken, type Current } from '../../core/latest';
import { clipOutcome, makeFailure, POLL_MS, type Phase } from './timelapseRules';

// The recorder answers 409 to cancelling a time-lapse it has just finished: nothing to tell.
const ALREADY_DONE = 409;

export interface TimelapseJob {
  phase: Phase;
  clip: Clip | null;
  error: string | null;
  cancelling: boolean;
  make: (cameraId: string, body: Body) => Promise<void>;
  checkAgain: () => void;
  cancel: () => Promise<void>;
  /** Shows a newer copy of the clip (after keeping it), holding on to the download address it had. */
  replaceClip: (clip: Clip) => void;
}

export function useTimelapseJob(api: Pick<ConsoleApi, 'createTimelapse' | 'clip' | 'cancelClip'>): TimelapseJob {
  const [phase, setPhase] = useState<Phase>('idle');
  const [clip, setClip] = useState<Clip | null>(null);
  const [error, setError] = useState<string | null>(null);
  const [cancelling, setCancelling] = useState(false);
  const attempts = useLatestToken();
  const timer = useRef<ReturnType<typeof setTimeout> | undefined>(undefined);

  const begin = (): Current => {
    clearTimeout(timer.current);
    return attempts.take();
  };
  useEffect(() => () => clearTimeout(timer.current), []);

  const settle = (answer: Clip, mine: Current) => {
    setClip(answer);
    const outcome = clipOutcome(answer);
    setPhase(outcome.phase);
    setError(outcome.error);
    if (outcome.phase === 'working') follow(answer.id, mine);
  };
  const ask = async (id: string, mine: Current) => {
    try {
      const answer = await api.clip(id);
      if (mine()) settle(answer, mine);
    } catch (failure) {
      if (!mine()) return;
      setPhase('lost');
      setError(errorMessage(failure));
    }
  };
  const follow = (id: string, mine: Current) => {
    clearTimeout(timer.current);
    timer.current = setTimeout(() => void ask(id, mine), POLL_MS);
  };

  const make = async (cameraId: string, body: Body) => {
    const mine = begin();
    setPhase('starting');
    setError(null);
    setClip(null);
    try {
      const answer = await api.createTimelapse(cameraId, body);
      if (mine()) settle(answer, mine);
    } catch (failure) {
      if (!mine()) return;
      const outcome = makeFailure(failure);
      setPhase(outcome.phase);
      setError(outcome.error);
    }
  };

  const checkAgain = () => {
    if (!clip) return;
    const mine = begin();
    setPhase('working');
    setError(null);
    void ask(clip.id, mine);
  };

  const cancel = async () => {
    if (!clip) return;
    const { id } = clip;
    const mine = begin();
    setCancelling(true);
    try {
      const answer = await api.cancelClip(id);
      if (mine()) settle(answer, mine);
    } catch (failure) {
      if (!mine()) return;
      if (errorStatus(failure) !== ALREADY_DONE) setError(errorMessage(failure));
      follow(id, mine);
    } finally {
      if (mine()) setCancelling(false);
    }
  };

  const replaceClip = (answer: Clip) => setClip((shown) => ({ ...answer, download_url: answer.download_url ?? shown?.download_url }));

  return { phase, clip, error, cancelling, make, checkAgain, cancel, replaceClip };
}
