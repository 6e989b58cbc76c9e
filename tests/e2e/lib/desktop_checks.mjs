// The desktop checks, shared by the program's test (desktop.test.mjs) and the harness's own test on
// the probe (harness.test.mjs): a tray icon, a click-through layered window, and a global hotkey
// pressed while the game has the focus.
import assert from "node:assert/strict";
import { setTimeout as sleep } from "node:timers/promises";

// The overlay's hotkey as the program sets it at start.
export const overlayHotkey = "ctrl+shift+l";

export async function checkTray(pc) {
  // With no tray of the desktop's own, Wine shows its icons in a small window of their own, which is
  // hidden while it holds none.
  const tray = await pc.waitWindow((w) => w.class === "__winex11_standalone_tray" && w.visible, "tray icon");
  const frame = (await pc.xdotool("search", "--name", "^Wine System Tray$")).split("\n")[0];
  const geometry = await pc.xdotool("getwindowgeometry", "--shell", frame);
  const at = Object.fromEntries(geometry.split("\n").map((line) => line.split("=")));
  const area = { x: Number(at.X), y: Number(at.Y), width: Math.min(tray.width, 40), height: tray.height };
  await pc.screenshot("tray", area);
  assert.ok((await pc.colours(area)) > 4, "the tray window is empty");
}

export async function checkLayered(pc, pid) {
  const layered = await pc.waitWindow((w) => w.pid === pid && w.layered && w.visible, "layered window");
  assert.ok(layered.transparent, "the layered window takes clicks");
  assert.ok(layered.topmost, "the layered window is not topmost");
  await pc.screenshot("layered");
  const area = { x: layered.x, y: layered.y, width: layered.width, height: layered.height };
  assert.ok((await pc.colours(area)) > 4, "the layered window shows nothing");
}

// The program took the hotkey when its windows changed (one shown, hidden, moved) or its log grew.
export async function checkHotkey(pc, pid, timeoutMs = 10000) {
  const mine = async () =>
    JSON.stringify((await pc.windows()).filter((w) => w.pid === pid).map((w) => [w.hwnd, w.visible, w.x, w.y]));
  await pc.startGame();
  const windowsBefore = await mine();
  const logBefore = pc.programLog().length;
  await pc.key(overlayHotkey);
  const end = Date.now() + timeoutMs;
  while (Date.now() < end) {
    if ((await mine()) !== windowsBefore || pc.programLog().length !== logBefore) {
      await pc.screenshot("hotkey");
      return;
    }
    await sleep(200);
  }
  await pc.screenshot("hotkey");
  assert.fail(`nothing changed within ${timeoutMs} ms of ${overlayHotkey} pressed in the game`);
}
