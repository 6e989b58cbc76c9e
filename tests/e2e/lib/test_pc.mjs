// One test PC for one test file: its own Wine prefix (a copy of the template of tests/pc/make-prefix),
// its own Xvfb display and its own ten ports, with the installed program copied into a folder of its
// own. Screenshots go to build/e2e/. Each checkout of the project claims a block of displays and ports
// of its own, so that two checkouts on one machine can run their tests at the same time.
import { execFile, spawn } from "node:child_process";
import {
  closeSync,
  copyFileSync,
  cpSync,
  existsSync,
  mkdirSync,
  openSync,
  readFileSync,
  readSync,
  readdirSync,
  rmSync,
  statSync,
  writeFileSync,
} from "node:fs";
import { tmpdir } from "node:os";
import { afterEach, beforeEach } from "node:test";
import { setTimeout as sleep } from "node:timers/promises";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { promisify } from "node:util";
import { recordFetchReply, recordPageReplies } from "./replies.mjs";
import { SAFETY_NET_MS } from "./wait.mjs";

const run = promisify(execFile);
export const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../../..");
export const shots = path.join(root, "build/e2e");
const pcCommand = path.join(root, "tests/pc/pc");

// The program under test: the installed folder, unless tests/e2e/run chose another one.
export const productDir = process.env.VQ_E2E_PRODUCT ?? path.join(root, "build/VQControl");
// The harness's probe (tests/pc/probe/probe.c), built by tests/e2e/run.
export const probeDir = process.env.VQ_E2E_PROBE ?? path.join(root, "build/e2e/tools/probe");
// What the program does not do yet, as tests/e2e/run found in its sources: "tray", "layered", "hotkey".
export const pending = new Set((process.env.VQ_E2E_PENDING ?? "").split(/\s+/).filter(Boolean));
const winlist = process.env.VQ_E2E_WINLIST ?? path.join(root, "build/e2e/tools/winlist.exe");

export const displayName = "VQ Control";

// Slots 0 to 29 lie in the block's first range; the later ones in a second range after every block's
// first, so that adding slots moved no display or port of the first ones.
const FIRST_SLOTS = 30;
export const SLOTS = 40;
const BLOCKS = 40;

const claims = path.join(tmpdir(), "vq-e2e-blocks");

// The block of this checkout: the one whose claim names its folder, else the first unclaimed one. A
// claim is a folder made atomically, so two checkouts starting at once cannot take the same block.
function claimBlock() {
  mkdirSync(claims, { recursive: true });
  for (let block = 0; block < BLOCKS; ++block) {
    const owner = path.join(claims, String(block), "checkout");
    if (existsSync(owner) && readFileSync(owner, "utf8") === root) return block;
  }
  for (let block = 0; block < BLOCKS; ++block) {
    try {
      mkdirSync(path.join(claims, String(block)));
    } catch {
      continue;
    }
    writeFileSync(path.join(claims, String(block), "checkout"), root);
    return block;
  }
  throw new Error(`every block of ${claims} is claimed`);
}

const block = claimBlock();
const later = SLOTS - FIRST_SLOTS;
const displayOf = (slot) =>
  slot < FIRST_SLOTS ? 200 + FIRST_SLOTS * block + slot : 200 + FIRST_SLOTS * BLOCKS + later * block + slot - FIRST_SLOTS;
const firstPortOf = (slot) =>
  slot < FIRST_SLOTS
    ? 30000 + 10 * (FIRST_SLOTS * block + slot)
    : 30000 + 10 * (FIRST_SLOTS * BLOCKS + later * block + slot - FIRST_SLOTS);

function processAlive(pid) {
  try {
    process.kill(pid, 0);
    return true;
  } catch (error) {
    return error.code === "EPERM";
  }
}

