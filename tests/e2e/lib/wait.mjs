// Waiting on the program: the check is asked again every half second until it gives a value.
import assert from "node:assert/strict";
import { setTimeout as sleep } from "node:timers/promises";

// The first truthy value the check gives; a check that throws counts as not yet. Fails the test when
// none comes within the time.
export async function waitFor(check, what, timeoutMs = 60000) {
  const end = Date.now() + timeoutMs;
  while (Date.now() < end) {
    const value = await check().catch(() => null);
    if (value) return value;
    await sleep(500);
  }
  assert.fail(`no ${what} within ${timeoutMs} ms`);
}
