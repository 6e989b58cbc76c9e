// On the desktop: the program's tray icon, a click-through layered window over the game, and a global
// hotkey pressed while the game has the focus. A part that the program's sources do not have yet
// (tests/e2e/run looks) still runs, and is reported as to do.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";
import { TestPc, pending } from "./lib/test_pc.mjs";
import { checkHotkey, checkLayered, checkTray } from "./lib/desktop_checks.mjs";

const pc = new TestPc("desktop", 2);
let program;
let serving;

before(async () => {
  await pc.up();
  ({ program, serving } = await pc.startServing());
});

after(() => pc.down());

const parts = { tray: "tray icon", layered: "layered window", hotkey: "hotkey" };
const todo = (part) => (pending.has(part) ? { todo: `the program shows no ${parts[part]} yet` } : {});

test("the tray shows the program's icon", todo("tray"), () => checkTray(pc));

// The overlay is off until the user switches it on, as its settings page does.
async function showOverlay() {
  const token = await pc.token(serving.port);
  const reply = await pc.fetch(serving.port, "/api/overlay", {
    method: "POST",
    headers: { "Content-Type": "application/json", "X-Token": token },
    body: JSON.stringify({ enabled: true }),
  });
  assert.equal((await reply.json()).ok, true);
}

test("a layered, click-through window of the program is shown", todo("layered"), async () => {
  await showOverlay();
  await checkLayered(pc, serving.record.pid);
});

test("a hotkey pressed in the game is taken", todo("hotkey"), async () => {
  await checkHotkey(pc, serving.record.pid);
  assert.equal(program.code, undefined, "the program ended");
});

test("the program exits with code 0, removes its record and its tray icon", async () => {
  await pc.quit(serving.port);
  assert.equal(await pc.exited(program), 0);
  assert.equal(pc.instanceRecord(), null);
  const tray = (await pc.windows()).find((w) => w.class === "__winex11_standalone_tray");
  assert.ok(!tray || !tray.visible, "the tray icon stays after exit");
});
