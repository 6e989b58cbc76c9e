// The window as a player uses it, on the real program of the test PC: the game watched live, a
// capture recorded from the page, opened with its verdict and charts, renamed, exported and deleted,
// both languages, outside names shown as text, no request while hidden and no console error.
// Screenshots of every view at 1280x720 and 1920x1080 go to build/e2e/.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";
import { setTimeout as sleep } from "node:timers/promises";
import { shootBothSizes } from "./lib/page_shots.mjs";
import { launchChromium, TestPc, watchedPage } from "./lib/test_pc.mjs";

const pc = new TestPc("window", 6);
// A developer who shares the machine can move this file's display and ports out of the common slots.
if (process.env.VQ_E2E_WINDOW_DISPLAY) {
  pc.display = Number(process.env.VQ_E2E_WINDOW_DISPLAY);
  pc.env.DISPLAY = `:${pc.display}`;
  pc.env.VQ_DISPLAY = String(pc.display);
  pc.firstPort = Number(process.env.VQ_E2E_WINDOW_PORT ?? pc.firstPort);
}

let program;
let serving;
let browser;
let page;
const errors = [];
const requests = [];
// A name made to look like mark-up: the page must show it as it is and never run it.
const trickyName = '<img src=x onerror="window.__ran=1">Ranked';

before(async () => {
  await pc.up();
  await pc.installTools();
  pc.env.VQ_PM_SCENARIO = "stutter";
  ({ program, serving } = await pc.startServing());
  browser = await launchChromium();
  page = await watchedPage(browser, errors);
  page.on("request", (request) => requests.push({ url: request.url(), at: Date.now(), lang: request.headers()["x-lang"] }));
});

after(async () => {
  await browser?.close();
  await pc.down();
});

const shoot = (name) => shootBothSizes(page, `window-${name}`);

const navTo = (name) => page.getByRole("navigation").getByRole("button", { name, exact: true }).click();

const apiCalls = (since, pattern) => requests.filter((r) => r.at >= since && pattern.test(r.url));

test("without a game En vivo says what to do, and an empty Analizador says how to fill it", async () => {
  await page.goto(`${serving.url}#envivo`);
  await page.getByText("Abre el juego para verlo en vivo").waitFor();
  await page.getByText("Ningún juego abierto").waitFor();
  await shoot("live-empty");
  await navTo("Analizador");
  await page.getByText("Aún no hay capturas").waitFor();
  await shoot("analyzer-empty");
});

test("the game is watched live: figures, limiter, sensors and stutter causes", async () => {
  pc.startStandInGame();
  await navTo("En vivo");
  await page.getByText("Qué limita los FPS").waitFor({ timeout: 60000 });
  await page.getByText("Black Ops 7").first().waitFor();
  await page.getByText("Por qué hubo tirones").waitFor({ timeout: 60000 });
  const fps = await page.locator(".tile-big .tile-value").first().textContent();
  assert.ok(Number(fps) > 50 && Number(fps) < 150, `FPS shown: ${fps}`);
  await shoot("live");
});

