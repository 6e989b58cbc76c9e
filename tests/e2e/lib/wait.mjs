// Waiting on the program: the check is asked again every half second until it gives a value.
import assert from "node:assert/strict";
import { setTimeout as sleep } from "node:timers/promises";

// The limit is a safety net for a busy machine, far above the time the program takes: a slow run
// waits longer and only a fault fails.
export const SAFETY_NET_MS = 120000;

// The first truthy value the check gives; a check that throws counts as not yet. Fails the test when
// none comes within the time, with the check's last error. The last check is asked at the limit or
// after it, so a check that a busy machine makes slow cannot fail a state that came in time.
export async function waitFor(check, what, timeoutMs = SAFETY_NET_MS) {
  const end = Date.now() + timeoutMs;
  let lastError;
  for (;;) {
    const asked = Date.now();
    const value = await check().catch((error) => {
      lastError = error;
      return null;
    });
    if (value) return value;
    if (asked >= end) break;
    await sleep(Math.min(500, Math.max(0, end - Date.now())));
  }
  assert.fail(`no ${what} within ${timeoutMs} ms${lastError ? ` (last: ${lastError.message ?? lastError})` : ""}`);
}
