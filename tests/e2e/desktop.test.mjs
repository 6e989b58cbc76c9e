// On the desktop: a tray icon, a click-through layered window over the game, and a global hotkey
// pressed while the game has the focus.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";
import { TestPc } from "./lib/test_pc.mjs";

const pc = new TestPc("desktop", 2);
let program;
let serving;

before(async () => {
  await pc.up();
  program = pc.start(["--no-window"]);
  serving = await pc.waitServing();
});

after(() => pc.down());

const ours = (w) => w.pid === serving.record.pid;

test("the tray shows the program's icon", async () => {
  // With no tray of the desktop's own, Wine shows its icons in a small window of their own, which is
  // hidden while it holds none.
  const tray = await pc.waitWindow((w) => w.class === "__winex11_standalone_tray" && w.visible, "tray");
  const area = { x: 0, y: 0, width: 40, height: 40 };
  const frame = (await pc.xdotool("search", "--name", "^Wine System Tray$")).split("\n")[0];
  const geometry = await pc.xdotool("getwindowgeometry", "--shell", frame);
  const at = Object.fromEntries(geometry.split("\n").map((line) => line.split("=")));
  Object.assign(area, { x: Number(at.X), y: Number(at.Y), width: tray.width, height: tray.height });
  await pc.screenshot("tray", area);
  assert.ok((await pc.colours(area)) > 4, "the tray window is empty");
});

test("a layered, click-through window of the program is shown", async () => {
  const layered = await pc.waitWindow((w) => ours(w) && w.layered && w.visible, "layered window");
  assert.ok(layered.transparent, "the layered window takes clicks");
  assert.ok(layered.topmost, "the layered window is not topmost");
  await pc.screenshot("layered");
  const area = { x: layered.x, y: layered.y, width: layered.width, height: layered.height };
  assert.ok((await pc.colours(area)) > 4, "the layered window shows nothing");
});

test("the overlay hotkey, pressed in the game, switches the layered window", async () => {
  const before = await pc.waitWindow((w) => ours(w) && w.layered, "layered window");
  await pc.startGame();
  await pc.key("ctrl+shift+l");
  await pc.waitWindow(
    (w) => w.hwnd === before.hwnd && w.visible !== before.visible,
    "change of the layered window after the hotkey",
  );
  await pc.screenshot("hotkey");
  assert.equal(program.code, undefined, "the program ended");
});

test("the program exits with code 0 and removes its record", async () => {
  const token = await pc.token(serving.port);
  await pc.fetch(serving.port, "/api/quit", {
    method: "POST",
    headers: { "Content-Type": "application/json", "X-Token": token },
    body: "{}",
  });
  assert.equal(await pc.exited(program), 0);
  assert.equal(pc.instanceRecord(), null);
  const tray = (await pc.windows()).find((w) => w.class === "__winex11_standalone_tray");
  assert.ok(!tray || !tray.visible, "the tray icon stays after exit");
});
