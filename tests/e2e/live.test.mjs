// The live road on the test PC: the game starts and the live snapshot shows it with its frames, lows,
// limiter, latency, sensors, alerts and stutter causes; a PresentMon that dies is started again; the
// game's end and the program's exit leave no child behind, and an exit while a game followed by its
// name runs leaves no trace session of it, nor does a crash once the program starts again. Asked in English, the snapshot and the capture routes
// speak English.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";
import { existsSync, mkdirSync, readFileSync, writeFileSync } from "node:fs";
import path from "node:path";
import { setTimeout as sleep } from "node:timers/promises";
import { TestPc } from "./lib/test_pc.mjs";
import { waitFor } from "./lib/wait.mjs";

const pc = new TestPc("live", 4);
const TERMS = "2026-12-03";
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

// Spanish that would show through an English page: accented letters and a few common words. Object
// keys, and values that are the names of outside things (processes, devices, files), are not texts.
const spanishWord =
  /[áéíóúñ¿¡]|\b(el|los|las|del|que|por|con|sin|una|para|juego|cuadros|captura|tirones|grabación|Todo|Sin|Esperando|Tope|Carga)\b/i;
const outsideNames = new Set(["name", "exe", "proc", "path", "file", "device", "dev", "id", "host", "gpu_name", "cpu_name"]);

function spanishTexts(value, where = "", found = []) {
  if (typeof value === "string") {
    if (spanishWord.test(value)) found.push(`${where}: ${value}`);
  } else if (Array.isArray(value)) {
    value.forEach((item, index) => spanishTexts(item, `${where}[${index}]`, found));
  } else if (value && typeof value === "object") {
    for (const [key, item] of Object.entries(value)) {
      if (!(outsideNames.has(key) && typeof item === "string")) spanishTexts(item, `${where}.${key}`, found);
    }
  }
  return found;
}

function assertEnglish(reply, what) {
  const found = spanishTexts(reply);
  assert.deepEqual(found, [], `Spanish in ${what}:\n${found.join("\n")}`);
}

test("asked in English, the live snapshot and a capture's replies, detail and list hold no Spanish", async () => {
  const english = { "x-lang": "en" };
  const token = await pc.token(serving.port);
  const post = async (pathname, body = {}) => {
    const reply = await pc.fetch(serving.port, pathname, {
      method: "POST",
      headers: { "Content-Type": "application/json", "X-Token": token, ...english },
      body: JSON.stringify(body),
    });
    assert.equal(reply.status, 200, `${pathname} answered ${reply.status}`);
    const answer = await reply.json();
    assertEnglish(answer, pathname);
    return answer;
  };
  const getEnglish = async (pathname) => {
    const answer = await (await pc.fetch(serving.port, pathname, { headers: english })).json();
    assertEnglish(answer, pathname);
    return answer;
  };

  const live = await waitFor(async () => {
    const snapshot = await (await pc.fetch(serving.port, "/api/metrics?tab=live", { headers: english })).json();
    return snapshot.fps?.active && snapshot.stutter_causes?.n > 0 ? snapshot : null;
  }, "frames and stutters", 60000);
  assertEnglish(live, "the live snapshot");
  assert.equal(live.fps.capture, "Capturing frames");

  // Left unnamed, a capture is named by the program and that name is translated too.
  const started = await post("/api/record/start", { duration: 0, delay: 0 });
  assert.equal(started.ok, true, started.msg);
  await sleep(3000);
  const stopped = await post("/api/record/stop");
  assert.equal(stopped.ok, true, stopped.msg);
  assert.match(stopped.msg, /^Capture saved: Capture /);
  const second = await post("/api/record/start", { name: "Ranked", duration: 0, delay: 0 });
  assert.equal(second.ok, true, second.msg);
  await sleep(1500);
  await post("/api/record/stop");

  const list = await getEnglish("/api/captures");
  assert.equal(list.length, 2);
  for (const capture of list) assertEnglish(capture.name, "a listed capture's name");
  const opened = await getEnglish(`/api/capture?id=${encodeURIComponent(stopped.id)}`);
  assert.match(opened.name, /^Capture /);
  assert.deepEqual(await post("/api/capture/rename", { id: stopped.id, name: "Final" }), {
    ok: true,
    msg: "Name updated.",
  });
  assert.deepEqual(await post("/api/capture/delete", { id: stopped.id }), { ok: true, msg: "Capture deleted." });
  assert.deepEqual(await post("/api/capture/delete_all"), { ok: true, msg: "1 capture deleted." });
});

test("a PresentMon that is killed is started again and the frames come back", async () => {
  const before = pc.programsMatching(/PresentMon\.exe/i);
  await waitFor(async () => (await metrics()).fps?.active, "frames");
  pc.killWindowsProgram("PresentMon.exe");
  await waitFor(async () => {
    const now = pc.programsMatching(/PresentMon\.exe/i);
    return now.length === 1 && (await metrics()).fps?.capture === "Capturando cuadros" && now;
  }, "a new PresentMon");
  assert.equal(before.length, 1);
});

test("the game's end is followed, its PresentMon ends with it, and a spike test under way says it was cut short", async () => {
  await waitFor(async () => (await metrics()).fps?.active, "frames");
  const token = await pc.token(serving.port);
  const started = await pc.fetch(serving.port, "/api/spiketest", {
    method: "POST",
    headers: { "Content-Type": "application/json", "X-Token": token },
    body: JSON.stringify({ action: "start" }),
  });
  assert.equal((await started.json()).ok, true);
  await waitFor(async () => (await metrics()).spiketest?.running, "the spike test under way");
  game.child.kill("SIGKILL");
  pc.killWindowsProgram("cod25-cod.exe");
  await waitFor(async () => (await metrics()).game?.running === false, "game end");
  await waitFor(async () => pc.programsMatching(/PresentMon\.exe/i).length === 0, "PresentMon's end");
  // The page keeps the test's panel for this result after the game is gone.
  const { spiketest } = await waitFor(async () => {
    const snapshot = await metrics();
    return snapshot.spiketest?.result ? snapshot : null;
  }, "the spike test's result");
  assert.equal(spiketest.running, false);
  assert.equal(spiketest.result.title, "Prueba interrumpida");
});

