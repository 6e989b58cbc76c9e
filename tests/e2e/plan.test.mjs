// The whole optimisation on the test PC, as a player meets it: a first start whose Inicio offers the
// analysis, its low score, the plan in Optimizar with each change from and to, the terms, the apply
// and its result, a higher score; then a game patch that puts the game's settings back, which Inicio
// shows and its button writes again; and undoing everything from the history, after
// which every setting the optimisation changed (registry, power plans, services and tasks, driver
// profiles, the game's settings files) is as it began.
import assert from "node:assert/strict";
import { execFile } from "node:child_process";
import { existsSync, mkdirSync, mkdtempSync, readdirSync, readFileSync, rmSync, statSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { after, before, test } from "node:test";
import { promisify } from "node:util";
import { shootBothSizes } from "./lib/page_shots.mjs";
import { launchChromium, shots, TestPc, watchedPage } from "./lib/test_pc.mjs";
import { waitFor } from "./lib/wait.mjs";

const run = promisify(execFile);
const pc = new TestPc("plan", 20);
const TERMS = "2026-12-03";
let serving;
let browser;
let page;
const errors = [];

const get = async (pathname, headers = {}) => (await pc.fetch(serving.port, pathname, { headers })).json();
async function post(pathname, body = {}, headers = {}) {
  const reply = await pc.fetch(serving.port, pathname, {
    method: "POST",
    headers: { "Content-Type": "application/json", "X-Token": await pc.token(serving.port), ...headers },
    body: JSON.stringify(body),
  });
  return reply.json();
}

// An analysis, asked for or started by a change, run to its end.
const finishedAnalysis = () =>
  waitFor(async () => {
    const status = await get("/api/checks");
    return !status.pending && !status.never && status.bg !== true && status;
  }, "finished analysis");

const optimisationState = () => JSON.parse(readFileSync(path.join(pc.folder, "data", "optimizacion.json"), "utf8"));

function playersFolder() {
  const users = path.join(pc.prefix, "drive_c/users");
  const user = readdirSync(users).find((name) => name !== "Public");
  return path.join(users, user, "Documents", "Call of Duty", "players");
}

// Every registry value of the PC as "key\name" → its text in a .reg export.
async function registryValues() {
  const folder = mkdtempSync(path.join(tmpdir(), "vq-plan-reg-"));
  const values = new Map();
  try {
    for (const hive of ["HKCU", "HKLM"]) {
      const file = path.join(folder, `${hive}.reg`);
      await run("wine", ["reg", "export", hive, `Z:${file.replaceAll("/", "\\")}`, "/y"], {
        env: pc.env,
        maxBuffer: 1 << 26,
      });
      const bytes = readFileSync(file);
      const text = bytes[0] === 0xff ? bytes.subarray(2).toString("utf16le") : bytes.toString("utf8");
      let key = "";
      let line = "";
      for (const raw of text.split(/\r?\n/)) {
        line += raw;
        if (line.endsWith("\\")) {
          line = line.slice(0, -1).trimEnd();
          continue;
        }
        const header = /^\[(.*)\]$/.exec(line);
        if (header) key = header[1];
        else {
          const value = /^("(?:[^"\\]|\\.)*"|@)=(.*)$/.exec(line);
          if (value) values.set(`${key}\\${value[1]}`, value[2].replaceAll(/\s/g, ""));
        }
        line = "";
      }
    }
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
  return values;
}

const driverProfiles = () => path.join(pc.prefix, "drive_c/ProgramData/VQStandIns/nvapi");

// The stand-ins' stores (power plans, services and tasks, driver profiles, restore points) and the
// game's settings files, each file's content; the stand-ins' own call logs are left out. The driver
// keeps its settings in no order.
function fileContents() {
  const files = new Map();
  const walk = (folder) => {
    if (!existsSync(folder)) return;
    for (const name of readdirSync(folder)) {
      const file = path.join(folder, name);
      if (statSync(file).isDirectory()) walk(file);
      else if (/log|calls/i.test(name)) continue;
      else if (folder === driverProfiles()) files.set(file, readFileSync(file, "utf8").split(/\r?\n/).filter(Boolean).sort().join("\n"));
      else files.set(file, readFileSync(file).toString("base64"));
    }
  };
  walk(path.join(pc.prefix, "drive_c/ProgramData/VQStandIns"));
  walk(playersFolder());
  return files;
}

async function pcState() {
  return { registry: await registryValues(), files: fileContents() };
}

// Windows reads a start-up entry without a StartupApproved value as switched on, which "02" and
// eleven zero bytes say too.
const switchedOn = "hex:02,00,00,00,00,00,00,00,00,00,00,00";
const sameSetting = (part, key, a, b) =>
  a === b || (part === "registry" && key.includes("\\StartupApproved\\") && (a ?? switchedOn) === (b ?? switchedOn));

// What differs between two states, by place. Wine's own copy of the system parameters a program
// sets (under Software\Wine) is Wine's bookkeeping, not a setting of the PC.
function changedPlaces(from, to) {
  const places = [];
  for (const part of ["registry", "files"]) {
    const keys = new Set([...from[part].keys(), ...to[part].keys()]);
    for (const key of keys) {
      if (key.startsWith("HKEY_CURRENT_USER\\Software\\Wine\\")) continue;
      if (!sameSetting(part, key, from[part].get(key), to[part].get(key))) places.push([part, key]);
    }
  }
  return places;
}

const shoot = (name) => shootBothSizes(page, `plan-${name}`, { fullPage: true });

let firstScore;
let before_;
let applied;
let originalSettings;

before(async () => {
  await pc.up();
  await pc.installTools();
  // The driver's stand-in keeps its profiles in a folder of the PC's own, empty at first.
  mkdirSync(driverProfiles(), { recursive: true });
  writeFileSync(path.join(driverProfiles(), "profiles.txt"), "");
  // The power-plan stand-in writes its store at its first change; this one changes nothing.
  await run("wine", ["powercfg", "/setactive", "8c5e7fda-e8bf-4a96-9a85-a6e23a8c635c"], { env: pc.env });
  ({ serving } = await pc.startServing());
  browser = await launchChromium();
  page = await watchedPage(browser, errors);
});

after(async () => {
  await browser?.close();
  await pc.down();
});

test("a first start offers the analysis on Inicio, which finds a low score", async () => {
  const first = await get("/api/home");
  assert.equal(first.pending, true);
  assert.equal(first.saved, null);
  assert.equal(first.optimized_at, null);

  await page.goto(`${serving.url}#inicio`);
  await page.getByText("Bienvenido a VQ Control").waitFor();
  await shoot("first-start");
  await page.getByRole("button", { name: "Revisar mi PC" }).click();
  await finishedAnalysis();
  const home = await waitFor(async () => {
    const reply = await get("/api/home");
    return !reply.pending && reply;
  }, "home page");
  firstScore = home.score.score;
  assert.ok(home.score.pending > 0, "the test PC has nothing to fix");
  assert.ok(firstScore < 100, `score ${firstScore}`);
  await page.getByRole("img", { name: `${firstScore} de 100` }).waitFor();
  await shoot("low-score");
  originalSettings = readFileSync(path.join(playersFolder(), "s.1.0.cod25.txt0"));
  before_ = await pcState();
});

test("Optimizar shows the plan with each change from and to, asks for the terms and applies it", async () => {
  const plan = await get("/api/optimize/preview");
  assert.ok(plan.steps.length > 0, "no automatic fix in the plan");
  assert.ok(plan.game_changes.length > 0, "no game setting in the plan");

  await page.locator(".home-score").getByRole("button", { name: "Optimizar PC" }).click();
  await page.getByRole("heading", { name: "Correcciones automáticas" }).waitFor();
  await page.getByRole("heading", { name: "Ajustes del juego" }).waitFor();
  assert.match(page.url(), /#optimizar\/plan$/);
  const first = plan.steps[0];
  const row = page.locator(`.plan-item[data-id="${first.id}"]`);
  await row.getByText(first.name, { exact: true }).waitFor();
  assert.equal(await row.locator(".plan-tick").isChecked(), true);
  await shoot("preview");
  // What only the player can change ends the plan, as it does on Inicio, each row with its guide.
  assert.ok(plan.hw_suggestions.length > 0, "no hardware suggestion in the plan");
  await page.locator(".hw-suggestions").getByText(plan.hw_suggestions[0].name, { exact: true }).waitFor();
  await page.locator(".hw-suggestions").screenshot({ path: path.join(shots, "plan-hw-suggestions-1280.png") });
  await page.locator(".plan-rwc").screenshot({ path: path.join(shots, "plan-render-threads-1280.png") });

  await page.evaluate(() => localStorage.setItem("vq-lang", "en"));
  await page.reload();
  await page.getByRole("heading", { name: "Automatic fixes" }).waitFor();
  await page.getByText("Max competitive FPS").first().waitFor();
  await shoot("preview-en");
  await page.locator(".hw-suggestions").screenshot({ path: path.join(shots, "plan-hw-suggestions-en-1280.png") });
  await page.evaluate(() => localStorage.setItem("vq-lang", "es"));
  await page.reload();
  await page.getByRole("heading", { name: "Correcciones automáticas" }).waitFor();

  await page.locator(".plan-apply").getByRole("button", { name: "Optimizar", exact: true }).click();
  await page.getByText("Confirma los cambios").waitFor();
  await shoot("terms");
  await page.getByRole("button", { name: "Acepto y aplico" }).click();
  const started = await waitFor(async () => {
    const status = await get("/api/optimize/status");
    return (status.apply.running || status.apply.result !== null) && status;
  }, "optimisation started");
  const optimize = page.locator(".plan-apply").getByRole("button", { name: "Optimizar", exact: true });
  if (started.apply.running) {
    // A second optimisation asked for meanwhile is refused in words and starts nothing.
    const second = await post("/api/optimize/apply", { accept: TERMS });
    assert.equal(second.ok, false);
    assert.deepEqual([second.done, second.errors, second.manual], [[], [], []]);
    assert.match(second.msg, /^VQ Control ya está aplicando cambios del plan/);
  }
  // Leaving the plan while it runs and coming back: still under way with its button off, and then
  // its result, not a plan ready to be applied a second time.
  await page.evaluate(() => {
    location.hash = "#optimizar/historial";
  });
  await page.getByRole("heading", { name: "Correcciones automáticas" }).waitFor({ state: "detached" });
  await page.evaluate(() => {
    location.hash = "#optimizar/plan";
  });
  await waitFor(
    async () =>
      (await page.locator(".plan-result").count()) > 0 ||
      ((await optimize.isDisabled()) && (await page.getByText("Optimizando…").isVisible())),
    "the running optimisation shown on return",
  );
  await page.getByRole("heading", { name: "Resultado" }).waitFor({ timeout: 180000 });
  await page.locator(".plan-result").getByText(/^Listo: (1 cambio aplicado|\d+ cambios aplicados)\./).waitFor();
  await shoot("result");
  await page.locator(".plan-result").screenshot({ path: path.join(shots, "plan-result-panel-1280.png") });
  const failed = await page.locator('.plan-result [data-part="bad"] li').allTextContents();
  assert.deepEqual(failed, []);
  const done = await page.locator('.plan-result [data-part="good"] li').allTextContents();
  assert.ok(done.some((text) => /^(1 ajuste|\d+ ajustes) del juego en s\.1\.0\.cod25\.txt0/.test(text)), JSON.stringify(done));
  assert.ok(done.some((text) => /^Windows ligero: (1 elemento desactivado|\d+ elementos desactivados)/.test(text)), JSON.stringify(done));
  const consent = readFileSync(path.join(pc.folder, "data", "aceptaciones.log"), "utf8");
  assert.match(consent, /optimizar/);

  const history = await get("/api/history");
  assert.equal(history.events[0].title, "Optimizar PC");
  assert.equal(history.events[0].source, "optimizar");
  assert.equal(history.events[0].game, true);
  assert.notDeepEqual(readFileSync(path.join(playersFolder(), "s.1.0.cod25.txt0")), originalSettings);
});

test("the score is higher once the analysis after the optimisation has run", async () => {
  await finishedAnalysis();
  await waitFor(async () => Array.isArray(optimisationState().green_ids) && optimisationState(), "green checks stored");
  const home = await get("/api/home");
  assert.ok(home.score.score > firstScore, `score ${firstScore} → ${home.score.score}`);
  assert.equal(typeof home.optimized_at, "string");
  assert.deepEqual(home.changed, []);
  await page.goto(`${serving.url}#inicio`);
  await page.getByRole("img", { name: `${home.score.score} de 100` }).waitFor();
  await shoot("higher-score");
  applied = await pcState();
  assert.ok(changedPlaces(before_, applied).length > 0);
});

test("a game patch that resets its settings shows on Inicio, whose button writes them again", async () => {
  // A patch writes the game's settings file anew with its defaults.
  writeFileSync(path.join(playersFolder(), "s.1.0.cod25.txt0"), originalSettings);
  assert.deepEqual(await get("/api/checks?refresh=1"), { pending: true });
  await finishedAnalysis();
  const home = await get("/api/home");
  assert.ok(
    home.changed.some((row) => String(row.id).startsWith("cfg_") || row.id === "render_workers"),
    JSON.stringify(home.changed),
  );

  assert.equal((await post("/api/optimize/reapply_changed")).need_accept, true);
  await page.goto(`${serving.url}#inicio`);
  await page.reload();
  await page.getByText("Desde la última vez cambiaron").waitFor();
  await shoot("patched");
  await page.getByRole("button", { name: "Reaplicar ajustes" }).click();
  await page.getByRole("button", { name: "Acepto y aplico" }).click();
  await page.getByText(/^Listo: (1 ajuste cambiado se reaplicó|[1-9]\d* ajustes cambiados se reaplicaron)\./).waitFor({ timeout: 120000 });
  await shoot("reapplied");
  assert.notDeepEqual(readFileSync(path.join(playersFolder(), "s.1.0.cod25.txt0")), originalSettings);
  const point = (await get("/api/history", { "X-Lang": "en" })).events[0];
  assert.equal(point.title, "Re-apply settings after a patch");
  assert.ok(point.labels.some((text) => /game settings? re-applied in s\.1\.0\.cod25\.txt0/.test(text)), JSON.stringify(point));
  await finishedAnalysis();
  await waitFor(async () => (await get("/api/home")).changed.length === 0, "no setting turned bad again");
});

test("undoing everything from the history puts every changed setting back as it began", async () => {
  await page.goto(`${serving.url}#optimizar/historial`);
  await page.getByText("2 puntos de cambios activos").waitFor();
  await page.getByRole("button", { name: "Deshacer todo" }).first().click();
  await page.locator("dialog").getByRole("button", { name: "Deshacer todo" }).click();
  await page.getByText("No hay cambios activos").waitFor({ timeout: 120000 });
  await shoot("undone");
  await finishedAnalysis();

  const undone = await pcState();
  const changed = changedPlaces(before_, applied);
  const notBack = changed.filter(([part, key]) => !sameSetting(part, key, undone[part].get(key), before_[part].get(key)));
  assert.deepEqual(
    notBack.map(([part, key]) => `${part} ${key}: ${before_[part].get(key)} → ${undone[part].get(key)}`),
    [],
  );
  assert.deepEqual(readFileSync(path.join(playersFolder(), "s.1.0.cod25.txt0")), originalSettings);
  assert.deepEqual(errors, []);
});

test("in English the plan, its terms and its result read in English", async () => {
  await page.evaluate(() => localStorage.setItem("vq-lang", "en"));
  await page.goto(`${serving.url}#optimizar/plan`);
  await page.reload();
  await page.getByRole("heading", { name: "Automatic fixes" }).waitFor();
  await page.locator(".plan-apply").getByRole("button", { name: "Optimize", exact: true }).click();
  await page.getByRole("button", { name: "I accept, apply" }).click();
  await page.getByRole("heading", { name: "Result" }).waitFor({ timeout: 180000 });
  await page.locator(".plan-result").getByText(/^Done: (1 change applied|\d+ changes applied)\./).waitFor();
  const done = await page.locator('.plan-result [data-part="good"] li').allTextContents();
  assert.ok(done.some((text) => /^(1 game setting|\d+ game settings) in s\.1\.0\.cod25\.txt0/.test(text)), JSON.stringify(done));
  await shoot("result-en");
  await finishedAnalysis();
  assert.deepEqual(errors, []);
});
