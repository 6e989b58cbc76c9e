#!/usr/bin/env node
// The program under bad input (./dev hammer [SECONDS] [CLIENTS]): the real vqcontrol.exe on the test PC
// with the stand-in game running, every route of its tables sent missing, mistyped, huge and deeply
// nested values, bad UTF-8 and wrong methods from several clients at once, while a watcher asks
// /api/version twice a second. The game is closed for the last quarter of the run so that the changing
// actions reach their handlers too. /api/quit comes last, with a bad body, and must end the program with
// code 0. Any 5xx, reply later than its limit, connection dropped without a reply, or the program gone
// is a fault; the faults and their requests are written to build/hammer/faults.txt
// (build/hammer-SLOT/ for a run on another slot).
import { mkdirSync, writeFileSync } from "node:fs";
import path from "node:path";
import { setTimeout as sleep } from "node:timers/promises";
import {
  bodyKeys,
  bodyWords,
  describe,
  firstPass,
  hammer,
  queryKeys,
  random,
  randomCase,
  routeTables,
  send,
  termsDate,
} from "./lib/bad_requests.mjs";
import { TestPc, root } from "./lib/test_pc.mjs";

const seconds = Number(process.argv[2] ?? 120);
const clients = Number(process.argv[3] ?? 8);
const seed = Number(process.env.VQ_HAMMER_SEED ?? Date.now() % 1000000);
const replyLimitMs = 30000;
// A PDF export waits up to 90 s for the browser, besides gathering the report it names the file by.
const replyLimitsMs = { "/api/report/pdf": 150000, "/api/manual/pdf": 120000 };
const pingLimitMs = 5000;
// Another slot (VQ_HAMMER_SLOT) lets runs of other seeds go beside this one, each on its own PC.
const slot = Number(process.env.VQ_HAMMER_SLOT ?? 15);
const name = slot === 15 ? "hammer" : `hammer-${slot}`;
const out = path.join(root, "build", name);

// The routes that end the program or hand it to another copy come last, on their own.
const lastRoutes = new Set(["/api/quit"]);

const pc = new TestPc(name, slot);

async function waitFor(check, what, timeoutMs = 60000) {
  const end = Date.now() + timeoutMs;
  while (Date.now() < end) {
    if (await check().catch(() => false)) return;
    await sleep(500);
  }
  throw new Error(`no ${what} within ${timeoutMs} ms`);
}

// In a random order: the routes' cases mixed as the requests of several pages would be.
function shuffle(list, rng) {
  for (let i = list.length - 1; i > 0; --i) {
    const j = rng.int(i + 1);
    [list[i], list[j]] = [list[j], list[i]];
  }
}

async function gameRunning(port) {
  const reply = await pc.fetch(port, "/api/metrics");
  return (await reply.json()).game?.running === true;
}

// Asks /api/version twice a second until stopped; every slow or missing answer is a fault.
function watch(port, faults, inFlight) {
  let stop = false;
  const done = (async () => {
    while (!stop) {
      const reply = await send(port, { route: "/api/version", method: "GET", name: "watch" }, { limitMs: pingLimitMs });
      if (reply.error || reply.status !== 200) {
        faults.push({ route: "/api/version", method: "GET", name: "watch", fault: reply.error ?? `status ${reply.status}`, ms: reply.ms });
        const waiting = [...inFlight].map((f) => `${f.route} ${Date.now() - f.since} ms`).join(", ");
        console.error(`hammer: /api/version did not answer: ${reply.error ?? reply.status}; waiting: ${waiting}`);
      }
      await sleep(500);
    }
  })();
  return async () => {
    stop = true;
    await done;
  };
}

