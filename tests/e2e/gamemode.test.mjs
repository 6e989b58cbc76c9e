// Game mode on the test PC: a background app is braked when the game starts and has its priority back
// after the game closes, after the switch goes off, after the program quits, and after the program is
// killed and started again; an app on the keep list is never touched.
import assert from "node:assert/strict";
import { spawn } from "node:child_process";
import { cpSync, existsSync, mkdirSync } from "node:fs";
import path from "node:path";
import { after, before, test } from "node:test";
import { TestPc } from "./lib/test_pc.mjs";
import { waitFor } from "./lib/wait.mjs";

const pc = new TestPc("gamemode", 8);
const NORMAL = 0x20;
const BELOW_NORMAL = 0x4000;
let program;
let serving;
let game;

// A windowless-enough copy of the stand-in game under the name of a background app.
function startBackgroundApp(name) {
  const folder = path.join(pc.home, "apps");
  mkdirSync(folder, { recursive: true });
  const exe = path.join(folder, name);
  cpSync(path.join(path.dirname(new URL(import.meta.url).pathname), "../../build/windows/tests/pc/standins/game/cod25-cod.exe"), exe);
  const child = spawn("wine", [exe], { cwd: folder, env: pc.env, stdio: "ignore" });
  pc.processes.push({ child, output: "", exit: new Promise((resolve) => child.on("exit", resolve)) });
}

const stateFile = () => path.join(pc.folder, "data", "apps_frenadas.json");

async function procs() {
  const reply = await (await pc.fetch(serving.port, "/api/gsession/procs")).json();
  return Object.fromEntries(reply.procs.map((p) => [p.name.toLowerCase(), p]));
}

const prioIs = (name, prio) => async () => (await procs())[name]?.prio === prio;

const post = async (pathname, body) => (await pc.post(serving.port, pathname, body)).json();

function startGame() {
  game = pc.startStandInGame();
}

async function endGame() {
  game.child.kill("SIGKILL");
  pc.killWindowsProgram("cod25-cod.exe");
  await waitFor(async () => (await (await pc.fetch(serving.port, "/api/metrics")).json()).game?.running === false, "game end");
}

before(async () => {
  await pc.up();
  await pc.installTools();
  startBackgroundApp("Spotify.exe");
  startBackgroundApp("Discord.exe");
  ({ program, serving } = await pc.startServing());
  assert.equal((await post("/api/gsession", { keep: ["discord.exe"] })).ok, true);
});

after(() => pc.down());

test("the game brakes the background app, spares the kept one, and its end puts the priority back", async () => {
  await waitFor(prioIs("spotify.exe", NORMAL), "Spotify at normal priority");
  await waitFor(prioIs("discord.exe", NORMAL), "Discord at normal priority");
  startGame();
  await waitFor(prioIs("spotify.exe", BELOW_NORMAL), "Spotify braked");
  assert.ok(existsSync(stateFile()), "no record of the braked app");
  assert.equal((await procs())["discord.exe"].prio, NORMAL, "the kept app was braked");
  await endGame();
  await waitFor(prioIs("spotify.exe", NORMAL), "Spotify's priority back after the game");
  assert.equal(existsSync(stateFile()), false);
});

test("switching game mode off while playing puts the priority back", async () => {
  startGame();
  await waitFor(prioIs("spotify.exe", BELOW_NORMAL), "Spotify braked");
  assert.equal((await post("/api/gsession", { on: false })).ok, true);
  await waitFor(prioIs("spotify.exe", NORMAL), "Spotify's priority back after the switch");
  await post("/api/gsession", { on: true });
  await waitFor(prioIs("spotify.exe", BELOW_NORMAL), "Spotify braked again");
});

// With the program down: the game is gone from the PC before the next start looks for it.
async function killGame() {
  game.child.kill("SIGKILL");
  pc.killWindowsProgram("cod25-cod.exe");
  await waitFor(async () => pc.programsMatching(/cod25-cod\.exe/i).length === 0, "the game's end");
}

test("quitting puts the priority back and leaves no record", async () => {
  await pc.quit(serving.port);
  assert.equal(await pc.exited(program), 0);
  assert.equal(existsSync(stateFile()), false, "the exit left its record");
  await killGame();
  ({ program, serving } = await pc.startServing());
  assert.equal((await procs())["spotify.exe"].prio, NORMAL);
});

test("after a kill the next start puts the priority back", async () => {
  startGame();
  await waitFor(prioIs("spotify.exe", BELOW_NORMAL), "Spotify braked");
  pc.killWindowsProgram("vqcontrol.exe");
  await program.exit;
  assert.ok(existsSync(stateFile()), "the killed run left no record");
  await killGame();
  ({ program, serving } = await pc.startServing());
  await waitFor(prioIs("spotify.exe", NORMAL), "Spotify's priority back after the restart");
  assert.equal(existsSync(stateFile()), false);
  await pc.quit(serving.port);
  assert.equal(await pc.exited(program), 0);
});
