// The system analysis on the test PC through the real program: a fresh PC has none, one is asked for
// and runs in the background, its rows come back by category and are saved, a row is ignored and
// given back, the saved result survives a restart, and the routes of the check rows refuse what they
// must. Then the Optimizar checks panel as a player uses it, both sizes, both languages.
import assert from "node:assert/strict";
import { existsSync, readFileSync } from "node:fs";
import path from "node:path";
import { after, before, test } from "node:test";
import { shootBothSizes } from "./lib/page_shots.mjs";
import { TestPc, launchChromium, root, shots, watchedPage } from "./lib/test_pc.mjs";
import { waitFor } from "./lib/wait.mjs";

const pc = new TestPc("analysis", 19);
let program;
let serving;
let token;
let browser;

// The system checks land in their own folder; until they do a pass has no rows to read.
const checksBuilt = existsSync(path.join(root, "src/checks/system_checks.h"));

before(async () => {
  ({ program, serving } = await pc.upServing());
  token = await pc.token(serving.port);
});

after(async () => {
  await browser?.close();
  await pc.down();
});

const get = async (pathname) => (await pc.fetch(serving.port, pathname)).json();
const post = async (pathname, body = {}, headers = {}) =>
  (
    await pc.fetch(serving.port, pathname, {
      method: "POST",
      headers: { "Content-Type": "application/json", "X-Token": token, ...headers },
      body: JSON.stringify(body),
    })
  ).json();

async function finishedAnalysis() {
  return waitFor(async () => {
    const checks = await get("/api/checks");
    return !checks.pending && !checks.never && checks.bg !== true && checks;
  }, "finished analysis");
}

// The program ends as the player asked, and its record with it, before the next start reads the folder.
async function quit() {
  await pc.quit(serving.port);
  assert.equal(await pc.exited(program), 0);
  assert.equal(pc.instanceRecord(), null);
}

const savedFile = () => path.join(pc.folder, "data", "analisis_guardado.json");

test("a fresh PC has no analysis until one is asked for, which then runs in the background", async () => {
  assert.deepEqual(await get("/api/checks"), { never: true });
  assert.deepEqual(await get("/api/checks?refresh=1"), { pending: true });
  const result = await finishedAnalysis();
  if (checksBuilt) assert.equal(result.categories?.[0], "Requisitos de VQ (Ricochet)");
  assert.equal(typeof result.time, "number");
  assert.ok(["competitivo", "equilibrado", "streaming"].includes(result.profile));
  assert.equal(typeof result.opt_game?.bf6, "boolean");
  const saved = JSON.parse(readFileSync(savedFile(), "utf8"));
  assert.deepEqual(Object.keys(saved), ["checks", "info", "categories", "opt_game", "profile", "admin", "time"]);
});

test("its rows come by category with value, recommendation and action, and one can be ignored", { todo: !checksBuilt }, async () => {
  const result = await finishedAnalysis();
  assert.ok(Array.isArray(result.checks) && result.checks.length > 10, `rows: ${result.checks?.length}`);
  for (const row of result.checks) {
    const keys = ["id", "cat", "name", "status", "value", "rec", "detail", "action"];
    assert.deepEqual(
      Object.keys(row).filter((key) => keys.includes(key)),
      keys,
      `keys of ${row.id}`,
    );
    assert.ok(result.categories.includes(row.cat), `category of ${row.id}: ${row.cat}`);
  }
  const target = result.checks.find((row) => ["red", "yellow"].includes(row.status));
  assert.ok(target, "the test PC has something to fix");
  const ignored = await post("/api/checks/ignore", { id: target.id });
  assert.equal(ignored.ok, true);
  const marked = ignored.checks.find((row) => row.id === target.id);
  assert.equal(marked.status, "ignored");
  assert.equal(marked.status_orig, target.status);
  const back = await post("/api/checks/ignore", { id: target.id, on: false });
  assert.equal(back.checks.find((row) => row.id === target.id).status, target.status);
});

