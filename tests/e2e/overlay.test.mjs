// The overlay's pages on the test PC: overlay.html shows the overlay's rows, transparent for a
// streaming source and opaque in a window of its own, or the overlay's painted picture; En vivo
// switches the overlay on over the game with its settings and a preview; a key the system refuses is not
// kept, and a saved one refused at start is told as not working until another is chosen.
import assert from "node:assert/strict";
import { readFileSync, writeFileSync } from "node:fs";
import path from "node:path";
import { after, before, test } from "node:test";
import { TestPc, launchChromium, shots } from "./lib/test_pc.mjs";

const pc = new TestPc("overlay", 10);
let program;
let serving;
let browser;

before(async () => {
  await pc.up();
  ({ program, serving } = await pc.startServing());
  browser = await launchChromium();
});

after(async () => {
  await browser?.close();
  await pc.down();
});

const background = (page) => page.evaluate(() => getComputedStyle(document.body).backgroundColor);

test("overlay.html shows the overlay's rows, transparent as a source and opaque with ?win=1", async () => {
  const page = await browser.newPage({ viewport: { width: 400, height: 300 } });
  await page.goto(`${serving.url}overlay`);
  await page.locator(".row .label", { hasText: "FPS" }).waitFor();
  assert.deepEqual(await page.locator(".row .label").allTextContents(), ["FPS", "1% bajo", "Frametime", "Ping"]);
  assert.equal(await background(page), "rgba(0, 0, 0, 0)");
  await page.goto(`${serving.url}overlay?win=1&s=ping,fps`);
  await page.locator(".row .label", { hasText: "Ping" }).waitFor();
  assert.deepEqual(await page.locator(".row .label").allTextContents(), ["FPS", "Ping"]);
  assert.equal(await background(page), "rgb(17, 24, 20)");
  await page.screenshot({ path: path.join(shots, "overlay-window.png") });
  await page.close();
});

test("En vivo switches the overlay on over the game and saves its readings", async () => {
  const page = await browser.newPage({ viewport: { width: 1280, height: 900 } });
  await page.goto(serving.url);
  await page.getByRole("button", { name: "En vivo" }).click();
  const panel = page.locator("section.overlay-settings");
  await panel.waitFor();
  await panel.getByRole("switch", { name: /Mostrar el overlay/ }).check();
  await panel.getByRole("checkbox", { name: /Tirones/ }).check();
  const settings = async () => (await pc.fetch(serving.port, "/api/overlay")).json();
  let view = await settings();
  for (let i = 0; i < 20 && !view.cfg.items.includes("stut"); i++) view = await settings();
  assert.equal(view.cfg.enabled, true);
  assert.deepEqual(view.cfg.items, ["fps", "low1", "ft", "ping", "stut"]);
  const layered = await pc.waitWindow((w) => w.pid === serving.record.pid && w.layered && w.visible, "overlay");
  assert.ok(layered.transparent && layered.topmost, "the overlay takes clicks or is not on top");
  await page.screenshot({ path: path.join(shots, "overlay-settings.png"), fullPage: true });
  await page.close();
});

test("as a streaming source, ?pic=1 shows the overlay's own painted picture", async () => {
  const page = await browser.newPage({ viewport: { width: 600, height: 400 } });
  await page.goto(`${serving.url}overlay?pic=1`);
  await page.waitForFunction(() => document.querySelector("#picture")?.width > 0, null);
  const drawn = await page.evaluate(() => {
    const canvas = document.querySelector("#picture");
    const { data } = canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height);
    let opaque = 0;
    for (let i = 3; i < data.length; i += 4) if (data[i] > 0) opaque += 1;
    return { width: canvas.width, height: canvas.height, opaque };
  });
  assert.ok(drawn.height > 0 && drawn.opaque > 0, JSON.stringify(drawn));
  assert.equal(await page.locator("#panel").isVisible(), false);
  await page.screenshot({ path: path.join(shots, "overlay-picture.png") });
  await page.close();
});

test("the paused-services row counts what Windows ligero pauses while playing", async () => {
  const page = await browser.newPage({ viewport: { width: 1280, height: 900 } });
  await page.goto(serving.url);
  await page.getByRole("button", { name: "En vivo" }).click();
  const panel = page.locator("section.overlay-settings");
  await panel.waitFor({ timeout: 15000 });
  await panel.getByRole("checkbox", { name: /Servicios en pausa/ }).check();
  let row;
  for (let i = 0; i < 30 && !row; i++) {
    const { rows } = await (await pc.fetch(serving.port, "/api/obs?s=svc")).json();
    row = rows.find((shown) => shown.id === "svc");
    if (!row) await new Promise((resolve) => setTimeout(resolve, 500));
  }
  assert.ok(row, "no paused-services row in the overlay's rows");
  assert.match(row.value, /^\d+$/, JSON.stringify(row));
  const preview = page.locator(".overlay-preview-row", { hasText: "Servicios en pausa" });
  await preview.waitFor({ timeout: 15000 });
  await preview.scrollIntoViewIfNeeded();
  await page.screenshot({ path: path.join(shots, "overlay-preview-services.png") });
  await page.close();
});