test("only the shown section polls, at its own pace, and a hidden window asks nothing", async () => {
  let since = Date.now();
  await sleep(4200);
  const live = apiCalls(since, /\/api\/metrics\?tab=live/);
  assert.ok(live.length >= 3, `${live.length} live polls in 4 s`);

  await navTo("Analizador");
  await sleep(500);
  since = Date.now();
  await sleep(5000);
  assert.equal(apiCalls(since, /tab=live/).length, 0, "the live tab is no longer asked for");
  assert.ok(apiCalls(since, /\/api\/metrics/).length <= 1, "the Analizador asks only for the status");

  await page.evaluate(() => {
    Object.defineProperty(document, "hidden", { configurable: true, get: () => true });
    document.dispatchEvent(new Event("visibilitychange"));
  });
  since = Date.now();
  await navTo("En vivo");
  await sleep(3000);
  assert.deepEqual(apiCalls(since, /\/api\//), [], "no request while hidden");
  await page.evaluate(() => {
    Object.defineProperty(document, "hidden", { configurable: true, get: () => false });
    document.dispatchEvent(new Event("visibilitychange"));
  });
  await sleep(1500);
  assert.ok(apiCalls(since, /\/api\/metrics\?tab=live/).length >= 1, "polls again once shown");
});

test("a capture recorded from the page opens with its charts, and its name stays text", async () => {
  await page.getByLabel("Duración").selectOption("0");
  await page.getByLabel("Nombre (opcional)").fill(trickyName);
  await page.getByRole("button", { name: "Grabar", exact: true }).click();
  await page.getByRole("button", { name: "Detener y guardar" }).waitFor();
  await shoot("live-recording");
  await sleep(4000);
  await page.getByRole("button", { name: "Detener y guardar" }).click();
  await page.getByText("Última captura:").waitFor({ timeout: 15000 });
  await page.getByRole("button", { name: "Abrir en Analizador" }).click();

  const title = page.locator(".capture-head h2");
  await title.waitFor();
  assert.equal(await title.textContent(), trickyName);
  assert.equal(await page.evaluate(() => window.__ran), undefined, "the name was not run as mark-up");
  await page.getByText("Tiempo por cuadro").first().waitFor();
  assert.ok((await page.locator(".chart canvas").count()) >= 2, "frame and sensor charts drawn");
  // The verdict comes first, in words.
  const verdict = page.locator(".verdict .verdict-title");
  await verdict.waitFor();
  assert.ok((await verdict.textContent()).trim().length > 0, "the verdict has its label");

  // Zoom by keyboard: + twice, then back to the whole capture.
  const chart = page.locator("figure.chart").first();
  await chart.focus();
  await page.keyboard.press("+");
  await page.keyboard.press("+");
  await page.keyboard.press("0");
  await shoot("capture");
});

test("the list renames, exports and deletes a capture", async () => {
  await page.getByRole("button", { name: "Todas las capturas" }).click();
  await page.getByRole("button", { name: `Renombrar ${trickyName}` }).click();
  await page.getByLabel("Nuevo nombre").fill("Final");
  await page.keyboard.press("Enter");
  await page.getByText("Final", { exact: true }).waitFor();
  await shoot("analyzer");

  const [download] = await Promise.all([
    page.waitForEvent("download"),
    page.getByRole("link", { name: "CSV de Final" }).click(),
  ]);
  assert.match(download.suggestedFilename(), /\.csv$/);

  await page.getByRole("button", { name: "Borrar Final" }).click();
  await page.getByRole("dialog").getByRole("button", { name: "Borrar" }).click();
  await page.getByText("Aún no hay capturas").waitFor();
});

test("two captures are compared side by side, and all are deleted at once", async () => {
  for (const name of ["Antes", "Después"]) {
    await navTo("En vivo");
    await page.getByLabel("Duración").selectOption("0");
    await page.getByLabel("Nombre (opcional)").fill(name);
    await page.getByRole("button", { name: "Grabar", exact: true }).click();
    await sleep(2500);
    await page.getByRole("button", { name: "Detener y guardar" }).click();
    await page.getByText(`Última captura: ${name}`).waitFor({ timeout: 15000 });
  }
  await navTo("Analizador");
  await page.getByLabel("Comparar Antes").check();
  await page.getByLabel("Comparar Después").check();
  await page.getByRole("button", { name: "Comparar las dos" }).click();
  await page.getByRole("heading", { name: "Cifras" }).waitFor();
  assert.equal(await page.locator(".chart canvas").count(), 2, "one frame chart for each capture");
  await shoot("compare");

  await page.getByRole("button", { name: "Todas las capturas" }).click();
  await page.getByRole("button", { name: "Borrar todas" }).click();
  await page.getByRole("dialog").getByRole("button", { name: "Borrar todas" }).click();
  await page.getByText("Aún no hay capturas").waitFor();
});

// Amber pixels in the upper half of the whole-capture chart: only the tall spike reaches there, the
// flat frames lie near the bottom of its scale.
const amberHigh = () =>
  page.locator("figure.chart canvas").first().evaluate((canvas) => {
    const context = canvas.getContext("2d");
    const { data } = context.getImageData(0, 0, canvas.width, Math.floor(canvas.height * 0.45));
    let count = 0;
    for (let i = 0; i < data.length; i += 4) if (data[i] > 200 && data[i + 1] > 140 && data[i + 2] < 90) count++;
    return count;
  });

test("an hour-long capture of 540,000 frames keeps its one spike at every zoom", async () => {
  const frames = Array.from({ length: 540000 }, (_, i) => 6.6 + (i % 7) * 0.01);
  frames[250000] = 95;
  const capture = { id: "hora", name: "Una hora", date: "2026-12-29 00:00:00", duration: 3600, stats: {}, ft: frames };
  const body = JSON.stringify(capture);
  await page.route("**/api/capture?id=hora", (route) => route.fulfill({ body, contentType: "application/json" }));
  await page.goto(`${serving.url}#analizador/capture/hora`);
  await page.locator("figure.chart canvas").first().waitFor();
  await sleep(500);
  assert.ok((await amberHigh()) > 0, "the spike is drawn in the whole hour");
  const chart = page.locator("figure.chart").first();
  await chart.focus();
  for (let i = 0; i < 5; i++) await page.keyboard.press("+");
  await sleep(300);
  await page.keyboard.press("0");
  await sleep(500);
  assert.ok((await amberHigh()) > 0, "the spike is back in the whole hour");
  await page.unroute("**/api/capture?id=hora");
  await navTo("Analizador");
});

test("in English the page and the program's answers are English, and every request says so", async () => {
  await page.getByRole("button", { name: "English" }).click();
  const since = Date.now();
  await navTo("Live");
  await page.getByText("What limits the FPS").waitFor({ timeout: 15000 });
  await sleep(1500);
  const asked = apiCalls(since, /\/api\//);
  assert.ok(asked.length > 0);
  assert.deepEqual(
    asked.filter((r) => r.lang !== "en").map((r) => r.url),
    [],
  );
  await shoot("live-en");
  await navTo("Analyzer");
  await page.getByText("No captures yet").waitFor();
  await page.getByRole("button", { name: "Español" }).click();
});

test("a fault of the page is written to the program's log", async () => {
  const before = errors.length;
  await page.evaluate(() => setTimeout(() => {
    throw new Error("fallo de prueba de la ventana");
  }));
  const end = Date.now() + 5000;
  while (!pc.programLog().includes("[ventana] error: fallo de prueba de la ventana") && Date.now() < end) await sleep(200);
  assert.match(pc.programLog(), /\[ventana\] error: fallo de prueba de la ventana/);
  // The fault made on purpose is not one of the page's own.
  errors.splice(before);
});

test("no console error on the way, and the program exits with code 0", async () => {
  assert.deepEqual(errors, []);
  await pc.quit(serving.port);
  assert.equal(await pc.exited(program), 0);
});
