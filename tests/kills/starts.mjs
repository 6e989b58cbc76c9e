// Starts the program again and again over normal, empty and damaged state files and times each start
// until the program serves; prints every start slower than the limit and the slowest of all. Run it
// while the machine is busy with other work, as a player's PC or CI's machine may be.
//   node tests/kills/starts.mjs [COUNT]     (./dev starts; 300 starts)
// It uses the test PC of slot 32; the data folder and the program log of a slow start are kept in
// build/e2e/starts/slow-N.
import { cpSync, mkdirSync, readdirSync, rmSync } from "node:fs";
import { availableParallelism, loadavg } from "node:os";
import path from "node:path";
import { setTimeout as sleep } from "node:timers/promises";
import { DAMAGE, damageEverything } from "../e2e/lib/state_files.mjs";
import { TestPc } from "../e2e/lib/test_pc.mjs";
import { waitFor } from "../e2e/lib/wait.mjs";

// A start that takes longer than this to serve is a fault a player would notice.
const SLOW_START_MS = 5000;
// How long a start is waited for before it counts as stalled and is killed.
const STALL_MS = 60000;

const pc = new TestPc("starts", 32);
const data = (name = "") => path.join(pc.folder, "data", name);
const normalCopy = path.join(pc.home, "normal-data");
const normalConfig = path.join(pc.home, "normal-config.json");

// The state a player's PC has after some use: the program started, a game played with game mode
// on, an analysis saved, and the program quit.
async function makeNormalState() {
  const { program, serving } = await pc.startServing();
  const get = async (pathname) => (await pc.fetch(serving.port, pathname, { signal: AbortSignal.timeout(60000) })).json();
  await get("/api/checks?refresh=1");
  const game = pc.startStandInGame();
  await waitFor(async () => (await get("/api/gsession")).status?.active === true, "game mode following the game");
  await waitFor(async () => {
    const checks = await get("/api/checks");
    return !checks.pending && !checks.never && checks.bg !== true;
  }, "a finished analysis", 180000);
  game.child.kill("SIGKILL");
  pc.killWindowsProgram("cod25-cod.exe");
  await waitFor(async () => (await get("/api/metrics")).game?.running === false, "the game's end");
  await pc.quit(serving.port);
  await pc.exited(program, 60000);
  rmSync(normalCopy, { recursive: true, force: true });
  cpSync(data(), normalCopy, { recursive: true });
  cpSync(path.join(pc.folder, "config.json"), normalConfig);
}

// The kinds of state a start meets, taken in turn.
const KINDS = [
  {
    name: "normal",
    lay() {
      rmSync(data(), { recursive: true, force: true });
      cpSync(normalCopy, data(), { recursive: true });
      cpSync(normalConfig, path.join(pc.folder, "config.json"));
    },
  },
  ...Object.keys(DAMAGE).map((damage) => ({
    name: damage,
    lay() {
      rmSync(data(), { recursive: true, force: true });
      cpSync(normalCopy, data(), { recursive: true });
      damageEverything(data(), damage);
    },
  })),
];

// One start: the time until it serves, or null when it stalled or ended first.
async function timedStart() {
  const started = Date.now();
  const program = pc.start(["--no-window"]);
  let serving = null;
  try {
    serving = await pc.waitServing(STALL_MS, program);
  } catch {
    // stalled or ended: looked at below
  }
  const ms = serving ? Date.now() - started : null;
  return { program, serving, ms };
}

async function end({ program, serving }) {
  if (serving) await pc.quit(serving.port).catch(() => null);
  if (await Promise.race([program.exit.then(() => true), sleep(30000).then(() => false)])) return;
  pc.killWindowsProgram("vqcontrol.exe");
  await program.exit;
}

function keepSlow(index, kind, ms, program) {
  const folder = path.join(pc.home, `slow-${index}`);
  mkdirSync(folder, { recursive: true });
  cpSync(data(), path.join(folder, "data"), { recursive: true });
  const what =
    ms !== null
      ? `took ${ms} ms`
      : program.code !== undefined
        ? `ended with ${program.code} without serving`
        : `did not serve within ${STALL_MS} ms`;
  console.log(`starts: start ${index} over ${kind} state ${what}; kept in ${folder}`);
  const output = program.output.trim();
  if (output) console.log(`starts: the program said: ${output.slice(-600)}`);
}

const count = Number(process.argv[2] ?? 300);
await pc.up();
await pc.installTools();
for (const stale of readdirSync(pc.home).filter((name) => name.startsWith("slow-"))) {
  rmSync(path.join(pc.home, stale), { recursive: true, force: true });
}
await makeNormalState();
console.log(`starts: ${count} starts on ${availableParallelism()} cores, load ${loadavg()[0].toFixed(1)}`);

const times = [];
try {
  for (let index = 1; index <= count; ++index) {
    const kind = KINDS[(index - 1) % KINDS.length];
    kind.lay();
    const start = await timedStart();
    times.push({ index, kind: kind.name, ms: start.ms ?? Number.POSITIVE_INFINITY });
    if (start.ms === null || start.ms > SLOW_START_MS) keepSlow(index, kind.name, start.ms, start.program);
    await end(start);
    if (index % 25 === 0) console.log(`starts: ${index}/${count}, load ${loadavg()[0].toFixed(1)}`);
  }
} finally {
  await pc.down({ keep: times.some((time) => time.ms > SLOW_START_MS) });
}

const sorted = [...times].sort((a, b) => b.ms - a.ms);
const median = [...times].sort((a, b) => a.ms - b.ms)[Math.floor(times.length / 2)];
for (const kind of KINDS) {
  const own = times.filter((time) => time.kind === kind.name);
  const slowest = Math.max(...own.map((time) => time.ms));
  console.log(`starts: ${kind.name}: ${own.length} starts, slowest ${slowest} ms`);
}
console.log(`starts: median ${median?.ms} ms; slowest ${sorted[0]?.ms} ms (start ${sorted[0]?.index}, ${sorted[0]?.kind})`);
const slow = times.filter((time) => time.ms > SLOW_START_MS);
console.log(`\n${times.length - slow.length} passed, ${slow.length} failed`);
process.exit(slow.length ? 1 : 0);