test("a key the system refuses is not kept, and a saved one refused at start is told as not working until another is chosen", async () => {
  // The program's own recording key takes Ctrl+Shift+P first, so Windows refuses it to the overlay.
  const taken = await pc.post(serving.port, "/api/hotkey", { hotkey: "Ctrl+Shift+P" });
  assert.equal((await taken.json()).ok, true);

  let page = await browser.newPage({ viewport: { width: 1280, height: 900 } });
  const enVivo = async () => {
    await page.goto(serving.url);
    await page.getByRole("button", { name: "En vivo" }).click();
    return page.locator("section.overlay-settings");
  };
  let panel = await enVivo();
  await panel.getByText("Atajo en el juego: Ctrl+Shift+L").waitFor();
  const choose = async (key, label = "Atajo para mostrarlo u ocultarlo:", use = "Usar este atajo") => {
    await panel.getByLabel(label).selectOption(key);
    await panel.getByRole("button", { name: use }).click();
  };
  const settings = async () => (await pc.fetch(serving.port, "/api/overlay")).json();

  // Refused when chosen: told so, and the key before goes on working and stays saved.
  await choose("Ctrl+Shift+P");
  await page.getByText("Ctrl+Shift+P ya la usa otra aplicación o Windows. Elige otra combinación.").waitFor();
  await panel.getByText("Atajo en el juego: Ctrl+Shift+L").waitFor();
  assert.equal(await panel.getByText("No se pudo registrar").count(), 0, "the working key is named as not working");
  let view = await settings();
  assert.equal(view.cfg.hotkey, "Ctrl+Shift+L");
  assert.equal(view.hotkey_ok, true);
  const hotkeyRow = () => panel.locator(".hotkey-row");
  await hotkeyRow().scrollIntoViewIfNeeded();
  await page.screenshot({ path: path.join(shots, "overlay-hotkey-refused-change.png") });
  // In English from a fresh load, so that only the English answer is on the screen.
  await page.getByRole("button", { name: "English" }).click();
  await page.reload();
  await page.getByRole("button", { name: "Live" }).click();
  panel = page.locator("section.overlay-settings");
  await choose("Ctrl+Shift+P", "Key to show or hide it:", "Use this key");
  await page
    .getByText("Ctrl+Shift+P is already used by another application or Windows. Choose another combination.")
    .waitFor();
  await panel.getByText("Key in the game: Ctrl+Shift+L").waitFor();
  await page.screenshot({ path: path.join(shots, "overlay-hotkey-refused-change-en.png") });
  await page.getByRole("button", { name: "Español" }).click();
  await page.close();

  // Saved, and refused at the next start (another program took it meanwhile): the player's choice stays
  // saved and is told as not working until another is chosen.
  await pc.quit(serving.port);
  assert.equal(await pc.exited(program), 0);
  const prefsFile = path.join(pc.folder, "data", "ajustes.json");
  const prefs = JSON.parse(readFileSync(prefsFile, "utf8"));
  writeFileSync(prefsFile, JSON.stringify({ ...prefs, overlay: { ...prefs.overlay, hotkey: "Ctrl+Shift+P" } }));
  ({ program, serving } = await pc.startServing());
  page = await browser.newPage({ viewport: { width: 1280, height: 900 } });
  panel = await enVivo();
  await panel
    .getByText("Ctrl+Shift+P no funciona en el juego: ya la usa otra aplicación o Windows. Elige otra combinación abajo.")
    .waitFor();
  await panel.getByText("No se pudo registrar").waitFor();
  assert.equal(await panel.getByText("Atajo en el juego:", { exact: false }).count(), 0, "the refused key is not named as working");
  view = await settings();
  assert.equal(view.hotkey_ok, false);
  assert.equal(view.cfg.hotkey, "Ctrl+Shift+P");
  await hotkeyRow().scrollIntoViewIfNeeded();
  await page.screenshot({ path: path.join(shots, "overlay-hotkey-refused.png") });

  await page.getByRole("button", { name: "English" }).click();
  await panel
    .getByText("Ctrl+Shift+P does not work in the game: another application or Windows already uses it. Choose another combination below.")
    .waitFor();
  await panel.getByText("Could not be registered").waitFor();
  await hotkeyRow().scrollIntoViewIfNeeded();
  await page.screenshot({ path: path.join(shots, "overlay-hotkey-refused-en.png") });
  await page.getByRole("button", { name: "Español" }).click();

  await choose("Ctrl+Alt+L");
  await panel.getByText("Atajo en el juego: Ctrl+Alt+L").waitFor();
  assert.equal(await panel.getByText("No se pudo registrar").count(), 0);
  assert.equal((await settings()).hotkey_ok, true);
  await page.close();
});
