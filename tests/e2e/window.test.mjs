// The window as a player uses it, on the real program of the test PC: a program in front that is no
// served game measured and said so, with what VQ Control uses; the game watched live with its traffic, a
// capture recorded from the page, opened with its verdict and charts, renamed, exported and deleted,
// both languages, outside names shown as text, no request while hidden and no console error.
// Screenshots of every view at 1280x720 and 1920x1080 go to build/e2e/.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";
import { setTimeout as sleep } from "node:timers/promises";
import { shootBothSizes } from "./lib/page_shots.mjs";
import { launchChromium, TestPc, watchedPage } from "./lib/test_pc.mjs";
import { waitFor } from "./lib/wait.mjs";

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
  // The game draws an overlay of its own on a second surface.
  pc.env.VQ_PM_SURFACES = "2";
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
  // The capture's own sentence, as the engine says it with nothing to measure.
  await page.getByText("Esperando al juego (Black Ops 7, Modern Warfare 4 o Battlefield 6) o a una app al frente…").waitFor();
  await shoot("live-empty");
  await page.getByRole("button", { name: "English" }).click();
  await page.getByText("Waiting for the game (Black Ops 7, Modern Warfare 4 or Battlefield 6) or for an app in front…").waitFor();
  await shoot("live-empty-en");
  await page.getByRole("button", { name: "Español" }).click();
  await navTo("Analizador");
  await page.getByText("Aún no hay capturas").waitFor();
  await shoot("analyzer-empty");
});

const panelNamed = (name) => page.getByRole("region", { name, exact: true });
const fact = (panel, name) => panel.locator("dl.facts > div", { has: page.getByText(name, { exact: true }) }).locator("dd");

