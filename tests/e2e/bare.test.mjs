// On a bare PC, without PresentMon, the hardware monitor, the NVIDIA library or the counters, the
// program still runs, follows the game and says what is missing.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";
import { TestPc } from "./lib/test_pc.mjs";
import { waitFor } from "./lib/wait.mjs";

const pc = new TestPc("bare", 5);
let program;
let serving;

before(async () => {
  await pc.up();
  await pc.removeDriverStandIns();
  // The hardware monitor's port is one for every PC; another test's monitor may be listening on it.
  pc.writeConfig({ lhm_url: `http://127.0.0.1:${pc.firstPort + 9}/data.json` });
  ({ program, serving } = await pc.startServing());
});

after(() => pc.down());

test("the game is followed and what is missing is said", async () => {
  pc.startStandInGame();
  const live = await waitFor(async () => {
    const snapshot = await (await pc.fetch(serving.port, "/api/metrics?tab=live")).json();
    return snapshot.game?.running && typeof snapshot.fps?.capture === "string" && snapshot;
  }, "the game followed with its capture status");
  assert.equal(live.fps.active, false);
  assert.match(live.fps.capture, /PresentMon/);
  assert.equal(typeof live.sensor_hint, "string", "the sensors say what is missing");
  assert.equal(live.gpu.available, false);
});

test("it still exits with code 0", async () => {
  await pc.quit(serving.port);
  assert.equal(await pc.exited(program), 0);
});
