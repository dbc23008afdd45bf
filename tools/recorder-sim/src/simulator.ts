// One simulated recorder: its state, its routes, the scripts that override
// them and the logs of what was asked, on both of its sides (the HTTPS
// origin and the local socket). A reset returns all of it to the fixtures.
import { AnswerChanges } from './answer_changes.js';
import { freshConsolePage, type ConsolePage } from './console.js';
import type { LocalRule } from './local_side.js';
import { RequestLog } from './request_log.js';
import { ROUTE_MODULES } from './routes/index.js';
import { Router } from './router.js';
import { Script } from './script.js';
import { Sessions } from './sessions.js';
import { freshState, type SimState, type StartOptions } from './state.js';

export class Simulator {
  readonly router = new Router();
  readonly script = new Script();
  readonly log = new RequestLog(true);
  readonly localScript = new Script<LocalRule>();
  // The manager's tests read this log as text; the plain form keeps each request's path there once.
  readonly localLog = new RequestLog(false);
  private readonly sessions = new Sessions();
  readonly answerChanges = new AnswerChanges();
  state: SimState;
  consolePage: ConsolePage = freshConsolePage();

  constructor(readonly options: StartOptions) {
    for (const register of ROUTE_MODULES) register(this.router);
    this.answerChanges.register(this.router);
    this.router.changeAnswer = (req, reply) => this.answerChanges.change(req, reply);
    this.state = freshState(options, this.sessions);
  }

  /** The fixtures again, with times from now; no sessions, scripts, logs or open streams; the page with its policy. */
  reset(): void {
    this.consolePage = freshConsolePage();
    this.router.reset();
    this.script.clear();
    this.log.clear();
    this.localScript.clear();
    this.localLog.clear();
    this.state = freshState(this.options, this.sessions);
  }
}
