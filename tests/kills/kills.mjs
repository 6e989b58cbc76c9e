// Kills the program at random moments while it optimises, reverts, records, plays with game mode on
// and updates itself, on test PCs of its own, and after each kill starts it again and looks: every
// state file loads, the change history holds together, saved captures are whole, what was changed for
// play is put back, "undo everything" brings the PC back as it began, and an update leaves one whole
// version that starts.
//   node tests/kills/kills.mjs [COUNT] [KIND...]     (./dev kills)
// COUNT kills in all (100), shared out over the kinds; VQ_KILL_SEED repeats a run's random delays.
// VQ_KILL_SHARE=N (0 to 4) runs on test PCs and slots of share N, so that up to five runs of one
// checkout go at once, each with a seed of its own.
import { cpSync, existsSync, mkdirSync, readdirSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import path from "node:path";
import { setTimeout as sleep } from "node:timers/promises";
import { execFile, spawn } from "node:child_process";
import { promisify } from "node:util";
import { root, TestPc } from "../e2e/lib/test_pc.mjs";
import { makeSigningKey, newerPackage, nextVersion, signPackage, startUpdateSource } from "../pc/standins/updates/update_source.mjs";
import {
  brokenCaptures,
  brokenStateFiles,
  captureIds,
  HarnessError,
  historyFaults,
  pcSnapshot,
  snapshotDifferences,
} from "./pc_state.mjs";

const run = promisify(execFile);
const TERMS = "2026-12-03";
const NORMAL = 0x20;

// The fixes a player's "optimise" reaches on the test PC, in the order the plan takes them.
const FIXES = [
  "game_mode",
  "game_dvr",
  "hags",
  "mmcss",
  "wu_p2p",
  "mouse_raw",
  "win_transp",
  "auto_hdr",
  "win_vrr",
  "windowed_opt",
  "mpo_off",
  "power_plan",
  "cpu_max_state",
  "qos_dscp",
  "defender_excl",
  "nic_tune",
  "msi_mode",
];

// The outside programs the program waits for while it changes or undoes something. Killed with it as a
// crash kills it, they go on and finish; a player starts the program again after that, not within the
// second, so the next undo is made once they are done and sees what they did.
const CHANGING_TOOLS = /\\(powershell|powercfg|sc|reg|schtasks|net)\.exe\b/i;
const TOOLS_FINISH_MS = 30000;

// A small seeded generator, so that a run can be repeated.
function generator(seed) {
  let state = seed >>> 0 || 1;
  return () => {
    state ^= state << 13;
    state ^= state >>> 17;
    state ^= state << 5;
    return (state >>> 0) / 4294967296;
  };
}

async function waitFor(check, timeoutMs) {
  const end = Date.now() + timeoutMs;
  let last;
  while (Date.now() < end) {
    last = await check().catch(() => null);
    if (last) return last;
    await sleep(400);
  }
  return null;
}

// One test PC and the program on it, with what a kill cycle needs.
class Bench {
  constructor(kind, slot, random, share) {
    this.kind = kind;
    this.pc = new TestPc(share ? `kills${share}_${kind}` : `kills_${kind}`, slot);
    this.random = random;
    this.findings = [];
    // What went wrong in the test machinery itself: said apart, and no finding of the program's.
    this.harness = [];
    this.moments = [];
    this.cycle = 0;
  }

  data(name = "") {
    return path.join(this.pc.folder, "data", name);
  }

  // Five PCs at once on a shared machine: a start may take long.
  async start() {
    this.program = this.pc.start(["--no-window"]);
    this.serving = await this.pc.waitServing(90000, this.program);
    this.token = await this.pc.token(this.serving.port);
  }

  async get(pathname) {
    const reply = await this.pc.fetch(this.serving.port, pathname, { signal: AbortSignal.timeout(120000) });
    if (reply.status !== 200) throw new Error(`GET ${pathname} answered ${reply.status}`);
    return reply.json();
  }

  async post(pathname, body = {}) {
    const reply = await this.pc.fetch(this.serving.port, pathname, {
      method: "POST",
      headers: { "Content-Type": "application/json", "X-Token": this.token },
      body: JSON.stringify(body),
      signal: AbortSignal.timeout(180000),
    });
    if (reply.status !== 200) throw new Error(`POST ${pathname} answered ${reply.status}`);
    return reply.json();
  }

  // Ends the program (and an update's install mode) as a crash or a power cut would.
  async kill() {
    this.pc.killWindowsProgram("vqcontrol.exe");
    await Promise.race([this.program.exit, sleep(10000)]);
    await sleep(300);
    this.pc.killWindowsProgram("vqcontrol.exe");
  }

  find(text) {
    this.findings.push(`kill ${this.cycle}: ${text}`);
    console.log(`kills: ${this.kind} kill ${this.cycle}: ${text}`);
  }

  delay(maxMs) {
    return Math.round(this.random() * maxMs);
  }

  // A start after the kill: the program serves, its state files load and its routes answer.
  async restartAndCheck() {
    try {
      await this.start();
    } catch (error) {
      this.find(`the program did not start again: ${error.message.split("\n")[0]}`);
      return false;
    }
    for (const broken of brokenStateFiles(this.data())) this.find(`state file ${broken}`);
    for (const fault of historyFaults(this.data())) this.find(`history: ${fault}`);
    for (const broken of brokenCaptures(this.data())) this.find(`capture ${broken}`);
    for (const route of ["/api/history", "/api/captures", "/api/slim", "/api/playapps", "/api/update", "/api/home"]) {
      await this.get(route).catch((error) => this.find(error.message));
    }
    return true;
  }

  async quit() {
    await this.pc.quit(this.serving.port).catch(() => null);
    await Promise.race([this.program.exit, sleep(60000)]);
  }
}

// Optimising and reverting: after the kill and a start, "undo everything" must bring back every value.
class ChangeBench extends Bench {
  async setUp() {
    await this.pc.up();
    await this.pc.installTools();
    await this.start();
    await waitFor(async () => !(await this.get("/api/slim")).pending, 120000);
    this.before = await pcSnapshot(this.pc);
    // One whole run with no kill: what it cannot put back is the program's doing, not the kill's.
    const started = Date.now();
    await this.optimise();
    this.optimiseMs = Date.now() - started;
    const reverting = Date.now();
    await this.undoEverything();
    this.revertMs = Date.now() - reverting;
    this.unkilled = new Set(snapshotDifferences(this.before, await pcSnapshot(this.pc)));
    this.lost = new Set();
    const left = [...this.unkilled];
    if (left.length) console.log(`kills: ${this.kind}: ${left.length} difference(s) left by a run with no kill:\n  ${left.join("\n  ")}`);
    console.log(`kills: ${this.kind}: optimising takes ${this.optimiseMs} ms, undoing everything ${this.revertMs} ms`);
  }

  async optimise() {
    for (const id of FIXES) await this.post("/api/fix", { id, accept: TERMS });
    await this.post("/api/slim/apply", { preset: "recomendado", accept: TERMS });
  }

  async undoEverything() {
    return this.post("/api/revert", { point: 0 });
  }

  async killDuring(work, windowMs) {
    const wait = this.delay(windowMs);
    const working = work().catch(() => null);
    await sleep(wait);
    await this.kill();
    await working;
    this.moments.push(wait);
    const finished = await waitFor(async () => this.pc.programsMatching(CHANGING_TOOLS).length === 0, TOOLS_FINISH_MS);
    if (!finished) this.find(`still running ${TOOLS_FINISH_MS} ms after the kill: ${this.pc.programsMatching(CHANGING_TOOLS).join("; ").slice(0, 300)}`);
  }

  async afterKill() {
    if (!(await this.restartAndCheck())) return;
    const undone = await this.undoEverything().catch((error) => ({ ok: false, msg: error.message }));
    if (!undone.ok) this.find(`undoing everything after the kill: ${undone.msg} ${JSON.stringify(undone.errors ?? [])}`);
    // What one kill left for good stays so for the kills after it: each is said once.
    for (const line of snapshotDifferences(this.before, await pcSnapshot(this.pc))) {
      if (this.unkilled.has(line) || this.lost.has(line)) continue;
      this.lost.add(line);
      this.find(`no way back: ${line}`);
    }
  }
}

class OptimiseBench extends ChangeBench {
  async once() {
    await this.killDuring(() => this.optimise(), this.optimiseMs);
    await this.afterKill();
  }
}

class RevertBench extends ChangeBench {
  async once() {
    await this.optimise();
    await this.killDuring(() => this.undoEverything(), this.revertMs);
    await this.afterKill();
  }
}

// Recording: killed while it records or while it saves; what was saved before stays whole and listed.
class RecordBench extends Bench {
  async setUp() {
    await this.pc.up();
    await this.pc.installTools();
    await this.start();
  }

  async once() {
    const started = await this.post("/api/record/start", { name: `corte ${this.cycle}`, duration: 0, delay: 0 });
    if (!started.ok) this.find(`the recording did not start: ${started.msg}`);
    await sleep(500 + this.delay(3500));
    const saved = captureIds(this.data());
    if (this.random() < 0.5) {
      this.moments.push("recording");
      await this.kill();
    } else {
      const wait = this.delay(400);
      this.moments.push(`saving +${wait} ms`);
      const stopping = this.post("/api/record/stop").catch(() => null);
      await sleep(wait);
      await this.kill();
      await stopping;
    }
    if (!(await this.restartAndCheck())) return;
    const listed = new Set((await this.get("/api/captures")).map((capture) => capture.id));
    for (const id of saved) if (!listed.has(id)) this.find(`capture ${id}, saved before the kill, is not listed`);
    for (const id of captureIds(this.data())) {
      if (!listed.has(id)) this.find(`capture file ${id} is not listed`);
    }
    const newest = [...listed].at(-1);
    if (newest) {
      const reply = await this.pc.fetch(this.serving.port, `/api/capture?id=${encodeURIComponent(newest)}`);
      if (reply.status !== 200) this.find(`capture ${newest} does not open: ${reply.status}`);
    }
  }
}

// Game mode while a game runs: after the kill, the game's end and a start, priorities, notifications,
// paused services and closed apps are as before the game.
class PlayBench extends Bench {
  toastKey = "HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Notifications\\Settings";

  async wine(...args) {
    try {
      return (await run("wine", args, { env: this.pc.env })).stdout;
    } catch (error) {
      return error.stdout ?? "";
    }
  }

  async toasts() {
    const out = await this.wine("reg", "query", this.toastKey, "/v", "NOC_GLOBAL_SETTING_TOASTS_ENABLED");
    const match = out.match(/REG_DWORD\s+0x([0-9a-f]+)/i);
    return match ? Number.parseInt(match[1], 16) : null;
  }

  serviceStates() {
    const file = path.join(this.pc.prefix, "drive_c/ProgramData/VQStandIns/services/services.txt");
    const states = {};
    for (const line of readFileSync(file, "utf8").split("\n")) {
      const fields = line.split("\t");
      if (fields.length > 3) states[fields[0]] = fields[3];
    }
    return states;
  }

  // A copy of the stand-in game under a background app's name.
  startApp(name) {
    if (this.pc.programsMatching(new RegExp(`${name.replace(".", "\\.")}`, "i")).length > 0) return;
    const folder = path.join(this.pc.home, "apps");
    mkdirSync(folder, { recursive: true });
    const exe = path.join(folder, name);
    if (!existsSync(exe)) cpSync(path.join(root, "build/windows/tests/pc/standins/game/cod25-cod.exe"), exe);
    const child = spawn("wine", [exe], { cwd: folder, env: this.pc.env, stdio: "ignore" });
    this.pc.processes.push({ child, output: "", exit: new Promise((resolve) => child.on("exit", resolve)) });
  }

  async procs() {
    const reply = await this.get("/api/gsession/procs");
    return Object.fromEntries(reply.procs.map((p) => [p.name.toLowerCase(), p]));
  }

  async setUp() {
    await this.pc.up();
    await this.pc.installTools();
    await this.wine("reg", "add", this.toastKey, "/v", "NOC_GLOBAL_SETTING_TOASTS_ENABLED", "/t", "REG_DWORD", "/d", "1", "/f");
    this.startApp("Spotify.exe");
    this.startApp("Dropbox.exe");
    await this.start();
    const closing = await this.post("/api/playapps", { id: "dropbox", close: true });
    if (!closing.ok) throw new Error(`Dropbox cannot be closed for play: ${closing.msg}`);
    this.services = this.serviceStates();
  }

  async once() {
    this.startApp("Spotify.exe");
    this.startApp("Dropbox.exe");
    await waitFor(async () => (await this.procs())["spotify.exe"]?.prio === NORMAL, 20000);
    const game = this.pc.startStandInGame();
    const wait = 1000 + this.delay(14000);
    this.moments.push(wait);
    await sleep(wait);
    await this.kill();
    game.child.kill("SIGKILL");
    this.pc.killWindowsProgram("cod25-cod.exe");
    if (!(await this.restartAndCheck())) return;
    const back = await waitFor(async () => {
      const services = this.serviceStates();
      return (
        (await this.toasts()) === 1 &&
        (await this.procs())["spotify.exe"]?.prio === NORMAL &&
        Object.entries(this.services).every(([name, state]) => services[name] === state) &&
        this.pc.programsMatching(/Dropbox\.exe/i).length > 0
      );
    }, 45000);
    if (back) return;
    if ((await this.toasts()) !== 1) this.find(`notifications stay ${await this.toasts()}`);
    const spotify = (await this.procs().catch(() => ({})))["spotify.exe"];
    if (spotify?.prio !== NORMAL) this.find(`Spotify's priority stays ${spotify?.prio}`);
    const services = this.serviceStates();
    for (const [name, state] of Object.entries(this.services)) {
      if (services[name] !== state) this.find(`service ${name} stays ${services[name]}, was ${state}`);
    }
    if (this.pc.programsMatching(/Dropbox\.exe/i).length === 0) this.find("Dropbox, closed for the game, is not open again");
  }
}

// Updating: killed while it downloads, checks, hands over or swaps its files; afterwards one whole
// version is in place and starts, with the user's data.
class UpdateBench extends Bench {
  async setUp() {
    this.sourcePort = this.pc.firstPort + 1;
    this.source = await startUpdateSource(this.sourcePort);
    await this.pc.up();
    const work = path.join(this.pc.home, "releases");
    mkdirSync(work, { recursive: true });
    this.key = await makeSigningKey(path.join(work, "clave"));
    writeFileSync(path.join(this.pc.folder, "clave_actualizaciones.pub"), this.key.publicKeyText);
    this.pc.writeConfig({ port: this.pc.firstPort });
    mkdirSync(this.data(), { recursive: true });
    writeFileSync(this.data("marcador.txt"), "mis datos\n");
    this.pc.env.VQ_UPDATE_URL = this.source.url("version.json");
    await this.start();
    this.version = (await this.get("/api/update")).current;
    this.next = nextVersion(this.version);
    const newer = await newerPackage(work, this.version, this.next);
    this.document = await signPackage(this.key.privateKey, newer, this.source.url("paquete.zip"));
    this.source.serve("paquete.zip", readFileSync(newer));
    this.source.serve("version.json", JSON.stringify(this.document));
    this.names = readdirSync(this.pc.folder).sort();
    // One install with no kill, to know how long it takes.
    const started = Date.now();
    await this.install();
    const serving = await waitFor(async () => {
      const record = this.pc.instanceRecord();
      if (!record || record.pid === this.serving.record.pid) return null;
      return (await this.pc.fetch(record.port, "/api/update")).json().then((s) => s.current === this.next);
    }, 120000);
    if (!serving) throw new Error("the install with no kill did not come back as the new version");
    this.installMs = Date.now() - started;
    console.log(`kills: update: installing and coming back takes ${this.installMs} ms`);
    await this.kill();
  }

  async install() {
    await this.post("/api/update", { action: "check" });
    await waitFor(async () => (await this.get("/api/update")).phase === "available", 30000);
    const accepted = await this.post("/api/update", { action: "install" });
    if (!accepted.ok) throw new Error(`the install was refused: ${accepted.msg}`);
  }

  // The old version back in the folder, for the next kill.
  async putOldVersionBack() {
    this.pc.killWindowsProgram("vqcontrol.exe");
    await sleep(500);
    for (const name of readdirSync(this.pc.folder)) {
      if (!["data", "tools", "config.json", "clave_actualizaciones.pub"].includes(name)) {
        rmSync(path.join(this.pc.folder, name), { recursive: true, force: true });
      }
    }
    cpSync(this.pc.product, this.pc.folder, { recursive: true, filter: (from) => !/[\\/](data|tools|config\.json)$/.test(from) });
  }

  // The install mode's process, found while it waits for the old program to end.
  installerPid() {
    for (const entry of readdirSync("/proc")) {
      if (!/^\d+$/.test(entry)) continue;
      try {
        const cmdline = readFileSync(`/proc/${entry}/cmdline`, "latin1");
        if (!cmdline.includes("--apply-update")) continue;
        if (readFileSync(`/proc/${entry}/environ`, "latin1").includes(`WINEPREFIX=${this.pc.prefix}\0`)) return Number(entry);
      } catch {
        // the process ended while it was read
      }
    }
    return null;
  }

  // Kills the install mode while it moves entries: once its backup folder holds `moved` of them, or
  // (moved 0) once the new program has left the staging folder. The moves last a few milliseconds,
  // so its id is known beforehand and the kill lands at once.
  async killWhileSwapping(timeoutMs, moved) {
    const backup = this.data("actualizacion/respaldo");
    const staged = this.data("actualizacion/nuevo/vqcontrol.exe");
    const holds = () => {
      try {
        if (moved === 0) return existsSync(backup) && !existsSync(staged);
        return readdirSync(backup).length >= moved;
      } catch {
        return false;
      }
    };
    const end = Date.now() + timeoutMs;
    let pid = null;
    let looked = 0;
    while (Date.now() < end && !holds()) {
      if (Date.now() - looked > 100) {
        pid = this.installerPid() ?? pid;
        looked = Date.now();
      }
      await new Promise((resolve) => setImmediate(resolve));
    }
    if (!holds() || !pid) return "swap not seen";
    try {
      process.kill(pid, "SIGKILL");
    } catch {
      return "swap over";
    }
    return moved === 0 ? "swapping, new program in place" : `swapping, ${readdirSync(backup).length} aside`;
  }

  async once() {
    await this.putOldVersionBack();
    // An install's backup folder stays behind, empty, after a roll-back; the next one starts without.
    rmSync(this.data("actualizacion/respaldo"), { recursive: true, force: true });
    await this.start();
    await this.install();
    // Half the kills land at a random moment, half while the files are being swapped, which lasts
    // only a few milliseconds of the whole.
    if (this.random() < 0.5) {
      const wait = this.delay(this.installMs);
      this.moments.push(wait);
      await sleep(wait);
    } else {
      this.moments.push(await this.killWhileSwapping(this.installMs * 3, Math.floor(this.random() * 5)));
    }
    await this.kill();
    if (!existsSync(path.join(this.pc.folder, "vqcontrol.exe"))) {
      this.find(`vqcontrol.exe is gone from the program's folder: ${readdirSync(this.pc.folder).join(", ")}`);
      return;
    }
    if (!(await this.restartAndCheck())) return;
    const status = await this.get("/api/update");
    if (![this.version, this.next].includes(status.current)) this.find(`the version is ${status.current}`);
    // An installer that was cut off may still finish its work: the program comes back then.
    await sleep(3000);
    const names = readdirSync(this.pc.folder).sort();
    if (names.join() !== this.names.join()) this.find(`the folder holds ${names.join(", ")}, not ${this.names.join(", ")}`);
    if (!existsSync(this.data("marcador.txt"))) this.find("the user's file in the data folder is gone");
    for (const entry of ["ui/index.html", "scripts"]) {
      if (!existsSync(path.join(this.pc.folder, entry))) this.find(`${entry} is missing`);
    }
  }
}

const KINDS = {
  optimise: { make: OptimiseBench, slot: 25 },
  revert: { make: RevertBench, slot: 26 },
  record: { make: RecordBench, slot: 27 },
  play: { make: PlayBench, slot: 28 },
  update: { make: UpdateBench, slot: 29 },
};

// Share N takes the five slots below share N - 1's.
const SHARES = 5;
const share = Number(process.env.VQ_KILL_SHARE ?? 0);
if (!Number.isInteger(share) || share < 0 || share >= SHARES) throw new Error(`VQ_KILL_SHARE ${process.env.VQ_KILL_SHARE}: 0 to ${SHARES - 1}`);

async function runKind(kind, count, seed) {
  const bench = new KINDS[kind].make(kind, KINDS[kind].slot - 5 * share, generator(seed), share);
  try {
    await bench.setUp();
    for (bench.cycle = 1; bench.cycle <= count; ++bench.cycle) {
      try {
        await bench.once();
      } catch (error) {
        // A crash's backtrace follows its first line by a moment.
        if (bench.program?.output?.includes("Unhandled")) await sleep(3000);
        const crashed = bench.program?.output?.includes("Unhandled");
        const output = bench.program?.output?.trim().slice(crashed ? -6000 : -400);
        if (error instanceof HarnessError) {
          bench.harness.push(`kill ${bench.cycle}: ${error.message}`);
          console.log(`kills: ${kind} kill ${bench.cycle}: the harness failed: ${error.message}`);
          continue;
        }
        bench.find(`the cycle failed: ${error.stack ?? error}${output ? `\nthe program said: ${output}` : ""}; it ended with ${bench.program?.code}`);
        await bench.kill().catch(() => null);
        await bench.start().catch(() => null);
      }
      console.log(`kills: ${kind} ${bench.cycle}/${count} (killed at ${bench.moments.at(-1)})`);
    }
    await bench.quit();
  } catch (error) {
    bench.findings.push(`setting up or ending: ${error.stack ?? error}`);
  } finally {
    await bench.pc.down({ keep: bench.findings.length > 0 });
    await bench.source?.close();
  }
  return bench;
}

const [countArg, ...chosen] = process.argv.slice(2);
const total = Number(countArg ?? 100);
const kinds = chosen.length ? chosen : Object.keys(KINDS);
for (const kind of kinds) if (!KINDS[kind]) throw new Error(`no kind ${kind}: ${Object.keys(KINDS).join(", ")}`);
const seed = Number(process.env.VQ_KILL_SEED ?? Math.floor(Math.random() * 2 ** 31));
console.log(`kills: ${total} kills over ${kinds.join(", ")}; seed ${seed}${share ? `; share ${share}` : ""}`);
const benches = await Promise.all(
  kinds.map((kind, i) => runKind(kind, Math.floor(total / kinds.length) + (i < total % kinds.length ? 1 : 0), seed + i)),
);
let failed = 0;
for (const bench of benches) {
  console.log(`\n${bench.kind}: ${bench.cycle - 1} kill(s), ${bench.findings.length} finding(s)`);
  for (const finding of bench.findings) console.log(`  ${finding}`);
  if (bench.harness.length) console.log(`  ${bench.harness.length} cycle(s) not judged, the harness failed:`);
  for (const problem of bench.harness) console.log(`    ${problem}`);
  if (bench.findings.length) ++failed;
}
console.log(`\n${benches.length - failed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
