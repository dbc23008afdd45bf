#!/usr/bin/env bash
# Sets up what is missing, builds, and runs every test: native (ctest), the
# native unit tests again under AddressSanitizer and UndefinedBehaviorSanitizer,
# each fuzzer briefly, console unit tests (Vitest) and browser tests
# (Playwright in Chromium).
# Ends with one line: "N passed, N failed".
set -uo pipefail
cd "$(dirname "$0")"
scripts/setup.sh || { echo "0 passed, 1 failed"; exit 1; }

log=$(mktemp -d)
trap 'rm -rf "$log"' EXIT

echo "== native tests"
(cd build && timeout 2400 ctest --output-on-failure --timeout 900 -j "$(nproc)") 2>&1 | tee "$log/native"
echo "== native unit tests under AddressSanitizer and UndefinedBehaviorSanitizer"
scripts/sanitized-tests.sh 2>&1 | tee "$log/sanitized"
echo "== fuzzers: each replays its corpus, then tries 20,000 inputs from a fixed seed"
FUZZ_RUNS=20000 fuzz/run.sh 60 2>&1 | tee "$log/fuzz"
echo "== console unit tests"
typecheck_failed=0
npm run typecheck --workspace ui --silent 2>&1 | tee "$log/typecheck" || typecheck_failed=1
npm run test --workspace ui --silent 2>&1 | tee "$log/unit"
echo "== browser tests"
# Live tiles start WebRTC, whose candidate gathering must stay off the machine's own network: as root the browser
# tests run in a network namespace of their own with loopback only.
if unshare -n true 2>/dev/null; then
  (cd ui && unshare -n sh -c 'ip link set lo up && exec npx playwright test') 2>&1 | tee "$log/e2e"
else
  (cd ui && npx playwright test) 2>&1 | tee "$log/e2e"
fi

# "total failed" from ctest's summary line, "1 1" when there is none.
ctest_counts() {
  local line
  line=$(sed -nE 's/.*tests passed, ([0-9]+) tests? failed out of ([0-9]+).*/\2 \1/p' "$1" | tail -1)
  echo "${line:-1 1}"
}
read -r native_total native_failed < <(ctest_counts "$log/native")
read -r san_total san_failed < <(ctest_counts "$log/sanitized")
fuzz_passed=$(grep -cE '^[a-z0-9_]+: ok' "$log/fuzz")
fuzz_failed=$(grep -cE '^[a-z0-9_]+: FAILED' "$log/fuzz")
if ((fuzz_passed + fuzz_failed == 0)); then fuzz_failed=1; fi
read -r unit_passed unit_failed < <(sed -nE 's/^unit: ([0-9]+) passed, ([0-9]+) failed.*/\1 \2/p' "$log/unit" | tail -1) || true
read -r e2e_passed e2e_failed < <(sed -nE 's/^e2e: ([0-9]+) passed, ([0-9]+) failed.*/\1 \2/p' "$log/e2e" | tail -1) || true
: "${unit_passed:=0}" "${unit_failed:=1}" "${e2e_passed:=0}" "${e2e_failed:=1}"

passed=$((native_total - native_failed + san_total - san_failed + fuzz_passed + unit_passed + e2e_passed))
failed=$((native_failed + san_failed + fuzz_failed + unit_failed + e2e_failed + typecheck_failed))
echo
echo "$passed passed, $failed failed"
((failed == 0))