test("a program in front that is no served game is measured, said so first, and what VQ Control uses is shown", async () => {
  // The program in front is measured while En vivo is looked at.
  await navTo("En vivo");
  await pc.startGame();
  const path = panelNamed("Qué se mide");
  const notGame = path.locator(".check", { hasText: "No es un juego soportado" });
  await notGame.waitFor({ timeout: 30000 });
  assert.match(await notGame.locator(".check-name").innerText(), /se mide la app que está al frente \(notepad\.exe\)/);
  assert.match(await notGame.getAttribute("class"), /\blv-warn\b/);
  assert.equal(await page.getByText("Abre el juego para verlo en vivo").count(), 0, "not told to open the game");
  // A recording keeps the app's frames, and the record panel says so.
  const record = page.locator("section.panel", { has: page.getByRole("heading", { name: "Grabar una captura" }) });
  await record.getByText("Sin el juego abierto se graban los FPS de notepad.exe y los sensores.").waitFor();
  await shootBothSizes(page, "window-live-app-record", { focus: record });
  // Its frames are measured and shown, with the path of its picture told in words.
  await page.locator(".tile-big .tile-value").first().waitFor();
  await waitFor(async () => Number(await page.locator(".tile-big .tile-value").first().textContent()) > 0, "its FPS");
  // Beside its figures, what the capture says of itself.
  await page.getByText("Capturando cuadros", { exact: true }).waitFor();
  assert.match(await fact(path, "Programa medido").innerText(), /^notepad\.exe \(PID \d+\) · la app que está al frente$/);
  assert.match(await fact(path, "Temperatura y uso de").innerText(), /NVIDIA GeForce/);
  assert.match(
    await fact(path, "Monitor").innerText(),
    /^DISPLAY\d · \d+×\d+ · \d+ Hz · principal · conectado a .+ · Windows lo llama \\\\\.\\DISPLAY\d$/,
  );
  assert.equal(await fact(path, "Monitores conectados").innerText(), "1");
  await waitFor(async () => (await fact(path, "Superficies de dibujo").innerText()) === "2", "both surfaces counted");

  // What the program costs: a sentence first, then each of its parts, PresentMon measuring the app.
  const own = panelNamed("Lo que usa VQ Control");
  assert.match(
    await own.locator("p").first().innerText(),
    /^VQ Control usa [\d,]+ % del procesador, [\d,]+ % de la tarjeta gráfica y \d+ MB de memoria\.$/,
  );
  await own.locator("tr.footprint-part", { hasText: "PresentMon" }).waitFor({ timeout: 20000 });
  assert.match(await own.locator("tr.footprint-app").first().innerText(), /^VQ Control · (.+ · )?ocupa \d+ MB en disco\s+[\d,]+ %\s+[\d,]+ %\s+\d+ MB\s+[\d,]+ MB\/s$/);
  assert.match(await own.locator("tr.footprint-part", { hasText: "Motor" }).innerText(), /^Motor\s+[\d,]+ %/);
  assert.match(await own.getByText(/^medido (ahora|hace \d+ s)$/).innerText(), /medido/);
  assert.equal(await own.getByText("Otras apps de VQ sin abrir: VQ Tessane, VQ Brovik, VQ Lumeta, VQ Hallor.").count(), 1);
  await shoot("live-app");
  await shootBothSizes(page, "window-live-footprint", { focus: own });

  await page.getByRole("button", { name: "English" }).click();
  const englishPath = panelNamed("What is measured");
  await englishPath.getByText(/^Not a supported game/).waitFor();
  await page.getByText("Without the game open the FPS of notepad.exe and the sensors are recorded.").waitFor();
  await shootBothSizes(page, "window-live-app-record-en", {
    focus: page.locator("section.panel", { has: page.getByRole("heading", { name: "Record a capture" }) }),
  });
  assert.match(await fact(englishPath, "Measured program").innerText(), /· the app in front$/);
  await panelNamed("What VQ Control uses").locator("tr.footprint-part", { hasText: "Engine" }).waitFor();
  await shootBothSizes(page, "window-live-app-en", { focus: englishPath });
  await shootBothSizes(page, "window-live-footprint-en", { focus: panelNamed("What VQ Control uses") });
  await page.getByRole("button", { name: "Español" }).click();
  await path.waitFor();

  // The app gone to the background: the capture's sentence says so, with the button it names for
  // another tool holding the counter. The reply is the program's, with its frames stopped.
  const behind = {
    es: "notepad.exe está en segundo plano o minimizado y no está dibujando cuadros. Vuelve a la ventana.",
    en: "notepad.exe is in the background or minimized and is not drawing frames. Go back to its window.",
  };
  await page.route("**/api/metrics*", async (route) => {
    const response = await route.fetch();
    const snapshot = await response.json();
    const capture = route.request().headers()["x-lang"] === "en" ? behind.en : behind.es;
    if (snapshot.fps) snapshot.fps = { active: false, session: null, capture };
    await route.fulfill({ response, json: snapshot });
  });
  const waiting = page.locator(".empty", { hasText: "Todavía no llegan los cuadros de la app" });
  await waiting.getByText(behind.es).waitFor();
  await waiting.getByRole("button", { name: "Liberar ahora" }).waitFor();
  assert.equal(await page.getByText("Entra a una partida", { exact: false }).count(), 0, "no game to join");
  await shootBothSizes(page, "window-live-app-waiting", { focus: waiting });
  await page.getByRole("button", { name: "English" }).click();
  const waitingEn = page.locator(".empty", { hasText: "No frames from the app yet" });
  await waitingEn.getByText(behind.en).waitFor();
  await waitingEn.getByText("If another FPS or recording program holds the frame counter, free it:").waitFor();
  await shootBothSizes(page, "window-live-app-waiting-en", { focus: waitingEn });
  await page.getByRole("button", { name: "Español" }).click();
  await waiting.waitFor();
  await page.unrouteAll({ behavior: "wait" });
  await page.locator(".tile-big .tile-value").first().waitFor();
  pc.killWindowsProgram("notepad.exe");
  await page.getByText("Abre el juego para verlo en vivo").waitFor({ timeout: 30000 });
  await page.locator(".content").evaluate((content) => content.scrollTo(0, 0));
});