test("the choice of settings file, opening and launching refuse what they must", async () => {
  assert.deepEqual(await post("/api/cfg_game", { game: "BO7" }), { ok: false, msg: "Juego no válido." });
  const chosen = await post("/api/cfg_game", { game: "mw4" });
  assert.equal(chosen.ok, true);
  assert.equal(chosen.msg, "Revisando el archivo de Modern Warfare 4…");
  assert.deepEqual(
    chosen.cfg_game.options.map((option) => option.id).slice(0, 2),
    ["bo7", "mw4"],
  );
  for (const target of ["https://amd.com:x@evil.test/", "https://evil.test\\.amd.com/", "https://amd.com.evil.test/"]) {
    assert.deepEqual(await post("/api/open", { target }), { ok: false, msg: "Enlace no permitido." }, target);
  }
  assert.deepEqual(await post("/api/open", { target: "Display" }), { ok: false, msg: "Destino desconocido" });
  assert.deepEqual(await post("/api/open", { target: 5 }), { ok: false, msg: "Destino desconocido" });
  const launched = await post("/api/launch");
  assert.equal(typeof launched.ok, "boolean");
  assert.match(launched.msg, /Battle\.net/);
  // The English page gets English refusals.
  assert.deepEqual(await post("/api/cfg_game", { game: 1 }, { "x-lang": "en" }), { ok: false, msg: "Invalid game." });
});

test("a damaged saved file counts as none after a restart", async () => {
  await quit();
  const { writeFileSync } = await import("node:fs");
  const good = readFileSync(savedFile(), "utf8");
  writeFileSync(savedFile(), good.slice(0, good.length / 2));
  ({ program, serving } = await pc.startServing());
  token = await pc.token(serving.port);
  assert.deepEqual(await get("/api/checks"), { never: true });
  // A whole saved file comes back at once, marked as the earlier result while a fresh pass runs.
  await quit();
  // The earlier result held a check this PC no longer has, so the fresh pass has a change to tell.
  const earlier = JSON.parse(good);
  earlier.checks.push({ ...earlier.checks[0], id: "gone_check", name: "Revisión que ya no aplica" });
  writeFileSync(savedFile(), JSON.stringify(earlier));
  ({ program, serving } = await pc.startServing());
  token = await pc.token(serving.port);
  const first = await get("/api/checks");
  if (checksBuilt) {
    assert.equal(first.cached, true);
    assert.equal(first.bg, true);
    // The report opened once the fresh pass has ended leaves what changed to the checks page.
    await waitFor(
      async () => JSON.parse(readFileSync(savedFile(), "utf8")).time !== earlier.time,
      "the fresh pass saved",
      180000,
    );
    const report = await pc.fetch(serving.port, "/report", { signal: AbortSignal.timeout(240000) });
    assert.equal(report.status, 200);
    const fresh = await finishedAnalysis();
    const gone = fresh.changes?.find((change) => change.what === "Revisión que ya no aplica");
    assert.equal(gone?.new, "(ya no aplica)", JSON.stringify(fresh.changes));
    // Inicio asks first and never shows the list; the checks page opened after it still gets it, in
    // each language.
    assert.deepEqual((await get("/api/checks")).changes, fresh.changes);
    browser ??= await launchChromium();
    const errors = [];
    const page = await watchedPage(browser, errors);
    await page.goto(`http://127.0.0.1:${serving.port}/#inicio`);
    await page.goto(`http://127.0.0.1:${serving.port}/#optimizar/revision`);
    for (const [lang, heading, now] of [
      ["es", "Qué cambió desde la revisión anterior", "(ya no aplica)"],
      ["en", "What changed since the previous check", "(no longer applies)"],
    ]) {
      if (lang === "en") {
        await page.evaluate(() => localStorage.setItem("vq-lang", "en"));
        await page.reload();
      }
      const changes = page.locator("section.panel", { has: page.getByRole("heading", { name: heading }) });
      await changes.getByText(now, { exact: true }).waitFor();
      await shootBothSizes(page, `analysis-changes-${lang}`, { focus: changes });
    }
    await page.evaluate(() => localStorage.setItem("vq-lang", "es"));
    assert.deepEqual(errors, []);
    await page.close();
  } else {
    // A result without rows is not worth showing as the earlier one.
    assert.deepEqual(first, { never: true });
  }
});

