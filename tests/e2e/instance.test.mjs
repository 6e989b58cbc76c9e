// A second start hands over to the copy that already runs and exits; the first copy goes on. A start
// made at once after a quit does not hand over to the copy that is ending. A start that finds every
// port taken says so and ends as a quit does.
import assert from "node:assert/strict";
import { execFile } from "node:child_process";
import { existsSync } from "node:fs";
import { createServer } from "node:net";
import path from "node:path";
import { after, before, test } from "node:test";
import { setTimeout as sleep } from "node:timers/promises";
import { promisify } from "node:util";
import { TestPc } from "./lib/test_pc.mjs";
import { SAFETY_NET_MS, waitFor } from "./lib/wait.mjs";

const pc = new TestPc("instance", 1);
let first;
let serving;

before(async () => {
  await pc.up();
  ({ program: first, serving } = await pc.startServing());
});

after(() => pc.down());

test("a second start exits with code 0 and leaves the first serving", async () => {
  const second = pc.start(["--no-window"]);
  assert.equal(await pc.exited(second), 0);
  assert.equal(first.code, undefined, "the first copy ended");
  assert.deepEqual(pc.instanceRecord(), serving.record, "the second copy rewrote the instance record");
  assert.equal((await pc.fetch(serving.port, "/")).status, 200);
  // What the first copy showed when it was asked to.
  await pc.screenshot("handover");
  // The second copy bound no port of its own.
  const next = await pc.fetch(serving.port + 1, "/").catch(() => null);
  assert.equal(next, null, `something serves on ${serving.port + 1}`);
});

test("the first copy then exits with code 0 and removes its record", async () => {
  await pc.quit(serving.port);
  assert.equal(await pc.exited(first), 0);
  assert.equal(pc.instanceRecord(), null);
});

test("a start made at once after a quit serves, whatever the ending copy still puts back", async () => {
  const game = pc.startStandInGame();
  let ending;
  ({ program: ending, serving } = await pc.startServing());
  const metrics = async () => (await pc.fetch(serving.port, "/api/metrics")).json();
  await waitFor(async () => (await metrics()).game?.running === true, "the game followed");
  await pc.quit(serving.port);
  const next = pc.start(["--no-window"]);
  // Only once the ending copy is gone can the record name nothing but the new one.
  assert.equal(await pc.exited(ending), 0);
  const served = await pc.waitServing(undefined, next);
  assert.notEqual(served.record.pid, serving.record.pid);
  assert.equal(pc.instanceRecord().pid, served.record.pid);
  assert.equal((await pc.fetch(served.port, "/")).status, 200);
  await pc.quit(served.port);
  assert.equal(await pc.exited(next), 0);
  game.child.kill("SIGKILL");
  pc.killWindowsProgram("cod25-cod.exe");
});

// Twenty listening ports in a row, above the harness's blocks, held by this test.
async function takeTwentyPorts() {
  for (let first = 52000 + (process.pid % 400) * 20; first < 65000; first += 20) {
    const servers = [];
    try {
      for (let port = first; port < first + 20; ++port) {
        const server = createServer();
        await new Promise((resolve, reject) => {
          server.once("error", reject);
          server.listen(port, "127.0.0.1", resolve);
        });
        servers.push(server);
      }
      return { first, close: () => Promise.all(servers.map((server) => new Promise((r) => server.close(r)))) };
    } catch {
      await Promise.all(servers.map((server) => new Promise((r) => server.close(r))));
    }
  }
  throw new Error("no twenty free ports in a row");
}

const toastKey = "HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Notifications\\Settings";
const toastValue = "NOC_GLOBAL_SETTING_TOASTS_ENABLED";

// The toast setting as the registry holds it: its number, or null without the value.
async function toasts() {
  const out = await promisify(execFile)("wine", ["reg", "query", toastKey, "/v", toastValue], { env: pc.env })
    .then((done) => done.stdout)
    .catch((error) => error.stdout ?? "");
  const match = out.match(/REG_DWORD\s+0x([0-9a-f]+)/i);
  return match ? Number.parseInt(match[1], 16) : null;
}

test("with every port taken it says so, then ends as a quit does", async () => {
  await promisify(execFile)("wine", ["reg", "add", toastKey, "/v", toastValue, "/t", "REG_DWORD", "/d", "1", "/f"], {
    env: pc.env,
  });
  pc.startStandInGame();
  const ports = await takeTwentyPorts();
  try {
    const started = pc.start(["--no-window", "--no-tray"], { port: ports.first });
    // Before it looks for a port the program follows the game, and mutes Windows' notifications for it.
    await waitFor(async () => (await toasts()) === 0, "toasts muted for the game");
    await pc.waitWindow((w) => w.visible && w.title === "VQ Control", "port-failure box", SAFETY_NET_MS, started);
    await pc.screenshot("no-port");
    const id = (await pc.xdotool("search", "--name", "^VQ Control$")).split("\n")[0];
    await pc.xdotool("windowactivate", "--sync", id).catch(() => pc.xdotool("windowfocus", "--sync", id));
    await sleep(300);
    await pc.key("Return");
    assert.equal(await pc.exited(started), 0);
    // What was changed for the game is put back, as at every exit.
    assert.equal(await toasts(), 1);
    assert.equal(existsSync(path.join(pc.folder, "data", "notificaciones_estado.json")), false);
  } finally {
    await ports.close();
  }
});