test("the game is watched live: figures, limiter, sensors and stutter causes", async () => {
  pc.startStandInGame();
  await page.getByText("Qué limita los FPS").waitFor();
  await page.getByText("Black Ops 7").first().waitFor();
  await page.getByText("Por qué hubo tirones").waitFor();
  const fps = await page.locator(".tile-big .tile-value").first().textContent();
  assert.ok(Number(fps) > 50 && Number(fps) < 150, `FPS shown: ${fps}`);
  // What the measured frames are: the game's own surface, told at the level of an information.
  const surfaces = page.locator(".check", { hasText: "El juego tiene 2 superficies de dibujo" });
  await surfaces.waitFor({ timeout: 20000 });
  assert.equal(
    await surfaces.locator(".check-name").innerText(),
    "El juego tiene 2 superficies de dibujo; se mide la que más cuadros presenta (la del juego).",
  );
  assert.match(await surfaces.getAttribute("class"), /\blv-info\b/);
  // The path block names the served game itself.
  const path = panelNamed("Qué se mide");
  assert.match(await fact(path, "Programa medido").innerText(), /^cod25-cod\.exe \(PID \d+\) · juego soportado$/);
  // What the input lag is made of, each part with what it assumed: no controller was measured on
  // this PC, and its monitor's panel type was never chosen.
  const chain = page.locator("dl.lag-chain");
  await chain.getByText("supuesto 250 Hz (mide tu control en Inicio)", { exact: false }).waitFor({ timeout: 20000 });
  assert.match(await chain.innerText(), /Control\s+2,0 ms[\s\S]*PC\s+[\d,]+ ms[\s\S]*Pantalla\s+[\d,]+ ms · .*supuesto: elige el tipo en Inicio/);
  await page.getByText("Capturando cuadros", { exact: true }).waitFor();
  await shoot("live");
  await shootBothSizes(page, "window-live-path", { focus: path });

  // A game that gives no frame counter: the capture's sentence, with what to use instead.
  const noCounter =
    "Battlefield 6 no deja que programas externos midan sus FPS. Para verlos usa el contador de Steam o el medidor de rendimiento del juego; aquí siguen CPU, GPU, temperaturas y red.";
  await page.route("**/api/metrics*", async (route) => {
    const response = await route.fetch();
    const snapshot = await response.json();
    if (snapshot.fps) snapshot.fps = { active: false, session: null, capture: noCounter };
    if (snapshot.game) snapshot.game = { ...snapshot.game, no_fps: true };
    await route.fulfill({ response, json: snapshot });
  });
  const told = page.locator(".empty", { hasText: "Este juego no da contador de FPS" });
  await told.getByText(noCounter).waitFor();
  await shootBothSizes(page, "window-live-no-counter", { focus: told });
  await page.unrouteAll({ behavior: "wait" });
  await page.getByText("Qué limita los FPS").waitFor();

  // The game closed during a spike test: the page without the game keeps the test's result.
  await page.route("**/api/metrics*", async (route) => {
    const response = await route.fetch();
    const snapshot = await response.json();
    if (snapshot.game) snapshot.game = { ...snapshot.game, running: false };
    snapshot.spiketest = {
      running: false,
      result: { ok: false, culprit: null, title: "Prueba interrumpida", text: "Se cerró el juego antes de terminar." },
    };
    await route.fulfill({ response, json: snapshot });
  });
  await page.getByText("Abre el juego para verlo en vivo").waitFor();
  const spikeTest = page.locator(".panel", { has: page.getByRole("heading", { name: "Prueba de micro-picos" }) });
  await spikeTest.getByText("Se cerró el juego antes de terminar.").waitFor();
  await shootBothSizes(page, "window-live-spike-interrupted", { focus: spikeTest });
  await page.unrouteAll({ behavior: "wait" });
  await page.getByText("Qué limita los FPS").waitFor();
});