test("the checks panel shows the analysis by category, with its progress while it runs", async () => {
  browser ??= await launchChromium();
  const errors = [];
  const page = await watchedPage(browser, errors);
  const shoot = (name) => shootBothSizes(page, `analysis-${name}`, { fullPage: true });
  await page.goto(`http://127.0.0.1:${serving.port}/#optimizar/revision`);
  const askFirst = page.getByRole("button", { name: "Revisar mi PC" });
  const askAgain = page.getByRole("button", { name: "Revisar de nuevo" }).first();
  await askFirst.or(askAgain).waitFor();
  if (await askFirst.isVisible()) {
    await shoot("empty");
    await askFirst.click();
  } else {
    await askAgain.click();
  }
  await page.getByRole("progressbar").first().waitFor();
  await shoot("running");
  await page.waitForFunction(() => !document.querySelector('[aria-busy="true"], .progress'), null, { timeout: 90000 });
  await askAgain.waitFor();
  await shoot("result");
  if (checksBuilt) {
    const categories = await page.locator(".checks-category h2").allTextContents();
    assert.ok(categories.includes("Windows y modo juego"), categories.join(" | "));
    // The FPS table's advice: the resolution to play at, how the monitor is filled, the processor's
    // ceiling. A card that keeps up with the processor is told what an overclock would give, never
    // shown as a problem.
    await page.getByText(/^Resolución recomendada para tu equipo: .+ FPS con gráficos mínimos\.$/).waitFor();
    await page.getByText(/^En tu monitor \(1920×1080\) /).waitFor();
    const ceiling = page.getByText(/^Tu procesador puede preparar ≈ \d+ FPS en VQ con gráficos mínimos/);
    await ceiling.waitFor();
    const card = page.locator("section.panel", {
      has: page.getByRole("heading", { name: "Escalado y margen de la tarjeta", exact: true }),
    });
    await card.locator(".badge", { hasText: "Un overclock ayudaría poco" }).waitFor();
    assert.equal(await card.locator(".badge", { hasText: "Problema" }).count(), 0);
    await ceiling.scrollIntoViewIfNeeded();
    await shootBothSizes(page, "analysis-fps-advice", { focus: ceiling });
    // The MPO row says whose finding it is.
    const mpo = page.locator('[data-check="mpo"]');
    await mpo.getByText("Aportación de Tomblen", { exact: true }).waitFor();
    await shootBothSizes(page, "analysis-mpo", { focus: mpo });
  }

  // English.
  await page.evaluate(() => localStorage.setItem("vq-lang", "en"));
  await page.reload();
  await page.getByRole("button", { name: "Check again" }).first().waitFor();
  await shoot("english");
  if (checksBuilt) {
    const ceiling = page.getByText(/^Your processor can prepare ≈ \d+ FPS in VQ at minimum graphics/);
    await ceiling.waitFor();
    await page.locator(".badge", { hasText: "An overclock would help a little" }).waitFor();
    await shootBothSizes(page, "analysis-fps-advice-en", { focus: ceiling });
    const mpo = page.locator('[data-check="mpo"]');
    await mpo.getByText("Contributed by Tomblen", { exact: true }).waitFor();
    await shootBothSizes(page, "analysis-mpo-en", { focus: mpo });
  }
  assert.deepEqual(errors, []);
});

// A second review, asked for on the page or by leaving and coming back while it runs, leaves the
// previous one on the page until the new one is ready, as the page promises.
test("a review asked for again keeps the previous one on the page until the new one is ready", async () => {
  const errors = [];
  const page = await watchedPage(browser, errors);
  await page.goto(`http://127.0.0.1:${serving.port}/#optimizar/revision`);
  await page.evaluate(() => localStorage.setItem("vq-lang", "es"));
  await page.reload();
  await page.locator(".checks-category").first().waitFor();
  // Every 50 ms: the panel saying a review runs with no review under it is the fault.
  await page.evaluate(() => {
    window.vqAlone = [];
    setInterval(() => {
      const here = location.hash === "#optimizar/revision";
      if (here && document.body.innerText.includes("Revisando tu PC") && !document.querySelector(".checks-category"))
        window.vqAlone.push(Date.now());
    }, 50);
  });
  await page.getByRole("button", { name: "Revisar de nuevo" }).first().click();
  await page.getByText("Se muestra la revisión anterior mientras tanto.").waitFor();
  await shootBothSizes(page, "analysis-again-running", { fullPage: true });
  // Away and back while it runs: the page asks afresh, and the previous review is still what it gets.
  await page.evaluate(() => {
    location.hash = "#optimizar/ligero";
  });
  await page.getByRole("heading", { name: "Windows ligero" }).waitFor();
  await page.evaluate(() => {
    location.hash = "#optimizar/revision";
  });
  await page.locator(".checks-category").first().waitFor();
  await page.waitForFunction(() => !document.querySelector('[aria-busy="true"], .progress'), null, { timeout: 90000 });
  await page.getByRole("button", { name: "Revisar de nuevo" }).first().waitFor();
  assert.deepEqual(await page.evaluate(() => window.vqAlone), [], "the running review shown alone");
  const status = await get("/api/checks");
  assert.deepEqual([status.pending, status.bg === true], [undefined, false], JSON.stringify(status).slice(0, 200));
  // The power card's verdict comes from the review: one more, asked for without leaving the page, is
  // followed by the card reading it again.
  let powerReads = 0;
  page.on("request", (request) => {
    if (new URL(request.url()).pathname === "/api/gpuoc") powerReads += 1;
  });
  await page.getByRole("button", { name: "Revisar de nuevo" }).first().click();
  await page.getByText("Se muestra la revisión anterior mientras tanto.").waitFor();
  await page.waitForFunction(() => !document.querySelector('[aria-busy="true"], .progress'), null, { timeout: 90000 });
  await waitFor(async () => powerReads > 0, "the power card read again");
  assert.deepEqual(errors, []);
  await page.close();
});

