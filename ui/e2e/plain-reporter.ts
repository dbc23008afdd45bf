// Ends a browser run with one plain line that any log reader can count.
import type { FullResult, Reporter, TestCase, TestResult } from '@playwright/test/reporter';

export default class PlainReporter implements Reporter {
  private passed = 0;
  private failed = 0;
  private skipped = 0;

  onTestEnd(test: TestCase, _result: TestResult) {
    const outcome = test.outcome();
    if (outcome === 'expected' || outcome === 'flaky') this.passed += 1;
    else if (outcome === 'skipped') this.skipped += 1;
    else this.failed += 1;
  }

  onEnd(result: FullResult) {
    if (result.status !== 'passed' && this.failed === 0 && this.passed === 0) this.failed = 1;
    console.log(`e2e: ${this.passed} passed, ${this.failed} failed, ${this.skipped} skipped`);
  }
}
