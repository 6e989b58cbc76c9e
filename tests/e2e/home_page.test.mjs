// Inicio's summary as a player meets it on the test PC: a first start offers the analysis and shows
// its progress, then the score with its headline and the three things to do first, and what only the
// player can change, each thing said once; one of the first three fixed from there (its confirmation
// and the terms) raises the score; a new driver's notice is closed and stays closed; what turned bad
// again since the last optimization is listed and re-applied (where the build re-applies); the last
// session's verdict and the kept sessions, one deleted; the game launched; English, switched without
// a reload. Then the controls of the routes no other page called: the DLSS preset measured in the
// next match, what game mode would do with the apps open now, start with Windows in Ayuda, and
// quitting from the side bar, which ends the program.
// Screenshots at 1280x720 and 1920x1080 go to build/e2e/.
import assert from "node:assert/strict";
import { execFile } from "node:child_process";
import { mkdirSync, readFileSync, writeFileSync } from "node:fs";
import path from "node:path";
import { after, before, test } from "node:test";
import { promisify } from "node:util";
import { shootBothSizes } from "./lib/page_shots.mjs";
import { launchChromium, TestPc, watchedPage } from "./lib/test_pc.mjs";
import { waitFor } from "./lib/wait.mjs";

const pc = new TestPc("home_page", 30);
let program;
let serving;
let browser;
let page;
let data;
const errors = [];

// The test PC's graphics driver is 581.57 (the management library's stand-in); the run before saw
// an older one. The last optimization left the card's power mode and Windows' game mode in order,
// and neither is any more.
const optimizeState = { seen: { driver: "576.88" }, green_ids: ["nv_power", "game_mode"] };
const GAME_BAR = "HKCU\\Software\\Microsoft\\GameBar";
const run = promisify(execFile);

async function gameModeValue() {
  const { stdout } = await run("wine", ["reg", "query", GAME_BAR, "/v", "AutoGameModeEnabled"], { env: pc.env });
  return stdout.split(/\r?\n/).find((line) => line.includes("AutoGameModeEnabled"))?.trim().split(/\s+/).pop();
}
const sessions = [
  {
    start: 1798520400,
    minutes: 42,
    avg_fps: 141,
    low1: 96,
    loss_max: 3,
    ping_avg: 120,
  },
  { start: 1798430400, minutes: 10, avg_fps: 150, low1: 110 },
];

before(async () => {
  await pc.up();
  data = path.join(pc.folder, "data");
  mkdirSync(data, { recursive: true });
  writeFileSync(path.join(data, "optimizacion.json"), JSON.stringify(optimizeState));
  writeFileSync(path.join(data, "sesiones.json"), JSON.stringify(sessions));
  await run("wine", ["reg", "add", GAME_BAR, "/v", "AutoGameModeEnabled", "/t", "REG_DWORD", "/d", "0", "/f"], {
    env: pc.env,
  });
  await pc.installTools();
  ({ program, serving } = await pc.startServing());
  browser = await launchChromium();
  page = await watchedPage(browser, errors);
});

after(async () => {
  await browser?.close();
  await pc.down();
});

// The section scrolls inside the window; for the shot the window grows to the whole section.
const unframed =
  "html,body,#app,.frame{height:auto!important}.frame{min-height:100vh}.content{overflow:visible!important}";

async function shoot(name) {
  const style = await page.addStyleTag({ content: unframed });
  await shootBothSizes(page, `home-${name}`, { fullPage: true });
  await style.evaluate((element) => element.remove());
}

const home = async () => (await pc.fetch(serving.port, "/api/home")).json();
const ring = () => page.getByRole("img", { name: /^\d+ de 100$/ });
const figure = async () => Number((await ring().getAttribute("aria-label")).split(" ")[0]);