// A slot is one test file's alone: two PCs on one display and one set of ports would answer each
// other's programs. The claim is a file made atomically that names the claiming process; a claim
// whose process is gone is taken over.
function claimSlot(slot, name) {
  const file = path.join(claims, String(block), `slot-${slot}`);
  for (let attempt = 0; attempt < 2; ++attempt) {
    try {
      writeFileSync(file, `${process.pid} ${name}`, { flag: "wx" });
      return file;
    } catch (error) {
      if (error.code !== "EEXIST") throw error;
    }
    const [pid, holder] = readFileSync(file, "utf8").split(" ");
    if (Number(pid) === process.pid && holder === name) return file;
    // A claim left empty by a run killed while making it names no process (and pid 0 would be this
    // process's own group): it is taken over.
    const owner = Number(pid);
    if (Number.isInteger(owner) && owner > 0 && processAlive(owner))
      throw new Error(`slot ${slot} of ${name} is in use by ${holder} (process ${pid})`);
    rmSync(file, { force: true });
  }
  throw new Error(`slot ${slot} of ${name} could not be claimed`);
}

// A log's tail printed with a failure.
const LOG_LINES_SHOWN = 120;

// The lines of a file after its first `from` bytes, the last LOG_LINES_SHOWN of them.
function logTail(file, from) {
  const size = statSync(file).size;
  if (size <= from) return "";
  const buffer = Buffer.alloc(size - from);
  const fd = openSync(file, "r");
  try {
    readSync(fd, buffer, 0, buffer.length, from);
  } finally {
    closeSync(fd);
  }
  const lines = buffer.toString("utf8").split("\n");
  const shown = lines.slice(-LOG_LINES_SHOWN - 1).join("\n");
  return lines.length > LOG_LINES_SHOWN + 1 ? `[${lines.length - LOG_LINES_SHOWN - 1} earlier lines]\n${shown}` : shown;
}

// Every *.log below a folder; links (the prefix's drive letters) are not followed.
function logsBelow(folder, found = []) {
  let entries = [];
  try {
    entries = readdirSync(folder, { withFileTypes: true });
  } catch {
    return found;
  }
  for (const entry of entries) {
    const full = path.join(folder, entry.name);
    if (entry.isDirectory()) logsBelow(full, found);
    else if (entry.isFile() && entry.name.endsWith(".log")) found.push(full);
  }
  return found;
}

export class TestPc {
  constructor(name, slot, { product = productDir } = {}) {
    if (slot < 0 || slot >= SLOTS) throw new Error(`slot ${slot}: the harness has ${SLOTS} slots`);
    this.name = name;
    this.slot = slot;
    this.display = displayOf(slot);
    this.firstPort = firstPortOf(slot);
    this.home = path.join(root, "build/e2e", name);
    this.prefix = path.join(this.home, "prefix");
    this.folder = path.join(this.home, "VQControl");
    this.recordPath = path.join(this.folder, "data", "instancia.json");
    this.product = product;
    this.processes = [];
    this.env = {
      ...process.env,
      WINEPREFIX: this.prefix,
      WINEDEBUG: "-all",
      WINEDLLOVERRIDES: "mscoree,mshtml=",
      DISPLAY: `:${this.display}`,
      VQ_DISPLAY: String(this.display),
    };
    // Under the test runner a failing test prints what its PC's programs wrote while it ran.
    if (process.env.NODE_TEST_CONTEXT) {
      beforeEach(() => this.markLogs());
      afterEach((context) => {
        if (!context.passed) process.stderr.write(this.logsSinceMark(context.name));
      });
    }
  }

  // The program's logs in its data folder and the stand-ins' logs of calls, in the prefix, beside the
  // tools and beside the game.
  logFiles() {
    const folders = [
      path.join(this.folder, "data"),
      path.join(this.folder, "tools"),
      path.join(this.prefix, "drive_c/ProgramData/VQStandIns"),
      path.join(this.home, "game"),
    ];
    return folders.flatMap((folder) => logsBelow(folder));
  }

  // Remembers how long each log is, so that a failure prints only what came after.
  markLogs() {
    this.logMarks = new Map();
    for (const file of this.logFiles()) {
      try {
        this.logMarks.set(file, statSync(file).size);
      } catch {
        // the log went while it was read
      }
    }
  }

