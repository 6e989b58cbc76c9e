// The frame capture beside a running game, as the player's window paces it: an armed DLSS measurement
// starts the capture by itself, with the window closed, the overlay off and match analysis off; a
// section other than En vivo polls the live snapshot every 15 s, and one capture runs across those
// polls and ends once the polls stop. Captures are counted in the PresentMon stand-in's log of calls.
// A game the measurement never follows is not armed for, and what was measured before stays.
import assert from "node:assert/strict";
import { existsSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import path from "node:path";
import { after, before, test } from "node:test";
import { setTimeout as sleep } from "node:timers/promises";
import { TestPc } from "./lib/test_pc.mjs";
import { waitFor } from "./lib/wait.mjs";

const pc = new TestPc("capture_pace", 35);
// How often Inicio, Optimizar, Analizador and Ayuda ask for the live snapshot (ui/frame/sections.ts).
const SECTION_PACE_MS = 15000;
let program;
let serving;

before(async () => {
  ({ program, serving } = await pc.upServing());
});

after(() => pc.down());

// The captures started so far: every PresentMon run that follows a process, not the ends of sessions.
function capturesStarted() {
  const calls = path.join(pc.folder, "tools", "presentmon_calls.log");
  if (!existsSync(calls)) return 0;
  return readFileSync(calls, "utf8")
    .split("\n")
    .filter((line) => /--process_(id|name) /.test(line)).length;
}

const presentMons = () => pc.programsMatching(/PresentMon\.exe/i);

const post = (pathname, body) => pc.postJson(serving.port, pathname, body);

const presentmonLog = () => {
  const log = path.join(pc.folder, "data", "presentmon.log");
  return existsSync(log) ? readFileSync(log, "utf8") : "";
};

const home = async () => (await pc.fetch(serving.port, "/api/metrics?tab=home")).json();

const endGame = async (game) => {
  game.child.kill("SIGKILL");
  pc.killWindowsProgram("cod25-cod.exe");
  await waitFor(async () => presentMons().length === 0, "PresentMon's end with the game's");
};

// The page has never polled: nothing but the armed measurement can start a capture.
test("an armed DLSS measurement measures the game with the window closed, the overlay and match analysis off", async () => {
  const overlay = await (await pc.fetch(serving.port, "/api/overlay")).json();
  assert.notEqual(overlay.cfg?.enabled, true, "the overlay is off on a fresh PC");
  const armed = await post("/api/dlss/analizar");
  assert.equal(armed.ok, true, armed.msg);

  const game = pc.startStandInGame();
  // The start also runs PresentMon to end sessions an earlier run may have left: the capture is the
  // run that follows the game.
  await waitFor(
    async () => capturesStarted() === 1 && presentMons().length === 1,
    "PresentMon started for the armed measurement",
  );
  // The measurement takes the game's frames and waits for a match on a game server.
  await waitFor(async () => presentmonLog().includes("dlss: esperando partida"), "the measurement waiting for a match");
  assert.equal(capturesStarted(), 1);
  await endGame(game);

  // The next test starts without a measurement armed.
  await pc.quit(serving.port);
  assert.equal(await pc.exited(program), 0);
  rmSync(path.join(pc.folder, "data", "dlss_analisis.json"), { force: true });
  ({ program, serving } = await pc.startServing());
});

test("a section that polls every 15 s keeps one capture beside the game, which ends when the polls stop", async () => {
  const before = capturesStarted();
  const game = pc.startStandInGame();
  await waitFor(
    async () => (await home()).game?.running && capturesStarted() === before + 1 && presentMons().length === 1,
    "the game and its capture",
  );
  const first = capturesStarted();
  // The page's own pace is the input here: six polls of Inicio, 15 s apart, over 90 s.
  for (let poll = 1; poll <= 6; ++poll) {
    await sleep(SECTION_PACE_MS);
    assert.equal((await home()).game?.running, true);
  }
  assert.equal(capturesStarted() - first, 0, "captures started in 90 s of 15 s polls");
  assert.equal(presentMons().length, 1, "one PresentMon beside the game");
  // Nobody looks any more and nothing needs frames: the capture ends.
  await waitFor(async () => presentMons().length === 0, "PresentMon's end once the polls stop");
  await endGame(game);
});

// Battlefield 6 is watched but never measured: asking for a measurement says so instead of promising the
// next match, and the preset measured before stays stored and shown.
test("asking for a DLSS measurement while Battlefield 6 runs is refused and keeps what was measured", async () => {
  await pc.quit(serving.port);
  assert.equal(await pc.exited(program), 0);
  const file = path.join(pc.folder, "data", "dlss_analisis.json");
  const measured = { cpu: 8, gpu: 4, ft: 8.2, frames: 12000, ts: 1798500000, assumed: false };
  writeFileSync(file, JSON.stringify({ v: 2, armed: false, meas: { K: measured }, last: "K" }));
  ({ program, serving } = await pc.startServing());

  const game = pc.startStandInGame("bf6.exe");
  await waitFor(async () => (await home()).game?.title === "Battlefield 6", "Battlefield 6 watched");
  const why = "Battlefield 6 no se mide: el preset de DLSS se mide solo en las partidas de Call of Duty / VQ.";
  assert.deepEqual(await post("/api/dlss/analizar"), { ok: false, msg: why });
  const held = await (await pc.fetch(serving.port, "/api/dlss/analizar")).json();
  assert.deepEqual(held, { state: "ready", armed: false, rec_s: 0, started: false, blocked: why });
  const english = await (await pc.fetch(serving.port, "/api/dlss/analizar", { headers: { "x-lang": "en" } })).json();
  assert.equal(english.blocked, "Battlefield 6 is not measured: the DLSS preset is measured only in Call of Duty / VQ matches.");
  const stored = JSON.parse(readFileSync(file, "utf8"));
  assert.equal(stored.last, "K");
  assert.equal(stored.meas.K.ft, 8.2);

  game.child.kill("SIGKILL");
  pc.killWindowsProgram("bf6.exe");
  await waitFor(async () => (await home()).game?.running === false, "Battlefield 6 closed");
  await waitFor(
    async () => (await (await pc.fetch(serving.port, "/api/dlss/analizar")).json()).blocked === null,
    "nothing stands in the way once it closed",
  );
});
