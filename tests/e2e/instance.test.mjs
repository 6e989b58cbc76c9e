// A second start hands over to the copy that already runs and exits; the first copy goes on.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";
import { TestPc } from "./lib/test_pc.mjs";

const pc = new TestPc("instance", 1);
let first;
let serving;

before(async () => {
  await pc.up();
  first = pc.start(["--no-window"]);
  serving = await pc.waitServing();
});

after(() => pc.down());

test("a second start exits with code 0 and leaves the first serving", async () => {
  const second = pc.start(["--no-window"]);
  assert.equal(await pc.exited(second, 20000), 0);
  assert.equal(first.code, undefined, "the first copy ended");
  assert.deepEqual(pc.instanceRecord(), serving.record, "the second copy rewrote the instance record");
  assert.equal((await pc.fetch(serving.port, "/")).status, 200);
  // The second copy bound no port of its own.
  const next = await pc.fetch(serving.port + 1, "/").catch(() => null);
  assert.equal(next, null, `something serves on ${serving.port + 1}`);
});

test("the first copy then exits with code 0 and removes its record", async () => {
  const token = await pc.token(serving.port);
  await pc.fetch(serving.port, "/api/quit", {
    method: "POST",
    headers: { "Content-Type": "application/json", "X-Token": token },
    body: "{}",
  });
  assert.equal(await pc.exited(first), 0);
  assert.equal(pc.instanceRecord(), null);
});
