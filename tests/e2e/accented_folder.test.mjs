// The program installed in a folder whose path has blanks and accents, as a Spanish player's may be
// ("Mis juegos\VQ Contról"): it serves its pages, starts PresentMon from its tools folder for the running
// game and reads its frames, saves a capture and its preferences in its data folder, and quits.
import assert from "node:assert/strict";
import { existsSync, readdirSync } from "node:fs";
import path from "node:path";
import { after, before, test } from "node:test";
import { setTimeout as sleep } from "node:timers/promises";
import { TestPc } from "./lib/test_pc.mjs";
import { waitFor } from "./lib/wait.mjs";

const pc = new TestPc("accented_folder", 31);
pc.folder = path.join(pc.home, "Mis juegos", "VQ Contról ñ");
pc.recordPath = path.join(pc.folder, "data", "instancia.json");
let program;
let serving;

const metrics = async () => (await pc.fetch(serving.port, "/api/metrics?tab=live")).json();

const post = (pathname, body) => pc.postJson(serving.port, pathname, body);

before(async () => {
  ({ program, serving } = await pc.upServing());
});

after(() => pc.down());

test("from a folder with blanks and accents the game's frames are read and a capture is saved", async () => {
  assert.equal((await pc.fetch(serving.port, "/")).status, 200);
  pc.startStandInGame();
  await waitFor(async () => (await metrics()).fps?.active, "frames from PresentMon");
  // The harness reads command lines byte by byte, so it looks for the part of the path without accents.
  const presentmon = pc.programsMatching(/PresentMon/);
  assert.ok(presentmon.some((line) => line.includes("Mis juegos")), `PresentMon from the tools folder: ${presentmon}`);

  const started = await post("/api/record/start", { name: "Partida en Tomás", duration: 0, delay: 0 });
  assert.equal(started.ok, true, started.msg);
  await sleep(1500);
  const stopped = await post("/api/record/stop");
  assert.equal(stopped.ok, true, stopped.msg);
  const saved = readdirSync(path.join(pc.folder, "data", "capturas"));
  assert.ok(saved.some((name) => name.endsWith(".json.gz")), saved.join(", "));
  const list = await (await pc.fetch(serving.port, "/api/captures")).json();
  assert.equal(list[0].name, "Partida en Tomás");

  const prefs = await post("/api/prefs", { rec_delay: 3 });
  assert.equal(typeof prefs.msg, "string");
  assert.ok(existsSync(path.join(pc.folder, "data", "ajustes.json")));
});

test("it quits with code 0 and removes its instance record", async () => {
  await pc.quit(serving.port);
  assert.equal(await pc.exited(program), 0);
  assert.equal(pc.instanceRecord(), null);
});
