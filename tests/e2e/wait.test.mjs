// The harness's wait, on its own: a look that a busy machine makes slower than the whole limit still
// sees a state that came before the limit, and a state that never comes fails once the limit is over.
import assert from "node:assert/strict";
import { test } from "node:test";
import { setTimeout as sleep } from "node:timers/promises";
import { waitFor } from "./lib/wait.mjs";

test("a slow look sees a state that came within the limit", async () => {
  const came = Date.now() + 150;
  // Each look takes longer than the limit and reports the state as it was when the look began.
  const slowLook = async () => {
    const asked = Date.now();
    await sleep(400);
    return asked >= came;
  };
  assert.equal(await waitFor(slowLook, "the state", 300), true);
});

test("a state that never comes fails after the limit, with the check's last error", async () => {
  const begun = Date.now();
  await assert.rejects(
    waitFor(
      async () => {
        throw new Error("not there");
      },
      "the state",
      300,
    ),
    /no the state within 300 ms \(last: not there\)/,
  );
  assert.ok(Date.now() - begun >= 300, "it gave up before the limit");
});