async function main() {
  mkdirSync(out, { recursive: true });
  const tables = routeTables();
  const vocabulary = { tables, keys: bodyKeys(), words: bodyWords(), queries: queryKeys(), accept: termsDate() };
  const served = { get: tables.get, post: tables.post.filter((route) => !lastRoutes.has(route)) };
  const plan = { ...vocabulary, tables: served };
  console.error(
    `hammer: ${tables.get.length} GET and ${tables.post.length} POST routes, ${vocabulary.keys.length} body keys, ` +
      `${vocabulary.words.length} words, ${clients} clients, ${seconds} s, seed ${seed}`,
  );

  await pc.up();
  await pc.installTools();
  const { program, serving } = await pc.startServing();
  const port = serving.port;
  const token = await pc.token(port);
  const game = pc.startStandInGame();
  await waitFor(() => gameRunning(port), "running game");

  // Every case is made before the clock starts: making them takes seconds of this process's one
  // thread, and the watcher would count that wait against the program.
  const cases = firstPass({ ...plan, full: true });
  const closedCases = firstPass({ ...plan, tables: { get: [], post: served.post }, full: false });

  const started = Date.now();
  const faults = [];
  const slowest = new Map();
  const counter = { sent: 0 };
  const statuses = new Map();
  const progress = setInterval(() => console.error(`hammer: ${counter.sent} requests, ${Math.round((Date.now() - started) / 1000)} s`), 30000);
  const report = (found) => console.error(`hammer: ${found.fault} (${found.ms} ms): ${describe(found.request).slice(0, 300)}`);
  const inFlight = new Set();
  const stopWatch = watch(port, faults, inFlight);
  const rng = random(seed);
  const playingUntil = started + seconds * 750;
  const end = started + seconds * 1000;

  shuffle(cases, rng);
  let sent = 0;
  // What both stretches share: the clients, the reply limit and where faults and figures go.
  const sending = { token, clients, limitMs: replyLimitMs, limitsMs: replyLimitsMs, onFault: report, slowest, counter, inFlight, statuses };
  const playing = await hammer(port, {
    ...sending,
    cases,
    more: () => (Date.now() < playingUntil ? randomCase(rng, plan) : null),
  });
  faults.push(...playing.faults);
  sent += playing.sent;
  console.error(`hammer: ${playing.sent} requests while the game ran, ${Math.round((Date.now() - started) / 1000)} s`);

  game.child.kill("SIGKILL");
  pc.killWindowsProgram("cod25-cod.exe");
  await waitFor(async () => !(await gameRunning(port)), "game end");
  shuffle(closedCases, rng);
  const closed = await hammer(port, {
    ...sending,
    cases: closedCases,
    more: () => (Date.now() < end ? randomCase(rng, plan) : null),
  });
  faults.push(...closed.faults);
  sent += closed.sent;
  await stopWatch();
  clearInterval(progress);

  const alive = program.code === undefined;
  if (!alive) faults.push({ route: "", method: "", name: "program", fault: `the program ended with ${program.code}` });
  const log = pc.programLog();
  for (const line of log.split("\n").filter((l) => /servidor: .* falló/.test(l))) {
    faults.push({ route: "", method: "", name: "log", fault: line });
  }
  if (alive) {
    const quit = await send(port, { route: "/api/quit", method: "POST", name: "quit", body: Buffer.from("[1,{") }, { token, limitMs: replyLimitMs });
    if (quit.status !== 200) faults.push({ route: "/api/quit", method: "POST", name: "quit", fault: quit.error ?? `status ${quit.status}` });
    const code = await pc.exited(program, 30000).catch((error) => error.message);
    if (code !== 0) faults.push({ route: "/api/quit", method: "POST", name: "quit", fault: `exit: ${code}` });
  }
  const lines = faults.map((f) => `${f.fault} (${f.ms ?? "-"} ms) ${f.request ? describe(f.request) : `${f.method} ${f.route} ${f.name}`}`);
  writeFileSync(path.join(out, "faults.txt"), `${lines.join("\n")}\n`);
  writeFileSync(path.join(out, "vqcontrol.log"), log);
  const slow = [...slowest].sort((a, b) => b[1].ms - a[1].ms);
  writeFileSync(path.join(out, "slowest.txt"), `${slow.map(([route, s]) => `${s.ms} ms ${route} (${s.name})`).join("\n")}\n`);
  console.error(`hammer: replies by status: ${[...statuses].sort().map(([status, n]) => `${status} ${n}`).join(", ")}`);
  console.error(`hammer: slowest replies: ${slow.slice(0, 5).map(([route, s]) => `${route} ${s.ms} ms`).join(", ")}`);
  console.error(
    `hammer: ${sent} requests in ${Math.round((Date.now() - started) / 1000)} s, seed ${seed}; ` +
      `${faults.length} faults${faults.length ? ` (build/${name}/faults.txt)` : ""}`,
  );
  await pc.down({ keep: faults.length > 0 });
  process.exitCode = faults.length ? 1 : 0;
}

main().catch(async (error) => {
  console.error(`hammer: ${error.stack ?? error}`);
  await pc.down({ keep: true }).catch(() => {});
  process.exitCode = 2;
});