test("a first start offers the analysis, shows its progress, then the score and what to do first", async () => {
  // The analysis of the test PC takes two seconds; its first answers are held at one stage so that
  // the wait can be seen.
  let held = 0;
  await page.route("**/api/checks", async (route) => {
    if (held > 0) {
      held -= 1;
      await route.fulfill({
        json: { pending: true, bg: false, step: "monitores" },
      });
    } else await route.continue();
  });
  await page.goto(`${serving.url}`);
  const ask = page.getByRole("button", { name: "Revisar mi PC" });
  await ask.waitFor();
  await page.getByText("Bienvenido a VQ Control").waitFor();
  await shoot("first-start");
  held = 3;
  await ask.click();
  await page.getByRole("progressbar", { name: "Revisando tu PC…" }).waitFor();
  await page.getByText("Ahora: monitores").waitFor();
  await shoot("checking");

  await ring().waitFor();
  await page.unroute("**/api/checks");
  const reply = await home();
  assert.equal(await figure(), reply.score.score);
  await page.getByRole("heading", { name: reply.score.label }).waitFor();
  assert.ok(reply.score.pending > 0, "the test PC starts with plenty to fix");
  const actions = page.locator(".home-action");
  assert.equal(await actions.count(), reply.actions.length);
  assert.ok(reply.actions.length > 0 && reply.actions.length <= 3);
  for (const [index, action] of reply.actions.entries()) {
    const text = await actions.nth(index).innerText();
    assert.ok(text.includes(action.name) && text.includes(action.impact), text);
  }
  // The estimate of the test PC's parts at its game resolution.
  await page.getByText(`${reply.expected.low}–${reply.expected.high}`).waitFor();
  await page.getByText(`a ${reply.expected.render}`, { exact: false }).waitFor();
  await shoot("summary");
});

test("what turned bad since the last optimization is listed with its re-apply, and a new driver is told", async () => {
  // The driver notice sends the player to this card by its title.
  const title = page.getByRole("heading", {
    name: "Desde la última vez cambiaron",
    exact: true,
  });
  const changed = page.locator(".finding", { has: title });
  await changed
    .getByText("2 ajustes que quedaron bien en la última optimización ya no lo están", { exact: false })
    .waitFor();
  await changed.getByText("Modo de control de energía").waitFor();
  await changed.getByText("Modo de juego").waitFor();
  await changed.getByRole("button", { name: "Reaplicar ajustes" }).waitFor();
  const notice = page.locator(".finding", {
    hasText: "Driver de video nuevo (576.88 → 581.57)",
  });
  await notice.waitFor();
  await notice.getByRole("button", { name: "Entendido" }).click();
  await notice.waitFor({ state: "detached" });
  const state = JSON.parse(readFileSync(path.join(data, "optimizacion.json"), "utf8"));
  assert.equal(state.dismiss_driver, "581.57");
  await page.reload();
  await ring().waitFor();
  assert.equal(await page.getByText("Driver de video nuevo").count(), 0);

  // A driver notice with nothing turned bad still finds the card it names, which says so.
  const notice2 = {
    kind: "driver",
    key: "590.10",
    title: "Driver de video nuevo (581.57 → 590.10)",
    text: "Revisa «Desde la última vez cambiaron».",
  };
  await page.route("**/api/home", async (route) => {
    const response = await route.fetch();
    const reply = await response.json();
    await route.fulfill({
      response,
      json: { ...reply, changed: [], notices: [notice2], optimized_at: "2026-12-20 18:00" },
    });
  });
  await page.reload();
  await changed.getByText("Nada: los ajustes de la última optimización siguen en su sitio.").waitFor();
  await shoot("driver-nothing-changed");
  await page.evaluate(() => localStorage.setItem("vq-lang", "en"));
  await page.reload();
  await page
    .locator(".finding", { has: page.getByRole("heading", { name: "Changed since last time", exact: true }) })
    .getByText("Nothing: the settings of the last optimization are still in place.")
    .waitFor();
  await shoot("driver-nothing-changed-english");
  await page.evaluate(() => localStorage.setItem("vq-lang", "es"));
  await page.reload();
  await changed.waitFor();
  await page.locator(".finding", { hasText: notice2.title }).getByRole("button", { name: "Entendido" }).click();
  await changed.waitFor({ state: "detached" });
  await page.unroute("**/api/home");
  await page.reload();
  await ring().waitFor();

  // Rows saved under the old driver are not taken as the answer: the card says they are checked again.
  await page.route("**/api/home", async (route) => {
    const response = await route.fetch();
    const reply = await response.json();
    await route.fulfill({
      response,
      json: { ...reply, changed: [], changed_rechecking: true, notices: [], optimized_at: "2026-12-20 18:00" },
    });
  });
  await page.reload();
  await changed
    .getByText(
      "Se están comprobando de nuevo los ajustes de la última optimización: al terminar el análisis verás aquí si alguno cambió.",
    )
    .waitFor();
  assert.equal(await changed.getByText("Nada:", { exact: false }).count(), 0);
  await shoot("driver-rechecking");
  await page.evaluate(() => localStorage.setItem("vq-lang", "en"));
  await page.reload();
  await page
    .locator(".finding", { has: page.getByRole("heading", { name: "Changed since last time", exact: true }) })
    .getByText("The settings of the last optimization are being checked again", { exact: false })
    .waitFor();
  await shoot("driver-rechecking-english");
  await page.evaluate(() => localStorage.setItem("vq-lang", "es"));
  await page.unroute("**/api/home");
  await page.reload();
  await ring().waitFor();
});

