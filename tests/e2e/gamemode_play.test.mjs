// Game mode's comforts on the test PC: the app list and its choices, Windows notifications muted
// while the game runs and put back after it and after a kill, live boost and its purge, an app slow to
// close opened again after the game, an app closed for the game opened again when the program quits,
// and what a killed run left put back at start.
import assert from "node:assert/strict";
import { execFile, spawn } from "node:child_process";
import { copyFileSync, existsSync, mkdirSync, readFileSync, writeFileSync } from "node:fs";
import path from "node:path";
import { after, before, test } from "node:test";
import { promisify } from "node:util";
import { root, TestPc } from "./lib/test_pc.mjs";
import { waitFor } from "./lib/wait.mjs";

const pc = new TestPc("gamemode_play", 11);
const toastKey = "HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Notifications\\Settings";
const toastValue = "NOC_GLOBAL_SETTING_TOASTS_ENABLED";
let program;
let serving;
let game;

const data = (name) => path.join(pc.folder, "data", name);

async function wine(...args) {
  try {
    const { stdout } = await promisify(execFile)("wine", args, { env: pc.env });
    return stdout;
  } catch (error) {
    return error.stdout ?? "";
  }
}

// The toast setting as the registry holds it: its number, or null without the value.
async function toasts() {
  const out = await wine("reg", "query", toastKey, "/v", toastValue);
  const match = out.match(/REG_DWORD\s+0x([0-9a-f]+)/i);
  return match ? Number.parseInt(match[1], 16) : null;
}

const json = async (pathname) => (await pc.fetch(serving.port, pathname)).json();

const post = async (pathname, body) => (await pc.post(serving.port, pathname, body)).json();

const running = async () => (await json("/api/metrics")).game?.running === true;

async function endGame() {
  game.child.kill("SIGKILL");
  pc.killWindowsProgram("cod25-cod.exe");
  await waitFor(async () => !(await running()), "game end");
}

before(async () => {
  await pc.up();
  await pc.installTools();
  await wine("reg", "add", toastKey, "/v", toastValue, "/t", "REG_DWORD", "/d", "1", "/f");
  ({ program, serving } = await pc.startServing());
});

after(() => pc.down());

test("the app list has its groups, closes nothing by default and keeps the player's choices", async () => {
  const list = await json("/api/playapps?refresh=1");
  const categories = new Set(list.apps.map((app) => app.category));
  for (const category of ["companion", "closeable", "untouched"]) assert.ok(categories.has(category), category);
  assert.equal(
    list.apps.some((app) => app.close),
    false,
  );

  const closeDropbox = await post("/api/playapps", { id: "dropbox", close: true });
  assert.equal(closeDropbox.ok, true);
  assert.match(closeDropbox.msg, /se cerrará/);
  const refused = await post("/api/playapps", { id: "ghub", close: true });
  assert.equal(refused.ok, false);
  assert.equal((await post("/api/playapps", { add: "MiHerramienta.exe" })).ok, true);

  const again = await json("/api/playapps");
  const byId = Object.fromEntries(again.apps.map((app) => [app.id, app]));
  assert.equal(byId.dropbox.close, true);
  assert.equal(byId["custom:miherramienta.exe"].category, "custom");
  assert.equal(existsSync(data("apps_modo_juego.json")), true);
});

test("notifications are muted while the game runs and come back as they were", async () => {
  game = pc.startStandInGame();
  await waitFor(async () => (await toasts()) === 0, "toasts muted");
  assert.equal(existsSync(data("notificaciones_estado.json")), true);
  const play = (await json("/api/metrics")).play;
  assert.equal(play.notif.on, true);
  // Something was changed for the game, so its notice comes over it a few seconds after the start.
  const notice = await pc.waitWindow((w) => w.title === "VQ Control Avisos" && w.visible, "game-mode notice");
  await pc.screenshot("notice-start", { x: 0, y: 0, width: 1280, height: 300 });
  assert.ok(notice.layered);

  // Switched off during play they come back at once, and on again they go quiet again.
  assert.equal((await post("/api/play/notif", { on: false })).ok, true);
  await waitFor(async () => (await toasts()) === 1, "toasts back after the switch");
  await post("/api/play/notif", { on: true });
  await waitFor(async () => (await toasts()) === 0, "toasts muted again");

  // The start notice has had its five seconds before the game ends, so the next one shown is the exit's,
  // which stays five seconds from the game's end: it is looked for at once, not after the toasts.
  await pc.waitWindow((w) => w.title === "VQ Control Avisos" && !w.visible, "start notice gone");
  await endGame();
  const exitNotice = pc.waitWindow((w) => w.title === "VQ Control Avisos" && w.visible, "game-mode exit notice");
  await waitFor(async () => (await toasts()) === 1, "toasts back after the game");
  await exitNotice;
  await pc.screenshot("notice-exit", { x: 0, y: 0, width: 1280, height: 300 });
  assert.equal(existsSync(data("notificaciones_estado.json")), false);
});