  // What the logs gained since the mark, each under its name relative to the PC's folder.
  logsSinceMark(testName) {
    let text = `\n--- ${this.name}: logs written during "${testName}" ---\n`;
    let any = false;
    for (const file of this.logFiles()) {
      let tail = "";
      try {
        tail = logTail(file, this.logMarks?.get(file) ?? 0).trimEnd();
      } catch {
        continue;
      }
      if (!tail) continue;
      any = true;
      text += `--- ${path.relative(this.home, file)}\n${tail}\n`;
    }
    const output = this.processes.map((started) => started.output?.trim()).filter(Boolean);
    if (output.length) {
      any = true;
      text += `--- the program's own output\n${output.join("\n").split("\n").slice(-40).join("\n")}\n`;
    }
    return any ? `${text}--- end of ${this.name}'s logs ---\n` : `${text}(no log was written)\n`;
  }

  // Makes the PC anew and installs the program in it.
  async up() {
    await this.down();
    this.slotClaim = claimSlot(this.slot, this.name);
    rmSync(this.home, { recursive: true, force: true });
    mkdirSync(shots, { recursive: true });
    await run(pcCommand, ["up", this.prefix], { env: this.env });
    cpSync(this.product, this.folder, { recursive: true });
    // The outside network services and the pinged hosts on loopback: nothing leaves the machine.
    await run(path.join(root, "tests/pc/tools.d/netservices"), [this.folder], { env: this.env });
    return this;
  }

  // Puts the stand-ins of the outside tools into the program's `tools` folder, as the installer's
  // tools would be: PresentMon and the hardware monitor.
  async installTools() {
    const steps = path.join(root, "tests/pc/tools.d");
    for (const step of readdirSync(steps).sort()) {
      if (!step.startsWith(".")) await run(path.join(steps, step), [this.folder], { env: this.env });
    }
  }

  // A DWORD value of the PC's registry as `reg query` prints it, or null when there is none.
  async regQuery(key, name) {
    try {
      const { stdout } = await run("wine", ["reg", "query", key, "/v", name], { env: this.env });
      const line = stdout.split(/\r?\n/).find((l) => l.includes(name));
      return line ? line.trim().split(/\s+/).slice(-1)[0] : null;
    } catch {
      return null;
    }
  }

  async regAdd(key, name, data) {
    await run("wine", ["reg", "add", key, "/v", name, "/t", "REG_DWORD", "/d", String(data), "/f"], {
      env: this.env,
    });
  }

  // Writes settings into the program's config.json, over what it holds.
  writeConfig(values) {
    const file = path.join(this.folder, "config.json");
    const current = existsSync(file) ? JSON.parse(readFileSync(file, "utf8")) : {};
    writeFileSync(file, JSON.stringify({ ...current, ...values }, null, 2));
  }

  // The stand-in game: a live cod25-cod.exe with a window, started from a folder of its own; under
  // another executable name it stands in for another served game.
  startStandInGame(exe = "cod25-cod.exe") {
    const built = path.join(root, "build/windows/tests/pc/standins/game/cod25-cod.exe");
    const folder = path.join(this.home, "game");
    mkdirSync(folder, { recursive: true });
    cpSync(built, path.join(folder, exe));
    const game = spawn("wine", [path.join(folder, exe)], { cwd: folder, env: this.env, stdio: "ignore" });
    const started = { child: game, output: "" };
    started.exit = new Promise((resolve) => game.on("exit", resolve));
    this.processes.push(started);
    return started;
  }

  // The command lines of the PC's running Windows programs whose command line matches.
  programsMatching(pattern) {
    const found = [];
    for (const entry of readdirSync("/proc")) {
      if (!/^\d+$/.test(entry)) continue;
      try {
        const environ = readFileSync(`/proc/${entry}/environ`, "latin1").split("\0");
        if (!environ.includes(`WINEPREFIX=${this.prefix}`)) continue;
        const cmdline = readFileSync(`/proc/${entry}/cmdline`, "latin1").replaceAll("\0", " ");
        if (pattern.test(cmdline)) found.push(cmdline.trim());
      } catch {
        // the process ended while it was read
      }
    }
    return found;
  }

