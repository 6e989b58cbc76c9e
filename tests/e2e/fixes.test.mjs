// One-click fixes and the change history through the program on the test PC: a fix is refused
// without the terms and while the game runs, applied as a change point with its label, and the
// history goes back to a point and then to the start, the registry ending as it began.
import assert from "node:assert/strict";
import { execFile } from "node:child_process";
import { after, before, test } from "node:test";
import { promisify } from "node:util";
import { TestPc } from "./lib/test_pc.mjs";

const run = promisify(execFile);
const pc = new TestPc("fixes", 14);
const TERMS = "2026-12-03";
let serving;

const GAME_BAR = "HKCU\\Software\\Microsoft\\GameBar";
const PERSONALIZE = "HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";

async function regQuery(key, name) {
  try {
    const { stdout } = await run("wine", ["reg", "query", key, "/v", name], { env: pc.env });
    const line = stdout.split(/\r?\n/).find((l) => l.includes(name));
    return line ? line.trim().split(/\s+/).slice(-1)[0] : null;
  } catch {
    return null;
  }
}

async function regAdd(key, name, data) {
  await run("wine", ["reg", "add", key, "/v", name, "/t", "REG_DWORD", "/d", String(data), "/f"], { env: pc.env });
}

async function post(pathname, body) {
  const token = await pc.token(serving.port);
  const reply = await pc.fetch(serving.port, pathname, {
    method: "POST",
    headers: { "Content-Type": "application/json", "X-Token": token },
    body: JSON.stringify(body),
  });
  return reply.json();
}

const history = async () => (await pc.fetch(serving.port, "/api/history")).json();

before(async () => {
  await pc.up();
  await regAdd(GAME_BAR, "AutoGameModeEnabled", 0);
  await regAdd(PERSONALIZE, "EnableTransparency", 1);
  ({ serving } = await pc.startServing());
});

after(() => pc.down());

test("a fix needs the terms, and the running game refuses it", async () => {
  const refused = await post("/api/fix", { id: "game_mode" });
  assert.equal(refused.need_accept, true);
  assert.equal(await regQuery(GAME_BAR, "AutoGameModeEnabled"), "0x0");

  const game = pc.startStandInGame();
  const end = Date.now() + 40000;
  while (Date.now() < end && (await (await pc.fetch(serving.port, "/api/metrics")).json()).game?.running !== true) {
    await new Promise((resolve) => setTimeout(resolve, 500));
  }
  const running = await post("/api/fix", { id: "game_mode", accept: TERMS });
  assert.equal(running.game_running, true);
  game.child.kill("SIGKILL");
  pc.killWindowsProgram("cod25-cod.exe");
  while ((await (await pc.fetch(serving.port, "/api/metrics")).json()).game?.running === true) {
    await new Promise((resolve) => setTimeout(resolve, 500));
  }
  assert.equal((await history()).events.length, 0);
});

test("fixes become change points, and the history goes back to one and then to the start", async () => {
  const first = await post("/api/fix", { id: "game_mode", accept: TERMS });
  assert.equal(first.ok, true, first.msg);
  assert.equal(await regQuery(GAME_BAR, "AutoGameModeEnabled"), "0x1");
  const second = await post("/api/fix", { id: "win_transp", accept: TERMS });
  assert.equal(second.ok, true, second.msg);
  assert.equal(await regQuery(PERSONALIZE, "EnableTransparency"), "0x0");

  const view = await history();
  assert.equal(view.active, 2);
  assert.deepEqual(
    view.events.map((e) => e.title),
    ["Corrección: win_transp", "Corrección: game_mode"],
  );
  assert.deepEqual(view.events[0].labels, ["win_transp"]);
  assert.equal(view.legacy, true);

  const back = await post("/api/history/revert", { point: String(view.events[1].id) });
  assert.equal(back.ok, true, back.msg);
  assert.match(back.msg, /1 punto\(s\) deshecho\(s\)/);
  assert.equal(await regQuery(PERSONALIZE, "EnableTransparency"), "0x1");
  assert.equal(await regQuery(GAME_BAR, "AutoGameModeEnabled"), "0x1");

  const malformed = await post("/api/history/revert", { point: "uno" });
  assert.equal(malformed.ok, false);
  assert.equal(malformed.active, 1);

  const all = await post("/api/revert", { point: 99 });
  assert.equal(all.ok, true, all.msg);
  assert.equal(all.active, 0);
  assert.equal(all.legacy, false);
  assert.equal(await regQuery(GAME_BAR, "AutoGameModeEnabled"), "0x0");
  assert.equal(await regQuery(PERSONALIZE, "EnableTransparency"), "0x1");
});
