// The live road on the test PC: the game starts and the live snapshot shows it with its frames, lows,
// limiter, latency, sensors, alerts and stutter causes; a PresentMon that dies is started again; the
// game's end and the program's exit leave no child behind.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";
import { setTimeout as sleep } from "node:timers/promises";
import { TestPc } from "./lib/test_pc.mjs";

const pc = new TestPc("live", 4);
let program;
let serving;

before(async () => {
  await pc.up();
  await pc.installTools();
  pc.env.VQ_PM_SCENARIO = "stutter";
  ({ program, serving } = await pc.startServing());
});

after(() => pc.down());

const metrics = async () => (await pc.fetch(serving.port, "/api/metrics?tab=live")).json();

async function waitFor(check, what, timeoutMs = 30000) {
  const end = Date.now() + timeoutMs;
  let last;
  while (Date.now() < end) {
    last = await check();
    if (last) return last;
    await sleep(500);
  }
  assert.fail(`no ${what} within ${timeoutMs} ms`);
}

let game;

test("the game shows in the live snapshot with its frames, sensors, alerts and stutter causes", async () => {
  game = pc.startStandInGame();
  const live = await waitFor(async () => {
    const snapshot = await metrics();
    return snapshot.game?.running && snapshot.fps?.active && snapshot.stutter_causes?.n > 0 ? snapshot : null;
  }, "game with frames and stutters", 60000);
  assert.equal(live.game.name, "cod25-cod.exe");
  assert.ok(live.fps.now > 50 && live.fps.now < 150, `fps ${live.fps.now}`);
  for (const key of ["low1", "bottleneck", "capture"]) assert.ok(key in live.fps, `fps.${key}`);
  assert.equal(live.fps.capture, "Capturando cuadros");
  assert.equal(live.gpu.available, true);
  assert.equal(typeof live.cpu.util, "number");
  assert.ok(live.alerts.length > 0 && live.alerts.every((a) => typeof a.text === "string"));
  assert.ok(live.stutter_causes.list.length > 0);
  assert.ok(live.events.some((e) => e.kind === "hitch"), "a stutter in the recent events");
  assert.deepEqual(live.need, { fps: true, cpu: true, temp: true, gpu: true, procs: true, net: true });
  assert.equal(pc.programsMatching(/PresentMon\.exe/i).length, 1, "one PresentMon measures the game");
});

test("a PresentMon that is killed is started again and the frames come back", async () => {
  const before = pc.programsMatching(/PresentMon\.exe/i);
  await waitFor(async () => (await metrics()).fps?.active, "frames");
  pc.killWindowsProgram("PresentMon.exe");
  await waitFor(async () => {
    const now = pc.programsMatching(/PresentMon\.exe/i);
    return now.length === 1 && (await metrics()).fps?.capture === "Capturando cuadros" && now;
  }, "a new PresentMon", 45000);
  assert.equal(before.length, 1);
});

test("the game's end is followed and its PresentMon ends with it", async () => {
  game.child.kill("SIGKILL");
  pc.killWindowsProgram("cod25-cod.exe");
  await waitFor(async () => (await metrics()).game?.running === false, "game end");
  await waitFor(async () => pc.programsMatching(/PresentMon\.exe/i).length === 0, "PresentMon's end", 30000);
});

test("quitting leaves no child of the program behind", async () => {
  await pc.quit(serving.port);
  assert.equal(await pc.exited(program), 0);
  await sleep(1500);
  assert.deepEqual(pc.programsMatching(/PresentMon|LibreHardwareMonitor|vqcontrol/i), []);
});