test("a saved analysis shows its rows by category with every kind of action", async () => {
  await quit();
  const { copyFileSync } = await import("node:fs");
  copyFileSync(path.join(import.meta.dirname, "data/saved_analysis.json"), savedFile());
  ({ program, serving } = await pc.startServing());
  const errors = [];
  const page = await watchedPage(browser, errors);
  // The program's first answer is the saved result; the fresh pass it starts has no rows on this PC
  // until the checks are built, so the page is kept on that first answer.
  let first;
  await page.route("**/api/checks", async (route) => {
    if (!first) first = await (await route.fetch()).json();
    await route.fulfill({ json: { ...first, bg: false } });
  });
  await page.goto(`http://127.0.0.1:${serving.port}/#optimizar/revision`);
  const hags = page.locator('[data-check="hags"]');
  await hags.waitFor();
  await shootBothSizes(page, "analysis-rows", { fullPage: true });
  const categories = await page.locator(".checks-category h2").allTextContents();
  assert.deepEqual(categories.slice(0, 3), ["Windows y modo juego", "Gráficos y pantalla", "Panel de control de NVIDIA (configuración 3D)"]);
  assert.equal(await hags.getByRole("button", { name: "Activar" }).count(), 1);
  assert.equal(await page.locator('[data-check="power_plan"] select option').count(), 3);
  assert.equal(await page.locator('[data-check="nv_lowlat"]').getByRole("button", { name: "Ultra" }).count(), 1);
  assert.equal(await page.locator('[data-check="ethernet"]').getByRole("button", { name: "Abrir ajustes de red" }).count(), 1);
  assert.ok((await page.locator(".fps-table").count()) > 0, "the FPS table");
  await page.locator(".fps-table").first().scrollIntoViewIfNeeded();
  await page.screenshot({ path: path.join(shots, "analysis-balance-1280.png") });
  // A fix asks first, and the program asks for the terms before it changes anything.
  await hags.getByRole("button", { name: "Activar" }).click();
  await page.getByRole("dialog").getByRole("button", { name: "Cancelar" }).click();

  // A fix whose new analysis the system would not start says so beside the fix's own message, in
  // each language: the list on the page is still the one from before the fix. The reply stands in for
  // a PC with no thread to spare.
  const staleFix = {
    es: {
      ok: true,
      msg: "Listo.",
      analysis_msg:
        "La revisión nueva no pudo empezar (Windows no dejó crear otro hilo): la lista de revisiones sigue como antes del cambio. Vuelve a revisar tu PC en un rato.",
    },
    en: {
      ok: true,
      msg: "Done.",
      analysis_msg:
        "The new check could not start (Windows would not create another thread): the list of checks is still as it was before the change. Check your PC again in a while.",
    },
  };
  for (const [lang, apply, start] of [
    ["es", "Aplicar", "La revisión nueva no pudo empezar"],
    ["en", "Apply", "The new check could not start"],
  ]) {
    await page.route("**/api/fix", (route) => route.fulfill({ json: staleFix[lang] }));
    if (lang === "en") {
      await page.evaluate(() => localStorage.setItem("vq-lang", "en"));
      await page.reload();
      await hags.waitFor();
    }
    await hags.locator("button.btn-primary").first().click();
    await page.getByRole("dialog").getByRole("button", { name: apply }).click();
    const warning = page.locator(".toast.lv-warn", { hasText: start });
    await warning.waitFor();
    await shootBothSizes(page, `analysis-fix-stale-${lang}`);
  }
  await page.evaluate(() => localStorage.setItem("vq-lang", "es"));
  assert.deepEqual(errors, []);
  await page.close();
});