// The rows of what only the player can change, every one of them shown.
async function byHandRows() {
  const panel = page.locator(".hw-suggestions");
  await panel.waitFor();
  const more = panel.getByRole("button", { name: /^(Ver las|See all) \d+$/ });
  if (await more.count()) await more.click();
  return panel.locator(".check");
}

test("what only the player can change is shown once each, also when it is not among the first three", async () => {
  const reply = await home();
  assert.ok(reply.manual.length > 0, "the test PC has things to change by hand");
  const rows = await byHandRows();
  const actions = page.locator(".home-action");
  for (const item of reply.manual) {
    const inActions = await actions.filter({ hasText: item.name }).count();
    const inPanel = await rows.filter({ has: page.getByText(item.name, { exact: true }) }).count();
    assert.equal(inActions + inPanel, 1, `${item.name}: ${inActions} among the actions, ${inPanel} in the panel`);
  }
  // The first three without the hand-only one among them, as on a PC where more important changes
  // come first: it is then listed with the rest of what only the player can change.
  const handOnly = reply.manual.find((item) => reply.actions.some((action) => action.id === item.id));
  assert.ok(handOnly, "one of the first three is a thing to change by hand");
  const withoutIt = async (route) => {
    const response = await route.fetch();
    const summary = await response.json();
    if (Array.isArray(summary.actions)) summary.actions = summary.actions.filter((action) => action.id !== handOnly.id);
    await route.fulfill({ response, json: summary });
  };
  await page.route("**/api/home", withoutIt);
  for (const lang of ["es", "en"]) {
    await page.evaluate((chosen) => localStorage.setItem("vq-lang", chosen), lang);
    await page.reload();
    const headers = { headers: { "x-lang": lang } };
    const named = (await (await pc.fetch(serving.port, "/api/home", headers)).json()).manual.find(
      (item) => item.id === handOnly.id,
    ).name;
    const found = (await (await pc.fetch(serving.port, "/api/checks", headers)).json()).checks.find(
      (row) => row.id === handOnly.id,
    );
    const listed = (await byHandRows()).filter({ has: page.getByText(named, { exact: true }) });
    await listed.waitFor();
    assert.equal(await page.locator(".home-action").filter({ hasText: named }).count(), 0);
    // It says what the analysis found, as its row does, and the score counts what the panel lists.
    assert.equal(await listed.locator(".check-value").textContent(), found.value);
    assert.equal(await listed.locator(".check-detail").count(), 1);
    const count = await (await byHandRows()).count();
    await page
      .locator(".home-score")
      .getByText(lang === "es" ? `${count} cosas que solo puedes cambiar tú` : `${count} things only you can change`)
      .waitFor();
    await shoot(lang === "es" ? "by-hand" : "by-hand-english");
  }
  await page.unroute("**/api/home", withoutIt);
  await page.evaluate(() => localStorage.setItem("vq-lang", "es"));
  await page.reload();
  await ring().waitFor();
});

