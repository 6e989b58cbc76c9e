// The real program on the test PC serves its pages, guards its changing actions with the session
// token, and ends with code 0 removing its instance record.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";
import path from "node:path";
import { TestPc, launchChromium, shots } from "./lib/test_pc.mjs";

const pc = new TestPc("serves", 0);
let program;
let serving;

before(async () => {
  await pc.up();
  program = pc.start(["--no-window"]);
  serving = await pc.waitServing();
});

after(() => pc.down());

test("the home page opens in a browser, named and versioned", async () => {
  const browser = await launchChromium();
  try {
    const page = await browser.newPage({ viewport: { width: 1280, height: 800 } });
    const reply = await page.goto(serving.url);
    assert.equal(reply.status(), 200);
    assert.match(await page.title(), /^VQ Control/);
    assert.match(await page.content(), /2\.3\.107/);
    await page.screenshot({ path: path.join(shots, "serves-home.png") });
  } finally {
    await browser.close();
  }
});

test("the instance record names this port, this process and the version", () => {
  const record = pc.instanceRecord();
  assert.deepEqual(Object.keys(record), ["port", "pid", "version"]);
  assert.equal(record.port, serving.port);
  assert.equal(record.version, "2.3.107");
  assert.ok(Number.isInteger(record.pid) && record.pid > 0);
});

test("a POST without the token, or with another, is refused with 403", async () => {
  const json = { "Content-Type": "application/json" };
  const none = await pc.fetch(serving.port, "/api/quit", { method: "POST", headers: json, body: "{}" });
  assert.equal(none.status, 403);
  const wrong = await pc.fetch(serving.port, "/api/quit", {
    method: "POST",
    headers: { ...json, "X-Token": "0".repeat(32) },
    body: "{}",
  });
  assert.equal(wrong.status, 403);
  // Still serving: the refused quit changed nothing.
  assert.equal((await pc.fetch(serving.port, "/")).status, 200);
});

test("quitting with the token ends the program with code 0 and no instance record", async () => {
  const token = await pc.token(serving.port);
  const reply = await pc.fetch(serving.port, "/api/quit", {
    method: "POST",
    headers: { "Content-Type": "application/json", "X-Token": token },
    body: "{}",
  });
  assert.equal(reply.status, 200);
  assert.equal(await pc.exited(program), 0);
  assert.equal(pc.instanceRecord(), null, "instancia.json is left behind");
});