// The game writes its own numbers: a V-Sync share of endless digits once ended the program from the
// analysis's thread, a path only a PC that tells its refresh rate takes.
test("a game file with a number too long for any reading is analysed, and the program goes on", async () => {
  const { readdirSync, writeFileSync } = await import("node:fs");
  const users = path.join(pc.prefix, "drive_c/users");
  for (const user of readdirSync(users)) {
    const players = path.join(users, user, "Documents/Call of Duty/players");
    if (!existsSync(players)) continue;
    const lines = [
      "// Call of Duty settings file",
      `VSync@0;40104;16640 = ${"9".repeat(400)}% // one of [Disabled, Enabled]`,
      "MaxFpsInGame@0;19765;44032 = 141 // 0 to 1000",
      "RendererWorkerCount@0;51989;59387 = 16 // -1 to 16",
    ];
    writeFileSync(path.join(players, "s.1.0.cod25.txt0"), `${lines.join("\r\n")}\r\n`);
  }
  assert.deepEqual(await get("/api/checks?refresh=1"), { pending: true });
  const result = await finishedAnalysis(120000);
  assert.equal((await pc.fetch(serving.port, "/api/version")).status, 200, "the program ended");
  const hints = result.info?.fps_cap_hints ?? [];
  assert.deepEqual(
    hints.find((hint) => hint.src === "el V-Sync del juego"),
    { fps: null, src: "el V-Sync del juego" },
    JSON.stringify(hints),
  );
});

// The checks page in Spanish and then in English, once the row `id` reads that it could not be read in
// each; `look` is given the page, the row shown and the language.
async function unreadableRowInBothLanguages(id, look) {
  const page = await browser.newPage({ viewport: { width: 1280, height: 720 } });
  for (const [lang, value] of [
    ["es", "No se pudo leer"],
    ["en", "Could not be read"],
  ]) {
    await page.goto(`http://127.0.0.1:${serving.port}/#optimizar/revision`);
    await page.evaluate((chosen) => localStorage.setItem("vq-lang", chosen), lang);
    await page.reload();
    const shown = page.locator(`[data-check="${id}"]`);
    await shown.getByText(value, { exact: true }).waitFor();
    await shown.scrollIntoViewIfNeeded();
    await look(page, shown, lang);
  }
  await page.close();
}

// A settings file the program finds but cannot open is never shown as read: the row says it could not
// be read and why, the settings go to be checked in the game, and nothing reads "None". Another
// program holds the file without sharing it, as a game or a scanner can.
test("a game settings file that cannot be read is told as such, in both languages", async () => {
  const { readdirSync } = await import("node:fs");
  const users = path.join(pc.prefix, "drive_c/users");
  const files = readdirSync(users)
    .map((user) => path.join(users, user, "Documents/Call of Duty/players/s.1.0.cod25.txt0"))
    .filter((file) => existsSync(file));
  assert.ok(files.length > 0, "the test PC has the game's settings file");
  const holders = [];
  try {
    for (const file of files) holders.push(await pc.holdOpen(file, { alone: true }));
    assert.deepEqual(await get("/api/checks?refresh=1"), { pending: true });
    const result = await finishedAnalysis(120000);
    const row = result.checks.find((check) => check.id === "cfg_file");
    assert.equal(row?.status, "yellow", JSON.stringify(row));
    assert.equal(row.value, "No se pudo leer");
    assert.ok(result.info.gamecfg.error, JSON.stringify(result.info.gamecfg));
    // The reason is the system's own message for a file another program holds, not the C library's.
    assert.match(row.detail, /: .+ \(os error 32\)\. /, row.detail);
    assert.ok(!JSON.stringify(result.checks).includes("None"), "a row reads None");
    assert.ok(result.checks.some((check) => check.id === "manual_0"), "the settings to check in the game");

    await unreadableRowInBothLanguages("cfg_file", async (page, shown, lang) => {
      assert.ok(!(await shown.innerText()).includes("None"));
      await shootBothSizes(page, `analysis-cfg-unreadable-${lang}`, { focus: shown });
    });
  } finally {
    for (const child of holders) child.kill();
  }
});

