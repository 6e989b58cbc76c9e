// Every route of the program's tables once or a few times with what most often breaks a handler (no
// body, not JSON, bad UTF-8, deep nesting, every key mistyped, a wrong method) from two clients while
// the stand-in game runs: no 5xx, every reply in time, the program still serving and quitting cleanly.
// ./dev hammer is the long form of this test.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";
import { bodyKeys, describe, hammer, queryKeys, quickPass, routeTables, termsDate } from "./lib/bad_requests.mjs";
import { TestPc } from "./lib/test_pc.mjs";
import { waitFor } from "./lib/wait.mjs";

const pc = new TestPc("bad_input", 16);
let program;
let serving;

before(async () => {
  ({ program, serving } = await pc.upServing());
  pc.startStandInGame();
  await waitFor(async () => (await (await pc.fetch(serving.port, "/api/metrics")).json()).game?.running === true, "the stand-in game running");
});

after(() => pc.down());

test("every route takes bad input without a 5xx, a hang or a crash", async () => {
  const tables = routeTables();
  assert.ok(tables.get.includes("/api/version") && tables.post.includes("/api/fix"), "the route tables were read");
  const plan = { tables: { get: tables.get, post: tables.post.filter((route) => route !== "/api/quit") }, keys: bodyKeys(), queries: queryKeys(), accept: termsDate() };
  const token = await pc.token(serving.port);
  const statuses = new Map();
  const { faults, sent } = await hammer(serving.port, { token, cases: quickPass(plan), clients: 2, limitMs: 30000, statuses });
  // Most requests reach their handlers: the token is right and the routes are served.
  assert.ok((statuses.get(200) ?? 0) > sent / 2, JSON.stringify([...statuses]));
  assert.deepEqual(
    faults.map((f) => `${f.fault}: ${describe(f.request).slice(0, 200)}`),
    [],
    `${faults.length} of ${sent} requests failed`,
  );
  assert.equal(program.code, undefined, "the program is still running");
  assert.equal((await pc.fetch(serving.port, "/api/version")).status, 200);
  assert.doesNotMatch(pc.programLog(), /servidor: .* falló/);
});

test("quit with a body that is not JSON still ends the program cleanly", async () => {
  const token = await pc.token(serving.port);
  const reply = await pc.fetch(serving.port, "/api/quit", { method: "POST", headers: { "X-Token": token }, body: "[1,{" });
  assert.equal(reply.status, 200);
  assert.equal(await pc.exited(program), 0);
});