  // Ends, as a crash would, the PC's Windows programs whose command line names `image`.
  killWindowsProgram(image) {
    const needle = image.toLowerCase();
    for (const entry of readdirSync("/proc")) {
      if (!/^\d+$/.test(entry)) continue;
      try {
        const environ = readFileSync(`/proc/${entry}/environ`, "latin1").split("\0");
        const cmdline = readFileSync(`/proc/${entry}/cmdline`, "latin1").toLowerCase();
        if (environ.includes(`WINEPREFIX=${this.prefix}`) && cmdline.includes(needle)) process.kill(Number(entry), "SIGKILL");
      } catch {
        // the process ended while it was read
      }
    }
  }

  // Takes the NVIDIA library and the counters' stand-in away from the PC: Wine's own counter library
  // then answers, which knows none of the counters the program asks for.
  async removeDriverStandIns() {
    rmSync(path.join(this.prefix, "drive_c/Program Files/NVIDIA Corporation"), { recursive: true, force: true });
    await run("wine", ["reg", "delete", "HKCU\\Software\\Wine\\DllOverrides", "/v", "pdh", "/f"], { env: this.env });
    cpSync("/usr/lib/x86_64-linux-gnu/wine/x86_64-windows/pdh.dll", path.join(this.prefix, "drive_c/windows/system32/pdh.dll"));
  }

  // Ends every program of the PC; the prefix is removed too unless asked to keep it.
  async down({ keep = false } = {}) {
    // A program whose wineserver is gone waits for ever; ours are ended by their own ids.
    for (const started of this.processes) {
      if (started.child.exitCode === null && started.child.signalCode === null) started.child.kill("SIGKILL");
    }
    this.processes = [];
    if (existsSync(this.prefix)) await run(pcCommand, ["down", this.prefix], { env: this.env });
    if (!keep && !process.env.VQ_E2E_KEEP) rmSync(this.prefix, { recursive: true, force: true });
    if (this.slotClaim) rmSync(this.slotClaim, { force: true });
    this.slotClaim = undefined;
  }

  // Starts vqcontrol.exe with the PC's first port, or another; resolves nothing: use exited(),
  // waitServing() and waitWindow(). What it writes is kept, and printed when the test fails.
  start(args = [], { port = this.firstPort } = {}) {
    const exe = path.join(this.folder, "vqcontrol.exe");
    const child = spawn("wine", [exe, "--port", String(port), ...args], {
      cwd: this.folder,
      env: this.env,
      stdio: ["ignore", "pipe", "pipe"],
    });
    const started = { child, output: "", code: undefined };
    child.stdout.on("data", (data) => (started.output += data));
    child.stderr.on("data", (data) => (started.output += data));
    started.exit = new Promise((resolve) =>
      child.on("exit", (code, signal) => {
        started.code = code ?? signal;
        resolve(started.code);
      }),
    );
    this.processes.push(started);
    return started;
  }

  // State files an earlier run left in the data folder: each name given the fixture of tests/e2e/fixtures
  // it is copied from.
  leaveFixtures(files) {
    const data = path.join(this.folder, "data");
    mkdirSync(data, { recursive: true });
    for (const [name, fixture] of Object.entries(files)) copyFileSync(path.join(root, "tests/e2e/fixtures", fixture), path.join(data, name));
  }

  // Brings the PC up with the program's tools installed, then starts the program and waits until it serves.
  async upServing() {
    await this.up();
    await this.installTools();
    return this.startServing();
  }

  // Starts the program and waits until it serves.
  async startServing(args = ["--no-window"]) {
    const program = this.start(args);
    return { program, serving: await this.waitServing(undefined, program) };
  }

  // A changing request as the page sends it: the body as JSON, with the session token (read from the
  // home page unless given) and any further headers.
  async post(port, pathname, body = {}, { token, headers = {} } = {}) {
    return this.fetch(port, pathname, {
      method: "POST",
      headers: { "Content-Type": "application/json", "X-Token": token ?? (await this.token(port)), ...headers },
      body: JSON.stringify(body),
    });
  }

  // The same for a route that answers every body: its JSON, or a failure naming the route and status.
  async postJson(port, pathname, body = {}, options = {}) {
    const reply = await this.post(port, pathname, body, options);
    if (reply.status !== 200) throw new Error(`${pathname} answered ${reply.status}`);
    return reply.json();
  }

