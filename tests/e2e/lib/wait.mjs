// Waiting on the program: the check is asked again every half second until it gives a value.
import assert from "node:assert/strict";
import { setTimeout as sleep } from "node:timers/promises";

// The limit is a safety net for a busy machine, far above the time the program takes: a slow run
// waits longer and only a fault fails.
export const SAFETY_NET_MS = 120000;

// The first truthy value the check gives; a check that throws counts as not yet. Fails the test when
// none comes within the time, with the check's last error.
export async function waitFor(check, what, timeoutMs = SAFETY_NET_MS) {
  const end = Date.now() + timeoutMs;
  let lastError;
  while (Date.now() < end) {
    const value = await check().catch((error) => {
      lastError = error;
      return null;
    });
    if (value) return value;
    await sleep(500);
  }
  assert.fail(`no ${what} within ${timeoutMs} ms${lastError ? ` (last: ${lastError.message ?? lastError})` : ""}`);
}
