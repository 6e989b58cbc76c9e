// The start page's routes through the real program: a first start shows the saved analysis in full
// while the live one is pending, the play sessions are listed with their ids and deleted, a closed notice
// is remembered, and the render-thread card says when the game's file has no such setting.
import assert from "node:assert/strict";
import { mkdirSync, readFileSync, writeFileSync } from "node:fs";
import path from "node:path";
import { after, before, test } from "node:test";
import { TestPc } from "./lib/test_pc.mjs";

const pc = new TestPc("home", 24);
let serving;
let data;

const row = (id, status, action = null) => ({ id, cat: "Windows y modo juego", name: id, status, value: "", action });

const savedAnalysis = {
  checks: [row("game_mode", "red", { type: "fix" }), row("win_transp", "green", { type: "fix" })],
  info: { cpu: "Intel(R) Core(TM) i7-13700K", displays: [] },
  time: 1798520400.25,
};

const sessions = [
  { start: 1798520400.5, minutes: 42, loss_max: 3, ping_avg: 120 },
  { id: "older", start: 1798430400, minutes: 10 },
];

const post = (pathname, body) => pc.postJson(serving.port, pathname, body);

const get = async (pathname, headers = {}) => {
  const reply = await pc.fetch(serving.port, pathname, { headers });
  assert.equal(reply.status, 200);
  return reply.json();
};

before(async () => {
  await pc.up();
  data = path.join(pc.folder, "data");
  mkdirSync(data, { recursive: true });
  writeFileSync(path.join(data, "analisis_guardado.json"), JSON.stringify(savedAnalysis));
  writeFileSync(path.join(data, "sesiones.json"), JSON.stringify(sessions));
  ({ serving } = await pc.startServing());
});

after(() => pc.down());

test("before the first analysis of this run the saved one is shown in full", async () => {
  const home = await get("/api/home");
  if (home.pending) {
    assert.deepEqual(Object.keys(home).slice(0, 3), ["pending", "saved", "score"]);
    assert.equal(typeof home.saved.score, "number");
    assert.deepEqual(home.score, home.saved);
    assert.equal(home.optimized_at, null);
    // The saved review's thing to fix is offered while this run's pass goes on.
    assert.deepEqual(
      home.actions.map((action) => action.id),
      ["game_mode"],
    );
  } else {
    // The background analysis of the start finished first: the whole page.
    assert.equal(home.profile, "competitivo");
    assert.ok(Array.isArray(home.actions) && home.actions.length <= 3);
  }
});

test("the sessions carry ids, and deleting one leaves the rest in the file", async () => {
  const listed = await get("/api/sessions");
  assert.deepEqual(
    listed.map((session) => session.id),
    ["1798520400.5|42", "older"],
  );
  const deleted = await post("/api/sessions/delete", { ids: ["1798520400.5|42"] });
  assert.deepEqual(deleted, { ok: true, msg: "Se eliminó 1 sesión." });
  const file = JSON.parse(readFileSync(path.join(data, "sesiones.json"), "utf8"));
  assert.deepEqual(
    file.map((session) => session.id),
    ["older"],
  );
  const english = await pc.fetch(serving.port, "/api/sessions/delete", {
    method: "POST",
    headers: { "Content-Type": "application/json", "X-Token": await pc.token(serving.port), "X-Lang": "en" },
    body: JSON.stringify({ all: true }),
  });
  assert.deepEqual(await english.json(), { ok: true, msg: "Session history empty." });
  assert.deepEqual(await get("/api/sessions"), []);
});

test("a closed notice is remembered in the optimisation state", async () => {
  assert.deepEqual(await post("/api/home/dismiss", { kind: "driver", key: "566.14" }), { ok: true });
  assert.deepEqual(await post("/api/home/dismiss", { kind: "game", key: "1798520400-5" }), { ok: true });
  const state = JSON.parse(readFileSync(path.join(data, "optimizacion.json"), "utf8"));
  assert.equal(state.seen.driver, "566.14");
  assert.equal(state.seen.game, "1798520400-5");
  assert.equal(state.dismiss_driver, "566.14");
  assert.equal(state.dismiss_game, "1798520400-5");
});

test("without a render-thread setting the card says so and a pick is refused", async () => {
  const card = await get("/api/rwc_pick");
  if (!card.bf6) assert.equal(card.has, false);
  const picked = await post("/api/rwc_pick", { value: 6 });
  assert.deepEqual(picked, { ok: false, msg: "No encontré RendererWorkerCount en el archivo del juego." });
});

test("the plan is the competitive one whatever profile is asked, and names what it would change", async () => {
  const plan = await get("/api/optimize/preview?profile=equilibrado");
  assert.deepEqual(Object.keys(plan), [
    "profile",
    "framegen",
    "keep_fg",
    "profile_info",
    "steps",
    "game_changes",
    "game_file",
    "game_blocked",
    "nv",
    "manual",
    "nothing",
    "windows",
    "windows_unread",
    "ready_counts",
    "rwc",
    "hw_suggestions",
    "game_running",
  ]);
  assert.equal(plan.profile, "competitivo");
  assert.equal(plan.keep_fg, false);
  assert.equal(plan.profile_info.name, "Máximo FPS competitivo");
  assert.equal((await get("/api/optimize/preview?keep_fg=1")).keep_fg, true);
  const english = await get("/api/optimize/preview", { "X-Lang": "en" });
  assert.equal(english.profile_info.name, "Max competitive FPS");
});
