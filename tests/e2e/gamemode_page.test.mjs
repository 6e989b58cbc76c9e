// Game mode in Optimizar on the real program of the test PC: the switches and the app list, an app
// marked to close and one of the player's own added, what is braked while the game runs, the panel
// in English, no request once another section is shown and no console error. Screenshots of the
// panel empty and with the game running, at 1280x720 and 1920x1080, go to build/e2e/.
import assert from "node:assert/strict";
import { spawn } from "node:child_process";
import { cpSync, mkdirSync } from "node:fs";
import path from "node:path";
import { after, before, test } from "node:test";
import { setTimeout as sleep } from "node:timers/promises";
import { shootBothSizes } from "./lib/page_shots.mjs";
import { launchChromium, root, TestPc, watchedPage } from "./lib/test_pc.mjs";

const pc = new TestPc("gamemode_page", 12);
let serving;
let browser;
let page;
const errors = [];
const requests = [];

// A copy of the stand-in game under the name of a background app that game mode brakes.
function startBackgroundApp(name) {
  const folder = path.join(pc.home, "apps");
  mkdirSync(folder, { recursive: true });
  const exe = path.join(folder, name);
  cpSync(path.join(root, "build/windows/tests/pc/standins/game/cod25-cod.exe"), exe);
  const child = spawn("wine", [exe], { cwd: folder, env: pc.env, stdio: "ignore" });
  pc.processes.push({ child, output: "", exit: new Promise((resolve) => child.on("exit", resolve)) });
}

before(async () => {
  await pc.up();
  await pc.installTools();
  startBackgroundApp("Spotify.exe");
  ({ serving } = await pc.startServing());
  browser = await launchChromium();
  page = await watchedPage(browser, errors);
  page.on("request", (request) => requests.push({ url: request.url(), at: Date.now() }));
});

after(async () => {
  await browser?.close();
  await pc.down();
});

const shoot = (name) => shootBothSizes(page, `gamemode-${name}`);

const appRow = (name) => page.locator(".game-mode-app").filter({ has: page.getByText(name, { exact: true }) });

test("without a game the panel says what game mode will do, and the app list is there", async () => {
  await page.goto(`${serving.url}#optimizar/modo-juego`);
  await page.getByRole("heading", { name: "Modo juego" }).waitFor();
  await page.getByText("Al abrir el juego, las apps en segundo plano dejan sitio").waitFor();
  // The short list holds what runs now; the whole list is one click away.
  await appRow("Spotify").getByText("Abierta ahora").waitFor();
  assert.equal(await appRow("Dropbox").count(), 0);
  assert.equal(await page.getByRole("checkbox", { name: "Cerrar al jugar" }).first().isChecked(), false);
  await shoot("empty");
  await page.getByRole("button", { name: /Ver todas las apps conocidas/ }).click();
  await page.getByRole("heading", { name: "Apps prescindibles mientras juegas" }).waitFor();
});

test("an app is marked to close and one of the player's own is added", async () => {
  await appRow("Dropbox").getByRole("checkbox", { name: "Cerrar al jugar" }).check();
  await page.getByText("Dropbox: se cerrará al empezar a jugar").waitFor();
  await page.getByRole("textbox", { name: "Ejecutable de la app" }).fill("miapp.exe");
  await page.getByRole("button", { name: "Añadir app" }).click();
  await appRow("miapp.exe").waitFor();
  const list = await (await pc.fetch(serving.port, "/api/playapps")).json();
  const byId = Object.fromEntries(list.apps.map((app) => [app.id, app]));
  assert.equal(byId.dropbox.close, true);
  assert.equal(byId["custom:miapp.exe"].priority, true);
});

test("with the game running the panel names what is braked", async () => {
  pc.startStandInGame();
  await page.getByText("Frenadas ahora").waitFor();
  await page
    .locator(".chip")
    .filter({ hasText: /spotify/i })
    .first()
    .waitFor();
  await page.getByText(/Estás jugando: (una app|\d+ apps) en segundo plano/).waitFor();
  await page.getByRole("heading", { name: "Modo juego" }).scrollIntoViewIfNeeded();
  await shoot("playing");
});

test("the panel reads in English, asks nothing once another section is shown, and logs no error", async () => {
  await page.evaluate(() => localStorage.setItem("vq-lang", "en"));
  await page.reload();
  await page.getByRole("heading", { name: "Game mode" }).waitFor();
  await page.getByRole("heading", { name: "Apps while you play" }).waitFor();
  await page.evaluate(() => localStorage.removeItem("vq-lang"));
  await page.reload();
  await page.getByRole("heading", { name: "Modo juego" }).waitFor();

  await page.getByRole("navigation").getByRole("button", { name: "En vivo", exact: true }).click();
  await sleep(1000);
  const since = Date.now();
  await sleep(7000);
  const gameMode = requests.filter((r) => r.at >= since && /\/api\/(gsession|playapps|liveboost)/.test(r.url));
  assert.deepEqual(gameMode, []);
  assert.deepEqual(errors, []);
});
