// A recording on the test PC, started by its route and by the recording hotkey pressed in the game:
// saved, listed, opened, renamed, exported as CSV and deleted; a capture saved by the hotkey shows in
// the list on screen by itself; and a recording still running at the quit is saved before the program
// ends cleanly.
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import path from "node:path";
import { after, before, test } from "node:test";
import { setTimeout as sleep } from "node:timers/promises";
import { launchChromium, TestPc, watchedPage } from "./lib/test_pc.mjs";
import { waitFor } from "./lib/wait.mjs";

const pc = new TestPc("captures", 3);
let program;
let serving;
let token;

before(async () => {
  await pc.up();
  ({ program, serving } = await pc.startServing());
  token = await pc.token(serving.port);
});

let browser;
after(async () => {
  await browser?.close();
  await pc.down();
});

const post = (pathname, body) => pc.postJson(serving.port, pathname, body, { token });

const captures = async () => (await pc.fetch(serving.port, "/api/captures")).json();
const metrics = async () => (await pc.fetch(serving.port, "/api/metrics")).json();

test("a recording started by its route is saved, listed, opened, renamed, exported and deleted", async () => {
  const started = await post("/api/record/start", { name: "  Ranked ", duration: 0, delay: 0 });
  assert.equal(started.ok, true, started.msg);
  assert.match(started.msg, /^Grabando…/);
  const again = await post("/api/record/start", {});
  assert.deepEqual(again, { ok: false, msg: "Ya hay una grabación en curso." });

  await sleep(1500);
  const stopped = await post("/api/record/stop");
  assert.equal(stopped.ok, true, stopped.msg);
  assert.match(stopped.msg, /^Captura guardada: Ranked/);
  const id = stopped.id;

  const list = await captures();
  assert.deepEqual(
    list.map((c) => c.id),
    [id],
  );

  const detail = await pc.fetch(serving.port, `/api/capture?id=${encodeURIComponent(id)}`);
  assert.equal(detail.status, 200);
  const opened = await detail.json();
  assert.equal(opened.name, "Ranked");
  const keys = Object.keys(opened);
  assert.equal(keys.indexOf("verdict"), keys.indexOf("deep") - 1, `verdict just before deep in ${keys}`);
  assert.equal(typeof opened.verdict.title, "string");
  assert.ok(["red", "yellow", "green"].includes(opened.verdict.level), opened.verdict.level);
  assert.ok(Array.isArray(opened.verdict.findings));

  assert.deepEqual(await post("/api/capture/rename", { id, name: "Final" }), { ok: true, msg: "Nombre actualizado." });
  assert.equal((await captures())[0].name, "Final");

  const csv = await pc.fetch(serving.port, `/api/capture.csv?id=${encodeURIComponent(id)}`);
  assert.equal(csv.status, 200);
  assert.equal(csv.headers.get("content-type"), "text/csv; charset=utf-8");
  assert.equal(csv.headers.get("content-disposition"), `attachment; filename="${id}.csv"`);
  assert.match(await csv.text(), /^frame,tiempo_s,frametime_ms,fps,gpu_busy_ms,cpu_busy_ms,input_lag_ms/);

  assert.deepEqual(await post("/api/capture/delete", { id }), { ok: true, msg: "Captura eliminada." });
  assert.deepEqual(await captures(), []);
  const gone = await pc.fetch(serving.port, `/api/capture?id=${encodeURIComponent(id)}`);
  assert.equal(gone.status, 404);
  assert.deepEqual(await gone.json(), { error: "no existe" });
});

// This PC's program has no PresentMon in its tools: a recording keeps the sensors alone, and its
// start says so.
test("a recording stopped in its countdown keeps nothing and says it was cancelled", async () => {
  const scheduled = await post("/api/record/start", { duration: 30, delay: 10 });
  assert.equal(
    scheduled.msg,
    "Grabación programada. (el juego no está abierto: solo se grabarán sensores, sin FPS.)",
  );
  await waitFor(async () => (await metrics()).rec?.waiting > 0, "the countdown");
  assert.deepEqual(await post("/api/record/stop"), { ok: true, msg: "Grabación cancelada: no se guardó nada." });
  assert.deepEqual(await captures(), []);
  assert.deepEqual(await post("/api/record/stop"), { ok: false, msg: "No hay grabación activa." });
});

const postEnglish = async (pathname, body = {}) => {
  const reply = await pc.fetch(serving.port, pathname, {
    method: "POST",
    headers: { "Content-Type": "application/json", "X-Token": token, "x-lang": "en" },
    body: JSON.stringify(body),
  });
  return reply.json();
};

test("an English page gets the recording's answers in English", async () => {
  assert.deepEqual(await postEnglish("/api/record/stop"), { ok: false, msg: "No recording in progress." });
  const scheduled = await postEnglish("/api/record/start", { delay: 10 });
  assert.equal(
    scheduled.msg,
    "Recording scheduled. (the game is not open: only the sensors will be recorded, without FPS.)",
  );
  assert.deepEqual(await postEnglish("/api/record/stop"), { ok: true, msg: "Recording cancelled: nothing was kept." });
});

test("the recording hotkey pressed in the game starts a recording and pressed again saves it", async () => {
  const changed = await post("/api/hotkey", { hotkey: "ctrl+alt+r" });
  assert.equal(changed.ok, true, changed.msg);
  assert.equal(changed.hotkey, "Ctrl+Alt+R");
  await post("/api/prefs", { rec_delay: 10 });

  // The capture list is on screen while the hotkey records in the background: the saved capture
  // shows in it without a click.
  browser = await launchChromium();
  const errors = [];
  const page = await watchedPage(browser, errors);
  await page.goto(`${serving.url}#analizador`);
  await page.getByText("Aún no hay capturas").waitFor();

  await pc.startGame();
  await pc.key("ctrl+alt+r");
  await waitFor(async () => (await metrics()).rec?.recording === true, "a recording");
  await pc.key("ctrl+alt+r");
  await waitFor(async () => (await captures()).length === 1, "a saved capture");
  await page.getByRole("heading", { name: "1 captura guardada" }).waitFor();
  assert.deepEqual(errors, []);

  // The hotkey starts at once but keeps the delay the user saved.
  const prefs = await post("/api/prefs", {});
  assert.equal(prefs.prefs.rec_delay, 10);
  assert.equal(prefs.prefs.record_hotkey, "Ctrl+Alt+R");
  assert.equal(program.code, undefined, "the program ended");
});

// A capture is written when its recording ends: the quit ends it as a stop would.
test("a recording running at the quit is saved, and the program exits with code 0", async () => {
  const started = await post("/api/record/start", { name: "Al salir", duration: 0, delay: 0 });
  assert.equal(started.ok, true, started.msg);
  await sleep(1500);
  await pc.quit(serving.port);
  assert.equal(await pc.exited(program), 0);
  assert.equal(pc.instanceRecord(), null);
  const index = JSON.parse(readFileSync(path.join(pc.folder, "data", "capturas", "indice.json"), "utf8"));
  assert.ok(JSON.stringify(index).includes('"name":"Al salir"'), JSON.stringify(index));
});
