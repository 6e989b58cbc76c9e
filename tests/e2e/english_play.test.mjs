// English during play: with the pages polling in English, a DLSS measurement of a whole match shows
// its progress window and its end notice, and the overlay over the game draws its rows, all in English
// (their screenshots are english_play-*.png); the replies around them hold no Spanish.
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import path from "node:path";
import { after, before, test } from "node:test";
import { setTimeout as sleep } from "node:timers/promises";
import { assertNoSpanish, englishApi, spanishIn } from "./lib/spanish.mjs";
import { TestPc } from "./lib/test_pc.mjs";
import { waitFor } from "./lib/wait.mjs";

const pc = new TestPc("english_play", 37);
let api;

before(async () => {
  await pc.up();
  await pc.installTools();
  const { serving } = await pc.startServing();
  api = englishApi(pc, serving.port);
});

after(() => pc.down());

// The first visible window of the program with this title, asked while an English page polls.
const shown = (title) => async () => {
  await api.get("/api/metrics?tab=live");
  return (await pc.windows()).find((w) => w.title === title && w.visible);
};

test("a DLSS measurement of a whole match, its windows and the overlay speak English", async () => {
  const found = new Set();
  const { items } = await api.get("/api/overlay");
  const shownItems = items.map((item) => item.id);
  spanishIn(await api.post("/api/overlay", { enabled: true, items: shownItems }), "/api/overlay", found);
  // With match analysis on, play counts as a match from the game's start.
  spanishIn(await api.post("/api/matches", { action: "enable", on: true }), "/api/matches", found);
  spanishIn(await api.post("/api/dlss/analizar"), "/api/dlss/analizar", found);

  const game = pc.startStandInGame();
  const progress = await waitFor(shown("VQ Control Analizando"), "the measurement's progress window");
  assert.ok(progress.layered);
  await waitFor(shown("VQ Control Overlay"), "the overlay over the game");
  await sleep(1500);
  await pc.screenshot("progress-and-overlay");
  spanishIn(await api.get("/api/metrics?tab=live"), "/api/metrics?tab=live", found);
  spanishIn(await api.get("/api/obs"), "/api/obs", found);

  // Ninety seconds of the game's frames make a whole measurement; the game's end closes it.
  const measured = Date.now();
  while (Date.now() - measured < 95000) {
    await api.get("/api/metrics?tab=live");
    await sleep(2000);
  }
  game.child.kill("SIGKILL");
  pc.killWindowsProgram("cod25-cod.exe");
  const notice = await waitFor(shown("VQ Control Avisos"), "the notices of the game's end");
  assert.ok(notice.layered);
  // The measurement closed: its result is saved and it is no longer armed.
  const saved = JSON.parse(readFileSync(path.join(pc.folder, "data", "dlss_analisis.json"), "utf8"));
  assert.deepEqual([saved.armed, typeof saved.last], [false, "string"]);
  // Game mode's notice comes first, the measurement's after it: each is looked at in turn.
  for (const step of [1, 2, 3]) {
    await pc.screenshot(`notice-${step}`, { x: 0, y: 0, width: 1280, height: 400 });
    await api.get("/api/metrics?tab=live");
    await sleep(5500);
  }
  spanishIn(await api.get("/api/metrics?tab=live"), "/api/metrics?tab=live after the match", found);
  assertNoSpanish(found, "the replies around the measurement");
});