test("a fix among the first three asks first, takes the terms, and raises the score", async () => {
  const before = await figure();
  const power = page.locator('[data-action="nv_power"]');
  await power.getByRole("button", { name: "Aplicar" }).click();
  const confirm = page.getByRole("dialog", {
    name: "Modo de control de energía",
  });
  await confirm.getByRole("button", { name: "Aplicar" }).click();
  const terms = page.getByRole("dialog", { name: "Confirma los cambios" });
  await terms.getByRole("button", { name: "Acepto y aplico" }).click();
  const told = page.locator(".toast").first();
  await told.waitFor();
  assert.match(await told.getAttribute("class"), /lv-good/, await told.innerText());
  await page.waitForFunction(
    (old) => Number(document.querySelector(".score-ring")?.getAttribute("aria-label")?.split(" ")[0]) > old,
    before,
  );
  await power.waitFor({ state: "detached" });
  // In order again, so it is no longer listed as turned bad; game mode still is.
  await page
    .getByText("Un ajuste que quedó bien en la última optimización ya no lo está", { exact: false })
    .waitFor();
  assert.deepEqual(
    (await home()).changed.map((row) => row.id),
    ["game_mode"],
  );
});

test("the re-apply writes again what turned bad since the last optimization", async (t) => {
  const probe = await (
    await pc.fetch(serving.port, "/api/optimize/reapply_changed", {
      method: "POST",
      headers: { "Content-Type": "application/json", "X-Token": await pc.token(serving.port) },
      body: "{}",
    })
  ).json();
  if (probe.pending === true) {
    t.skip("this build does not re-apply yet");
    return;
  }
  assert.equal(await gameModeValue(), "0x0");
  const title = page.getByRole("heading", { name: "Desde la última vez cambiaron", exact: true });
  await page.locator(".finding", { has: title }).getByRole("button", { name: "Reaplicar ajustes" }).click();
  await page.getByRole("dialog", { name: "Confirma los cambios" }).getByRole("button", { name: "Acepto y aplico" }).click();
  // Leaving Inicio at once and coming back still tells what the re-apply did.
  await page.evaluate(() => {
    location.hash = "#optimizar/historial";
  });
  await title.waitFor({ state: "detached" });
  await page.evaluate(() => {
    location.hash = "#inicio";
  });
  await page.getByRole("heading", { name: "Listo: 1 ajuste cambiado se reaplicó." }).waitFor();
  assert.equal(await gameModeValue(), "0x1");
  await shoot("reapplied");
  // Once the analysis that follows has stored what is green, nothing is listed as turned bad.
  await waitFor(async () => !(await home()).changed?.length, "no setting listed as turned bad");
  assert.deepEqual((await home()).changed, []);
});

test("the last session is judged, the kept ones listed, and one of them deleted", async () => {
  const sessionsPanel = page.locator(".home-sessions");
  await sessionsPanel
    .getByText("Pérdida de paquetes de hasta 3%: problemas de red (cable, Wi-Fi o tu proveedor).")
    .first()
    .waitFor();
  await sessionsPanel.getByText("Ping promedio de 120 ms.").waitFor();
  const rows = sessionsPanel.locator("tbody tr");
  assert.equal(await rows.count(), 2);
  await sessionsPanel.scrollIntoViewIfNeeded();
  await rows.nth(1).getByRole("button").click();
  await page
    .getByRole("dialog", { name: "¿Borrar esta sesión de juego?" })
    .getByRole("button", { name: "Borrar" })
    .click();
  await page.locator(".toast", { hasText: "Se eliminó 1 sesión." }).waitFor();
  await sessionsPanel.locator("tbody tr").nth(1).waitFor({ state: "detached" });
  const file = JSON.parse(readFileSync(path.join(data, "sesiones.json"), "utf8"));
  assert.deepEqual(
    file.map((session) => session.start),
    [1798520400],
  );
});

test("the game is launched from the summary through the player's launcher", async () => {
  await page.getByRole("button", { name: "Lanzar VQ" }).click();
  await page.locator(".toast", { hasText: /Battle\.net|Steam/ }).waitFor();
});