// What the live page and Optimizar send from their panels that no other test sends; the run holds their
// replies against the page's types at its end (contract/check.mjs).
test("the actions the page sends from its panels answer", async () => {
  const token = await pc.token(serving.port);
  const actions = [
    ["/api/spiketest", { action: "cancel" }],
    ["/api/stream/suggest", { upload_mbps: "12.5" }],
    ["/api/overlay/window", {}],
    ["/api/slim/uses", { uses: [] }],
    ["/api/slim/pause", { on: false }],
    ["/api/gpuoc", { action: "power_default" }],
    ["/api/rwc_apply", { value: null, accept: TERMS }],
    ["/api/pm/free", {}],
  ];
  for (const [pathname, body] of actions) {
    const reply = await pc.fetch(serving.port, pathname, {
      method: "POST",
      headers: { "Content-Type": "application/json", "X-Token": token },
      body: JSON.stringify(body),
    });
    assert.equal(reply.status, 200, pathname);
    const answer = await reply.json();
    assert.ok(answer && typeof answer === "object" && !Array.isArray(answer), `${pathname}: ${JSON.stringify(answer)}`);
  }
});

test("quitting leaves no child of the program behind", async () => {
  // Windows slow to list its services: the status's PowerShell would run a minute and a half by itself.
  const services = path.join(pc.prefix, "drive_c/ProgramData/VQStandIns/services");
  mkdirSync(services, { recursive: true });
  writeFileSync(path.join(services, "snapshot.txt"), "wait 90\n");
  const shells = () => pc.programsMatching(/powershell/i);
  try {
    // The read waits for the script: its answer never comes, as the program ends first.
    const reading = pc.fetch(serving.port, "/api/slim?refresh=1").catch(() => null);
    await waitFor(async () => shells().length > 0, "the services' PowerShell running");
    await pc.quit(serving.port);
    assert.equal(await pc.exited(program), 0);
    // The children end with their parent, however long they meant to run.
    const left = () => pc.programsMatching(/PresentMon|LibreHardwareMonitor|vqcontrol|powershell/i);
    await waitFor(async () => left().length === 0, "the children's end", 15000).catch(() => null);
    assert.deepEqual(left(), []);
    await reading;
  } finally {
    writeFileSync(path.join(services, "snapshot.txt"), "");
  }
});

// The stand-in game arena.exe started and measured by PresentMon under its name; `log` reads the
// stand-in PresentMon's calls. The polls of the live snapshot keep the engine measuring.
async function measureArena() {
  const arena = pc.startStandInGame("arena.exe");
  const calls = path.join(pc.folder, "tools", "presentmon_calls.log");
  const log = () => (existsSync(calls) ? readFileSync(calls, "utf8") : "");
  await waitFor(async () => {
    await metrics();
    return /--process_name arena\.exe .*--session_name VQControlPM_arena\b/.test(log());
  }, "PresentMon measuring arena.exe by its name");
  return { arena, log };
}

// A served game outside the Call of Duty family is measured by its executable name, in a trace session
// of its own that outlives PresentMon: the exit ends it beside the program's default session.
test("quitting while a game followed by its name runs ends that game's trace session too", async () => {
  pc.writeConfig({ games: [{ exe: "arena.exe", name: "Arena", cod: false }] });
  ({ program, serving } = await pc.startServing());
  const { arena, log } = await measureArena();
  const before = log().length;
  await pc.quit(serving.port);
  assert.equal(await pc.exited(program), 0);
  const atExit = log().slice(before);
  assert.match(atExit, /^--terminate_existing_session --session_name VQControlPM$/m);
  assert.match(atExit, /^--terminate_existing_session --session_name VQControlPM_arena$/m, "arena's session was left running");
  arena.child.kill("SIGKILL");
  pc.killWindowsProgram("arena.exe");
});

// A run that crashed leaves its trace sessions running, a game's followed by its name among them: the
// next start ends every one of the program's own naming, and no other tool's.
test("a start after a crash ends the trace sessions the crashed run left", async () => {
  ({ program, serving } = await pc.startServing());
  const { arena, log } = await measureArena();
  pc.killWindowsProgram("vqcontrol.exe");
  await pc.exited(program);
  arena.child.kill("SIGKILL");
  pc.killWindowsProgram("arena.exe");
  const before = log().length;
  ({ program, serving } = await pc.startServing());
  const ended = () =>
    log()
      .slice(before)
      .split(/\r?\n/)
      .filter((line) => line.startsWith("--terminate_existing_session"))
      .map((line) => line.replace("--terminate_existing_session --session_name ", ""));
  // The sessions end one after another on a thread of their own: each is waited for.
  await waitFor(async () => ended().includes("VQControlPM_arena"), "the crashed run's arena session ended");
  await waitFor(
    async () => ended().includes("VQControlPM_fortniteclientwin64shipping"),
    "a served game's session ended",
  );
  const atStart = ended();
  assert.equal(atStart[0], "VQControlPM");
  assert.ok(atStart.every((name) => /^VQControlPM(_\w*)?$|^VQPrueba3?$/.test(name)), `another tool's session: ${atStart}`);
  await pc.quit(serving.port);
  assert.equal(await pc.exited(program), 0);
});