// The game's traffic as the watcher counts it. Wine has no socket that sees the game's packets, so
// the program on the test PC counts none: the page is given the counts here, as each source leaves them.
const minute = (from) => Array.from({ length: 40 }, (_, i) => from + (i % 5) * 3);
const trafficOf = {
  captura: { down_kbps: 184.3, up_kbps: 62.1, up_src: "captura", pps_in: 61.7, pps_out: 30.3, down: minute(180), up: minute(60), total_mb: 12.44 },
  etw: { down_kbps: 184.3, up_kbps: 8.4, up_src: "etw", pps_in: 61.7, pps_out: 24, down: minute(180), up: minute(6), total_mb: 3.1 },
  "no disponible": { down_kbps: 184.3, up_kbps: null, up_src: "no disponible", pps_in: 1.2, pps_out: 0, down: minute(180), up: minute(0), total_mb: 12.44 },
};

test("the game's traffic is said in words, with its last minute, for each source of what it sends", async () => {
  const connection = panelNamed("Conexión con el servidor");
  await connection.waitFor();
  // The program's own reply on this PC counts no traffic, and the page shows none.
  const sums = connection.locator(".net-game-traffic");
  assert.equal(await sums.count(), 0, "no traffic shown before a second was counted");

  let source = "captura";
  await page.route("**/api/metrics*", async (route) => {
    const response = await route.fetch();
    const snapshot = await response.json();
    if (snapshot.server) snapshot.server = { ...snapshot.server, traffic: trafficOf[source] };
    await route.fulfill({ response, json: snapshot });
  });
  const said = sums.locator("p").first();
  const cases = [
    ["captura", "El juego recibe 184 kbit/s y envía 62 kbit/s (62 y 30 paquetes por segundo).", /^12 MB en total en los ratos medidos desde que se abrió el juego\.$/],
    ["etw", "El juego recibe 184 kbit/s y envía 8,4 kbit/s (62 y 24 paquetes por segundo).", /^3,1 MB en total[^.]*\. Lo que envía lo cuenta Windows/],
    ["no disponible", "El juego recibe 184 kbit/s (1 paquete por segundo); no se pudo medir lo que envía.", /^12 MB en total en los ratos medidos desde que se abrió el juego\.$/],
  ];
  for (const [from, words, total] of cases) {
    source = from;
    await sums.getByText(words).waitFor();
    assert.match(await sums.locator("p.muted").innerText(), total);
    await sums.locator(".chart canvas").waitFor();
    if (from === "captura") await shootBothSizes(page, "window-live-traffic", { focus: sums });
  }

  await page.getByRole("button", { name: "English" }).click();
  const english = panelNamed("Connection to the server").locator(".net-game-traffic");
  await english.getByText("The game receives 184 kbit/s (1 packet a second); what it sends could not be measured.").waitFor();
  source = "captura";
  await english.getByText("The game receives 184 kbit/s and sends 62 kbit/s (62 and 30 packets a second).").waitFor();
  assert.equal(await english.locator("p.muted").innerText(), "12 MB in all over the spells measured since the game was opened.");
  await shootBothSizes(page, "window-live-traffic-en", { focus: english });
  await page.getByRole("button", { name: "Español" }).click();
  // The page polls every second, so a changed reply may still be on its way: it is let through first.
  await page.unrouteAll({ behavior: "wait" });
  await connection.waitFor();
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
  await waitFor(async () => apiCalls(since, /\/api\/metrics\?tab=live/).length >= 1, "a poll once shown again");
});