test("the summary in English, switched from the side bar without a reload", async () => {
  const spanish = await home();
  await page.getByRole("button", { name: "English", exact: true }).click();
  await page.getByText("Your PC's score for competing").waitFor();
  await page.getByRole("heading", { name: "What is worth changing first" }).waitFor();
  await page.getByRole("button", { name: "Launch VQ" }).waitFor();
  // The program's own texts are asked for again in English.
  const english = await (await pc.fetch(serving.port, "/api/home", { headers: { "x-lang": "en" } })).json();
  assert.notEqual(english.score.label, spanish.score.label);
  await page.getByRole("heading", { name: english.score.label }).waitFor();
  // The estimate's resolution and render scale read as one English phrase.
  assert.match(spanish.expected.render, /^\d+×\d+ al \d+%$/);
  assert.match(english.expected.render, /^\d+×\d+ with a \d+% render scale$/);
  await page.getByText(`at ${english.expected.render}`, { exact: false }).waitFor();
  await shoot("english");
  await page.getByRole("button", { name: "Español", exact: true }).click();
  await page.getByRole("heading", { name: spanish.score.label }).waitFor();
});

test("the DLSS preset is measured in the next match when asked, and game mode tells what it would do now", async () => {
  await page.goto(`${serving.url}#optimizar/revision`);
  const dlss = page.locator('[data-check="nv_dlss_sr"]');
  await shootBothSizes(page, "home-dlss-offer", { focus: dlss });
  await dlss.getByRole("button", { name: "Analizar mi partida" }).click();
  await page.locator(".toast", { hasText: "en tu próxima partida se analizará" }).waitFor();
  await dlss.getByText("Se medirá tu próxima partida.").waitFor();
  const state = JSON.parse(readFileSync(path.join(data, "dlss_analisis.json"), "utf8"));
  assert.equal(state.armed, true);
  // The row shows the measurement the program holds: after a reload it is still armed, and nothing
  // offers to start it again, which would empty what it gathered.
  await page.reload();
  await dlss.getByText("Se medirá tu próxima partida.").waitFor();
  assert.equal(await dlss.getByRole("button", { name: "Analizar mi partida" }).count(), 0);
  await shootBothSizes(page, "home-dlss-armed", { focus: dlss });
  await page.getByRole("button", { name: "English", exact: true }).click();
  await dlss.getByText("Your next match will be measured.").waitFor();
  await shootBothSizes(page, "home-dlss-armed-english", { focus: dlss });
  await page.getByRole("button", { name: "Español", exact: true }).click();
  await dlss.getByText("Se medirá tu próxima partida.").waitFor();

  await page.goto(`${serving.url}#optimizar/modo-juego`);
  await page.getByText("Qué haría con las apps abiertas ahora").click();
  await page
    .getByText(/^Ninguna app abierta ahora es de las que el modo juego frena\.$/)
    .or(page.locator(".game-mode-cat").first())
    .waitFor();
  assert.equal(await page.getByText("No se pudo leer la lista de apps").count(), 0);
});

test("start with Windows is switched on in Ayuda, and quitting from the side bar ends the program", async () => {
  await page.goto(`${serving.url}#ayuda/programa`);
  await page.reload();
  const startup = page.getByRole("switch", {
    name: /Abrir VQ Control al iniciar Windows/,
  });
  await startup.waitFor();
  const was = await startup.isChecked();
  await page.locator("label.switch", { hasText: "Abrir VQ Control al iniciar Windows" }).click();
  await page.locator(".toast", { hasText: /iniciar Windows/ }).waitFor();
  const status = await (await pc.fetch(serving.port, "/api/autostart")).json();
  assert.equal(status.enabled, !was);
  assert.equal(await startup.isChecked(), !was);
  await shoot("program");
  assert.deepEqual(errors, []);

  await page.getByRole("button", { name: "Salir de VQ Control" }).click();
  await page.getByRole("dialog", { name: "¿Salir de VQ Control?" }).getByRole("button", { name: "Salir" }).click();
  await page.getByRole("heading", { name: "VQ Control se cerró" }).waitFor();
  assert.equal(await pc.exited(program), 0);
});