// Battlefield 6's profile found but held by another program: its row says so, with the file's path once
// and the reason in the system's words.
test("Battlefield 6's profile that cannot be read is named once with the system's reason, in both languages", async () => {
  const { mkdirSync, readdirSync, rmSync, writeFileSync } = await import("node:fs");
  const users = path.join(pc.prefix, "drive_c/users");
  const folders = readdirSync(users)
    .map((user) => path.join(users, user, "Documents"))
    .filter((documents) => existsSync(path.join(documents, "Call of Duty")))
    .map((documents) => path.join(documents, "Battlefield 6"));
  assert.ok(folders.length > 0, "the test PC has the player's Documents");
  const profiles = folders.map((folder) => path.join(folder, "settings/PROFSAVE_profile"));
  for (const profile of profiles) {
    mkdirSync(path.dirname(profile), { recursive: true });
    writeFileSync(profile, "GstRender.FutureFrameRendering 1\r\n");
  }
  const holders = [];
  try {
    for (const profile of profiles) holders.push(await pc.holdOpen(profile, { alone: true }));
    assert.deepEqual(await get("/api/checks?refresh=1"), { pending: true });
    const result = await finishedAnalysis();
    const row = result.checks.find((check) => check.id === "bf6_file");
    assert.equal(row?.value, "No se pudo leer", JSON.stringify(row));
    // The reason is the system's own message for a file another program holds, after the file's path.
    assert.match(row.detail, /^[A-Z]:\\.+\\PROFSAVE_profile: .+ \(os error 32\)$/, row.detail);
    assert.equal(row.detail.split("PROFSAVE_profile").length, 2, `the file named more than once: ${row.detail}`);

    await unreadableRowInBothLanguages("bf6_file", async (page, shown, lang) => {
      // Its category, with no other row, is not told as all good beside a file that was not read.
      const header = shown.locator("xpath=ancestor::section[contains(@class, 'checks-category')]/header");
      await header.getByText(lang === "es" ? "1 sin dato" : "1 with no data", { exact: true }).waitFor();
      assert.equal(await header.getByText(lang === "es" ? "Todo bien" : "All good").count(), 0);
      await page.screenshot({ path: path.join(shots, `analysis-bf6-unreadable-${lang}.png`) });
    });
  } finally {
    for (const child of holders) child.kill();
    for (const folder of folders) rmSync(folder, { recursive: true, force: true });
  }
});

// Setting a row aside when the disk does not take the choice is told in red, never as done: the row
// stays aside until VQ Control closes, and the message says so. A folder stands where the state file is
// staged, so no save reaches it.
test("a row ignored when its choice cannot be saved is told as failed, in both languages", { todo: !checksBuilt }, async () => {
  const { mkdirSync, rmSync } = await import("node:fs");
  const staging = path.join(pc.folder, "data", "optimizacion.tmp");
  mkdirSync(path.join(staging, "ocupado"), { recursive: true });
  const page = await browser.newPage({ viewport: { width: 1280, height: 720 } });
  try {
    for (const [lang, ignore, text] of [
      ["es", "Ignorar", "No se pudo guardar: VQ Control lo olvidará al cerrarse."],
      ["en", "Ignore", "It could not be saved: VQ Control will forget it when it closes."],
    ]) {
      await page.goto(`http://127.0.0.1:${serving.port}/#optimizar/revision`);
      await page.evaluate((chosen) => localStorage.setItem("vq-lang", chosen), lang);
      await page.reload();
      const row = page.locator("[data-check]", { has: page.getByRole("button", { name: ignore, exact: true }) }).first();
      const id = await row.getAttribute("data-check");
      await row.getByRole("button", { name: ignore, exact: true }).click();
      await page.locator(".toast.lv-bad", { hasText: text }).waitFor();
      assert.equal(await page.locator(".toast.lv-info").count(), 0, await page.locator(".toasts").innerText());
      // Aside for now, as the program holds it.
      await page.locator(`[data-check="${id}"]`).getByRole("button", { name: lang === "es" ? "Dejar de ignorar" : "Stop ignoring" }).waitFor();
      await page.screenshot({ path: path.join(shots, `analysis-ignore-unsaved-${lang}.png`) });
    }
  } finally {
    rmSync(staging, { recursive: true, force: true });
    await page.close();
  }
});
