// The harness checks itself on its probe (tests/pc/probe/probe.c), which has the program's edges: so a
// desktop check that fails on the program is known to work on the test PC.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";
import { TestPc, probeDir } from "./lib/test_pc.mjs";
import { checkHotkey, checkLayered, checkTray } from "./lib/desktop_checks.mjs";

const pc = new TestPc("harness", 9, { product: probeDir });
let program;
let serving;

before(async () => {
  await pc.up();
  ({ program, serving } = await pc.startServing([]));
});

after(() => pc.down());

test("the probe's tray icon is seen", () => checkTray(pc));

test("the probe's layered window is seen", () => checkLayered(pc, serving.record.pid));

test("the probe takes its hotkey in the game, and the PC survives it", async () => {
  await checkHotkey(pc, serving.record.pid);
  assert.equal((await pc.fetch(serving.port, "/")).status, 200);
  const counts = await (await pc.fetch(serving.port, "/api/probe")).json();
  assert.equal(counts.hotkeys, 1);
});

test("the probe exits with code 0 and removes its record", async () => {
  await pc.quit(serving.port);
  assert.equal(await pc.exited(program), 0);
  assert.equal(pc.instanceRecord(), null);
});