test("a capture recorded from the page opens with its charts, and its name stays text", async () => {
  // The machine profile is read, as Inicio reads it, so the capture keeps the PC's memory.
  await pc.fetch(serving.port, "/api/sysinfo");
  // Stopped in its countdown, a recording keeps nothing and says so.
  await page.getByLabel("Empezar tras").selectOption("10");
  await page.getByRole("button", { name: "Grabar", exact: true }).click();
  await page.getByText(/^La grabación empieza en \d+ s: vuelve al juego\.$/).waitFor();
  await shoot("live-countdown");
  await page.getByRole("button", { name: "Cancelar", exact: true }).click();
  await page.getByText("Grabación cancelada: no se guardó nada.").waitFor();
  await page.getByRole("button", { name: "Grabar", exact: true }).waitFor();
  assert.equal(await page.getByText("Última captura:").count(), 0, "no capture kept");
  assert.deepEqual(await (await pc.fetch(serving.port, "/api/captures")).json(), []);
  await page.getByLabel("Empezar tras").selectOption("0");
  await page.getByLabel("Duración").selectOption("0");
  await page.getByLabel("Nombre (opcional)").fill(trickyName);
  await page.getByRole("button", { name: "Grabar", exact: true }).click();
  await page.getByRole("button", { name: "Detener y guardar" }).waitFor();
  await shoot("live-recording");
  await sleep(4000);
  await page.getByRole("button", { name: "Detener y guardar" }).click();
  await page.getByText("Última captura:").waitFor();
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

  // Where it was recorded: the memory as the profile describes it, and the DLSS preset in words.
  const panelTitled = (title) => page.locator("section.panel", { has: page.getByRole("heading", { name: title, exact: true }) });
  const context = panelTitled("Contexto");
  assert.match(await context.innerText(), /Memoria\s+\d+ GB/);
  const deep = panelTitled("Análisis a fondo");
  const preset = deep.locator("h3", { hasText: "Preset de DLSS" }).locator("xpath=following-sibling::p[1]");
  assert.match(
    await preset.innerText(),
    /^(Se grabó con el preset [A-Z]\.|La captura es corta para medir el preset|La captura no se atribuyó a un preset|Esta captura no trae el preset)/,
  );
  await shootBothSizes(page, "window-capture-context", { focus: context });
  await page.getByRole("button", { name: "English" }).click();
  const englishContext = panelTitled("Context");
  await englishContext.getByText("Memory", { exact: true }).waitFor();
  await shootBothSizes(page, "window-capture-context-en", { focus: englishContext });
  await page.getByRole("button", { name: "Español" }).click();
  await context.waitFor();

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
    await page.getByText(`Última captura: ${name}`).waitFor();
  }
  await navTo("Analizador");
  await page.getByLabel("Comparar Antes").check();
  await page.getByLabel("Comparar Después").check();
  await page.getByRole("button", { name: "Comparar las dos" }).click();
  await page.getByRole("heading", { name: "Cifras" }).waitFor();
  // The charts are drawn once the page has laid them out, after the figures show.
  await page.locator(".chart canvas").nth(1).waitFor();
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
  await waitFor(async () => (await amberHigh()) > 0, "the spike drawn in the whole hour");
  const chart = page.locator("figure.chart").first();
  await chart.focus();
  for (let i = 0; i < 5; i++) await page.keyboard.press("+");
  await sleep(300);
  await page.keyboard.press("0");
  await waitFor(async () => (await amberHigh()) > 0, "the spike back in the whole hour");
  await page.unroute("**/api/capture?id=hora");
  await navTo("Analizador");
});

test("in English the page and the program's answers are English, and every request says so", async () => {
  await page.getByRole("button", { name: "English" }).click();
  const since = Date.now();
  await navTo("Live");
  await page.getByText("What limits the FPS").waitFor();
  await page.getByText("Capturing frames", { exact: true }).waitFor();
  const asked = await waitFor(async () => {
    const calls = apiCalls(since, /\/api\//);
    return calls.length > 0 && calls;
  }, "a request of the English page");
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
  await waitFor(
    async () => pc.programLog().includes("[ventana] error: fallo de prueba de la ventana"),
    "the page's fault in the program's log",
  );
  // The fault made on purpose is not one of the page's own.
  errors.splice(before);
});

test("no console error on the way, and the program exits with code 0", async () => {
  assert.deepEqual(errors, []);
  await pc.quit(serving.port);
  assert.equal(await pc.exited(program), 0);
});