  // Holds `file` open from another program of the PC (the file lock stand-in) until the returned
  // child is ended; `alone` shares it with nobody, not even readers.
  async holdOpen(file, { alone = false } = {}) {
    const built = path.join(root, "build/windows/tests/pc/standins/filelock/filelock.exe");
    const args = [built, `Z:${file.replaceAll("/", "\\")}`, "600", ...(alone ? ["alone"] : [])];
    const child = spawn("wine", args, { env: this.env, stdio: ["ignore", "pipe", "pipe"] });
    this.processes.push({ child, output: "" });
    let output = "";
    await new Promise((resolve, reject) => {
      child.stdout.on("data", (data) => {
        output += data;
        if (output.includes("locked")) resolve();
      });
      child.stderr.on("data", (data) => (output += data));
      child.on("exit", (code) => reject(new Error(`filelock ended with ${code}: ${output}`)));
    });
    return child;
  }

  // Asks the program on that port to quit, as its page does: POST /api/quit with the session token.
  async quit(port) {
    return this.post(port, "/api/quit");
  }

  // The exit code of a started program, or a failure after the time-out (a safety net: an exit puts
  // back what was changed for play first, which a busy machine makes slow).
  async exited(started, timeoutMs = 60000) {
    const timeout = sleep(timeoutMs).then(() => "still running");
    const result = await Promise.race([started.exit, timeout]);
    if (result === "still running") throw new Error(`the program did not exit within ${timeoutMs} ms`);
    return result;
  }

  // The program log of the data folder, or an empty text.
  programLog() {
    try {
      return readFileSync(path.join(this.folder, "data", "vqcontrol.log"), "utf8");
    } catch {
      return "";
    }
  }

  instanceRecord() {
    try {
      return JSON.parse(readFileSync(this.recordPath, "utf8"));
    } catch {
      return null;
    }
  }

  // Waits until the instance record names a port whose home page holds the display name. A start
  // serves within a second or two; the limit is a safety net for a busy machine, and the last look is
  // taken at the limit or after it. Given the started program, fails as soon as it ends without
  // serving, with what it said.
  async waitServing(timeoutMs = 90000, started = null) {
    const end = Date.now() + timeoutMs;
    for (;;) {
      const asked = Date.now();
      if (started && started.code !== undefined) {
        throw new Error(`the program ended with ${started.code} before it served\n${started.output}`);
      }
      const record = this.instanceRecord();
      if (record && Number.isInteger(record.port)) {
        const page = await this.fetch(record.port, "/").catch(() => null);
        if (page && page.status === 200 && (await page.text()).includes(displayName)) {
          return { port: record.port, url: `http://127.0.0.1:${record.port}/`, record };
        }
      }
      if (asked >= end) break;
      await sleep(Math.min(100, Math.max(0, end - Date.now())));
    }
    const outputs = this.processes.map((p) => p.output).join("\n");
    throw new Error(`the program did not serve within ${timeoutMs} ms\n${outputs}`);
  }

  // A request to the program; the limit is a safety net, far above what a route takes on a busy machine.
  async fetch(port, pathname, init = {}) {
    const response = await fetch(`http://127.0.0.1:${port}${pathname}`, { signal: AbortSignal.timeout(SAFETY_NET_MS), ...init });
    recordFetchReply(pathname, init, response);
    return response;
  }

  // The session token, as the served home page carries it.
  async token(port) {
    const html = await (await this.fetch(port, "/")).text();
    const match = html.match(/\b[0-9a-f]{32}\b/);
    if (!match) throw new Error("the home page carries no session token");
    return match[0];
  }

  // The top-level windows as Windows programs see them (tests/pc/probe/winlist.c).
  async windows() {
    const { stdout } = await run("wine", [winlist], { env: this.env });
    return stdout
      .split("\n")
      .filter((line) => line.trim().startsWith("{"))
      .map((line) => JSON.parse(line));
  }