test("live boost keeps its settings, holds the timer while playing and answers a purge", async () => {
  const defaults = await json("/api/liveboost");
  assert.equal(defaults.timer, false);
  assert.equal(defaults.standby_mode, "start");
  const saved = await post("/api/liveboost", { timer: true, standby: true, standby_mode: "15m" });
  assert.equal(saved.ok, true);
  assert.equal(saved.standby_mode, "15m");

  game = pc.startStandInGame();
  await waitFor(async () => (await json("/api/metrics")).play?.timer?.active === true, "the timer held");
  await endGame();
  await waitFor(async () => (await json("/api/liveboost")).timer_active === false, "the timer given back");

  const purge = await post("/api/liveboost/purge", {});
  assert.equal(typeof purge.ok, "boolean");
  assert.ok(purge.msg.length > 0);
  assert.equal(typeof purge.freed_mb, "number");
});

test("an app that takes longer than the close wait to end is opened again after the game", async () => {
  const folder = path.join(pc.home, "slow");
  mkdirSync(folder, { recursive: true });
  const exe = path.join(folder, "Dropbox.exe");
  copyFileSync(path.join(root, "build/windows/tests/pc/standins/game/cod25-cod.exe"), exe);
  const dropbox = spawn("wine", [exe, "--close-seconds", "9"], { cwd: folder, env: pc.env, stdio: "ignore" });
  pc.processes.push({ child: dropbox, output: "", exit: new Promise((resolve) => dropbox.on("exit", resolve)) });
  const open = () => pc.programsMatching(/Dropbox\.exe/i).length > 0;
  // Up as the game's start will find it: a Windows process with its window shown, not only a process
  // that Wine is still starting (its log line gives its Windows id).
  const log = path.join(folder, "game.log");
  await waitFor(async () => existsSync(log) && /^\d+ start$/m.test(readFileSync(log, "utf8")), "Dropbox started");
  const pid = Number(readFileSync(log, "utf8").match(/^(\d+) start$/m)[1]);
  await pc.waitWindow((w) => w.pid === pid && w.visible, "Dropbox's window");

  game = pc.startStandInGame();
  await waitFor(async () => !open(), "Dropbox closed for the game");
  await endGame();
  await waitFor(async () => open(), "Dropbox open again after the game");
  pc.killWindowsProgram("Dropbox.exe");
});

test("quitting opens an app closed for the game again, and waits for it", async () => {
  const folder = path.join(pc.home, "closed");
  mkdirSync(folder, { recursive: true });
  copyFileSync(path.join(pc.prefix, "drive_c/windows/system32/notepad.exe"), path.join(folder, "vqnotas.exe"));
  const exe = `Z:${path.join(folder, "vqnotas.exe").replaceAll("/", "\\")}`;
  writeFileSync(
    data("cerrar_al_jugar.json"),
    JSON.stringify({ apps: [{ name: "vqnotas.exe", exe, pid: 1, create: 1 }] }),
  );

  await pc.quit(serving.port);
  assert.equal(await pc.exited(program), 0);
  assert.equal(existsSync(data("cerrar_al_jugar.json")), false);
  await waitFor(async () => pc.programsMatching(/vqnotas\.exe/i).length > 0, "the closed app reopened");
  pc.killWindowsProgram("vqnotas.exe");
});

test("after a kill the next start puts the notifications back and consumes the saved affinities", async () => {
  ({ program, serving } = await pc.startServing());
  game = pc.startStandInGame();
  await waitFor(async () => (await toasts()) === 0, "toasts muted");
  pc.killWindowsProgram("vqcontrol.exe");
  await program.exit;
  assert.equal(existsSync(data("notificaciones_estado.json")), true, "the killed run left no record");
  game.child.kill("SIGKILL");
  pc.killWindowsProgram("cod25-cod.exe");
  // An affinity change left for a process that is gone by now.
  writeFileSync(data("stream_afinidad.json"), JSON.stringify([{ pid: 4242, name: "obs64.exe", create: 5, orig: 3 }]));

  ({ program, serving } = await pc.startServing());
  assert.equal(await toasts(), 1);
  assert.equal(existsSync(data("notificaciones_estado.json")), false);
  assert.equal(existsSync(data("stream_afinidad.json")), false);
  await pc.quit(serving.port);
  assert.equal(await pc.exited(program), 0);
});