  // The first window that matches. A listing starts a Windows program, which a busy machine makes
  // slow, so the last one is asked at the limit or after it: a window that came in time is always
  // seen. Given the started program whose window it is, fails as soon as that program ends without
  // showing it, with its exit code, instead of waiting out the limit.
  async waitWindow(predicate, what, timeoutMs = 60000, started = null) {
    const begun = Date.now();
    const end = begun + timeoutMs;
    for (;;) {
      const asked = Date.now();
      const windows = await this.windows();
      const found = windows.find(predicate);
      if (found) return found;
      const shown = () => JSON.stringify(windows, null, 1);
      if (started && started.code !== undefined) {
        throw new Error(`the program ended with ${started.code} before it showed its ${what}; windows: ${shown()}`);
      }
      if (asked >= end) {
        const running = started ? "; the program still runs" : "";
        const late = asked - begun;
        throw new Error(`no ${what} within ${timeoutMs} ms${running}; the windows ${late} ms into the wait: ${shown()}`);
      }
      await sleep(Math.min(200, Math.max(0, end - Date.now())));
    }
  }

  async screenshot(step, crop) {
    const file = path.join(shots, `${this.name}-${step}.png`);
    const args = ["-display", `:${this.display}`, "-window", "root"];
    if (crop) args.push("-crop", `${crop.width}x${crop.height}+${crop.x}+${crop.y}`);
    await run("import", [...args, file], { env: this.env });
    return file;
  }

  // Number of distinct colours in a part of the screen: 1 means nothing is drawn there.
  async colours(crop) {
    const { stdout } = await run(
      "convert",
      [
        `x:root`,
        "-crop",
        `${crop.width}x${crop.height}+${crop.x}+${crop.y}`,
        "+repage",
        "-format",
        "%k",
        "info:",
      ],
      { env: this.env },
    );
    return Number(stdout.trim());
  }

  async xdotool(...args) {
    return (await run("xdotool", args, { env: this.env })).stdout.trim();
  }

  // A stand-in for the game: a normal window that has the keyboard focus, as a game has while the
  // player presses a hotkey. Wine delivers a hotkey only while one of its windows has the focus.
  async startGame() {
    const game = spawn("wine", ["notepad.exe"], { env: this.env, stdio: "ignore" });
    this.processes.push({ child: game, output: "" });
    const window = await this.waitWindow((w) => w.visible && /Notepad/.test(w.title), "game window");
    const ids = await this.xdotool("search", "--name", window.title);
    const id = ids.split("\n")[0];
    await this.xdotool("windowactivate", "--sync", id).catch(() => this.xdotool("windowfocus", "--sync", id));
    return id;
  }

  async key(combo) {
    await this.xdotool("key", "--clearmodifiers", combo);
  }
}

// Chromium of Debian, driven by Playwright; the flags keep it off a network this machine does not have.
// A tab of the window's size whose script and console errors go into `errors`.
export async function watchedPage(browser, errors) {
  const page = await browser.newPage({ viewport: { width: 1280, height: 720 } });
  page.on("console", (message) => message.type() === "error" && errors.push(message.text()));
  page.on("pageerror", (error) => errors.push(String(error)));
  return page;
}

// Every reply its tabs receive is recorded for the check of the page's types (lib/replies.mjs), and every
// tab and context waits on the page with the harness's safety net, not with Playwright's 30 s, which a
// busy machine can use up while the page is still right. Playwright lets a page open windows whenever
// it likes; with `popupBlocking` the browser blocks them as the program's own window does, where only a
// window opened shortly after the player's click gets through.
export async function launchChromium({ popupBlocking = false } = {}) {
  const { chromium } = await import("playwright-core");
  const browser = await chromium.launch({
    executablePath: process.env.VQ_CHROMIUM ?? "/usr/bin/chromium",
    headless: true,
    ignoreDefaultArgs: popupBlocking ? ["--disable-popup-blocking"] : [],
    args: [
      "--disable-gpu",
      "--disable-quic",
      "--no-first-run",
      "--disable-background-networking",
      "--disable-component-update",
      "--disable-sync",
    ],
  });
  const newContext = browser.newContext.bind(browser);
  // newPage makes its context through this too.
  browser.newContext = async (options) => {
    const context = await newContext(options);
    context.setDefaultTimeout(SAFETY_NET_MS);
    recordPageReplies(context);
    return context;
  };
  return browser;
}
