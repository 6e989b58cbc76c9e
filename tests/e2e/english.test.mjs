// English everywhere: with the page in English the player meets no Spanish on the test PC. The PC is
// brought into the states that compose texts (the game running with game mode, stutters, an analysis
// done, a capture saved, a fix in the history, kept matches, a saved machine profile, the plan), then
// every section and each of its panels is walked as a player would, and every reply the page got,
// every GET route, the overlay's rows and the replies of the common actions are read for Spanish.
import assert from "node:assert/strict";
import { mkdirSync, writeFileSync } from "node:fs";
import path from "node:path";
import { after, before, test } from "node:test";
import { setTimeout as sleep } from "node:timers/promises";
import { assertNoSpanish, looksSpanish, spanishIn, withoutNames } from "./lib/spanish.mjs";
import { launchChromium, shots, TestPc } from "./lib/test_pc.mjs";
import { waitFor } from "./lib/wait.mjs";

const pc = new TestPc("english", 18);
const TERMS = "2026-12-03";
const english = { "x-lang": "en" };
let serving;
let browser;
let game;

// Replies the program sends as they are, never through the table.
const untranslated = new Set(["/api/manual", "/api/manual/pdf", "/api/report/pdf"]);

const get = async (pathname, headers = english) => {
  const reply = await pc.fetch(serving.port, pathname, { headers });
  assert.equal(reply.status, 200, `${pathname} answered ${reply.status}`);
  return reply.json();
};

// An action may change the whole PC (the plan, undoing everything): seconds, not the reads' five.
async function post(pathname, body = {}) {
  const reply = await pc.fetch(serving.port, pathname, {
    signal: AbortSignal.timeout(60000),
    method: "POST",
    headers: { "Content-Type": "application/json", "X-Token": await pc.token(serving.port), ...english },
    body: JSON.stringify(body),
  });
  assert.equal(reply.status, 200, `${pathname} answered ${reply.status}`);
  return reply.json();
}

const sessions = [
  { start: 1798520400.5, minutes: 42, loss_max: 3, ping_avg: 120, fps_avg: 118, low1: 71 },
  { start: 1798430400, minutes: 10 },
];

before(async () => {
  await pc.up();
  // What earlier runs left: kept matches, recent servers, a machine profile and play sessions.
  pc.leaveFixtures({
    "partidas.json": "netpages_partidas.json",
    "servidores.json": "netpages_servidores.json",
    "equipo_guardado.json": "machine_equipo_guardado.json",
  });
  writeFileSync(path.join(pc.folder, "data", "sesiones.json"), JSON.stringify(sessions));
  await pc.installTools();
  pc.env.VQ_PM_SCENARIO = "stutter";
  ({ serving } = await pc.startServing());
  browser = await launchChromium();
});

after(async () => {
  await browser?.close();
  await pc.down();
});

// Replies of the actions a player takes, collected as they come.
const actionReplies = new Set();
const spanishInAction = (pathname, reply) => spanishIn(reply, pathname, actionReplies);

test("the PC is brought into the states that compose texts", async () => {
  // An analysis done, and one fix applied so that the history has a point to go back to.
  await get("/api/checks?refresh=1");
  await waitFor(async () => {
    const checks = await get("/api/checks");
    return !checks.pending && !checks.never && checks.bg !== true && checks;
  }, "a finished analysis", 180000);
  spanishInAction("/api/fix", await post("/api/fix", { id: "game_mode", accept: TERMS }));
  spanishInAction("/api/fix (no terms)", await post("/api/fix", { id: "win_transp" }));
  spanishInAction("/api/checks/ignore", await post("/api/checks/ignore", { id: "win_transp" }));

  // The game running with game mode on, its frames stuttering, and a capture of it saved.
  game = pc.startStandInGame();
  await waitFor(async () => {
    const live = await get("/api/metrics?tab=live");
    return live.game?.running && live.fps?.active && live.stutter_causes?.n > 0 && live;
  }, "the game with frames and stutters", 90000);
  const started = await post("/api/record/start", { duration: 0, delay: 0 });
  spanishInAction("/api/record/start", started);
  assert.equal(started.ok, true, started.msg);
  await sleep(6000);
  const stopped = await post("/api/record/stop");
  spanishInAction("/api/record/stop", stopped);
  assert.equal(stopped.ok, true, stopped.msg);
  assertNoSpanish(actionReplies, "the actions' replies");
});

test("every section and panel of the English page, and every reply it got, hold no Spanish", async () => {
  const context = await browser.newContext({ viewport: { width: 1280, height: 900 } });
  await context.addInitScript(() => localStorage.setItem("vq-lang", "en"));
  const page = await context.newPage();
  const replies = [];
  page.on("response", async (response) => {
    if (!response.url().includes("/api/") || !/json/.test(response.headers()["content-type"] ?? "")) return;
    const asked = response.request().headers()["x-lang"];
    replies.push(
      response
        .json()
        .then((body) => ({ url: response.url(), asked, body }))
        .catch(() => null),
    );
  });
  const pageTexts = new Set();
  const collect = async (where) => {
    await sleep(2500);
    const texts = await page.evaluate(() => {
      const out = document.body.innerText.split("\n");
      for (const element of document.querySelectorAll("[aria-label],[title],[placeholder],img[alt]")) {
        for (const name of ["aria-label", "title", "placeholder", "alt"]) out.push(element.getAttribute(name) ?? "");
      }
      return out.map((text) => text.trim()).filter(Boolean);
    });
    for (const text of texts) if (looksSpanish(withoutNames(text))) pageTexts.add(`${where}: ${text}`);
    const name = where.replaceAll(/[^A-Za-z0-9]+/g, "-").toLowerCase();
    await page.screenshot({ path: path.join(shots, `english-${name}.png`), fullPage: true });
  };

  await page.goto(`${serving.url}#inicio`);
  const sections = page.locator("nav .nav-item");
  await sections.first().waitFor();
  const count = await sections.count();
  for (let index = 0; index < count; index++) {
    const section = sections.nth(index);
    const name = (await section.innerText()).trim();
    await section.click();
    // En vivo is read with the game's frames on it, so that its figures and verdicts are composed.
    if (name === "Live") await page.getByText("No FPS yet").waitFor({ state: "hidden", timeout: 90000 });
    await collect(name);
    const tabs = page.locator("[role=tab]");
    const tabCount = await tabs.count();
    for (let tab = 0; tab < tabCount; tab++) {
      const tabName = (await tabs.nth(tab).innerText()).trim();
      await tabs.nth(tab).click();
      await collect(`${name} / ${tabName}`);
      if (/^Matches$/.test(tabName)) {
        // A match compared with one the player chose, and the question before one is deleted.
        const compare = page.locator('button[aria-label^="Compare the match"]:not([disabled])').first();
        if (await compare.count()) {
          await compare.click();
          await collect(`${name} / ${tabName} / compared`);
        }
        const remove = page.locator('button[aria-label^="Delete the match"]:not([disabled])').first();
        if (await remove.count()) {
          await remove.click();
          await collect(`${name} / ${tabName} / delete asked`);
          await page.keyboard.press("Escape");
        }
      }
    }
  }

  // The overlay's page as an English player's stream source shows it.
  await page.goto(`${serving.url}overlay?lang=en`);
  await page.locator(".row .label").first().waitFor();
  await collect("Overlay page");

  // The saved capture judged in words, with its deep scan and its context.
  const captures = await get("/api/captures");
  assert.ok(captures.length > 0, "no capture saved");
  await page.goto(`${serving.url}#analizador/capture/${encodeURIComponent(captures[0].id)}`);
  await page.getByRole("heading", { name: "Context" }).waitFor();
  await collect("Analyzer / capture");
  await context.close();

  const found = new Set();
  for (const reply of (await Promise.all(replies)).filter(Boolean)) {
    if (reply.asked !== "en") found.add(`${reply.url}: asked without x-lang: en`);
    // The manual comes whole in the language asked for and is never translated: its text is read
    // where the page shows it.
    const pathname = new URL(reply.url).pathname;
    if (!untranslated.has(pathname)) spanishIn(reply.body, pathname, found);
  }
  assertNoSpanish(pageTexts, "the page");
  assertNoSpanish(found, "the replies the page got");
});

test("every GET route and the overlay's rows answer in English", async () => {
  const captures = await get("/api/captures");
  const routes = [
    "/api/version",
    "/api/metrics?tab=live",
    "/api/metrics?tab=home",
    "/api/autostart",
    "/api/captures",
    `/api/capture?id=${encodeURIComponent(captures[0]?.id ?? "")}`,
    "/api/guide",
    "/api/asesor",
    "/api/matches",
    "/api/nettest",
    "/api/sysinfo",
    "/api/devices",
    "/api/pad",
    "/api/overlay",
    "/api/obs",
    "/api/obs?s=fps,low1,ft,ping,stut,cpu,gpu,temp",
    "/api/gpuoc",
    "/api/dlss/analizar",
    "/api/history",
    "/api/gsession",
    "/api/gsession/procs",
    "/api/slim",
    "/api/restorepoint",
    "/api/shadercache",
    "/api/playapps",
    "/api/liveboost",
    "/api/update",
    "/api/checks",
    "/api/home",
    "/api/sessions",
    "/api/rwc_pick",
    "/api/optimize/preview",
    "/api/optimize/preview?keep_fg=1",
  ];
  const found = new Set();
  for (const route of routes) {
    const reply = await pc.fetch(serving.port, route, { headers: english });
    if (!/json/.test(reply.headers.get("content-type") ?? "")) continue;
    spanishIn(await reply.json(), route, found);
  }
  assertNoSpanish(found, "the GET routes");
});

test("the common actions answer in English", async () => {
  const found = new Set();
  const act = async (pathname, body) => spanishIn(await post(pathname, body), pathname, found);
  await act("/api/playapps", { id: "dropbox", close: true });
  await act("/api/playapps", { id: "ghub", close: true });
  await act("/api/liveboost/purge", {});
  await act("/api/rwc_pick", { value: 6 });
  await act("/api/history/revert", {});
  await act("/api/optimize/apply", { accept: TERMS });
  await act("/api/revert", { accept: TERMS });
  await act("/api/sessions/delete", { ids: ["none"] });
  await act("/api/capture/rename", { id: "none", name: "x" });
  await act("/api/slim/apply", { preset: "none", accept: TERMS });
  assertNoSpanish(found, "the actions' replies");
});

test("with the game closed, the plan applied, its history and undoing everything answer in English", async () => {
  game?.child.kill("SIGKILL");
  pc.killWindowsProgram("cod25-cod.exe");
  await waitFor(async () => !(await get("/api/metrics")).game?.running, "the game's end");
  const found = new Set();
  const act = async (pathname, body) => {
    const reply = await post(pathname, body);
    spanishIn(reply, pathname, found);
    return reply;
  };
  spanishIn(await get("/api/optimize/preview"), "/api/optimize/preview", found);
  const applied = await act("/api/optimize/apply", { accept: TERMS });
  assert.notEqual(applied.need_accept, true, JSON.stringify(applied));
  spanishIn(await get("/api/history"), "/api/history", found);
  spanishIn(await get("/api/home"), "/api/home", found);
  await act("/api/optimize/reapply_changed", { accept: TERMS });
  await act("/api/revert", { accept: TERMS });
  spanishIn(await get("/api/history"), "/api/history after the revert", found);
  assertNoSpanish(found, "the plan's and the history's replies");
});

// The tasks of the test PC's Task Scheduler that it refuses to change, as an administrator's policy
// would.
const refusedTasks = () => path.join(pc.prefix, "drive_c/ProgramData/VQStandIns/services/refuse.txt");

test("start with Windows switched on and off, and both of its failures, answer in English", async () => {
  const found = new Set();
  const autostart = async (on) => {
    const reply = await post("/api/autostart", { on });
    spanishIn(reply, `/api/autostart on=${on}`, found);
    return reply;
  };
  const refuse = (refused) => {
    mkdirSync(path.dirname(refusedTasks()), { recursive: true });
    writeFileSync(refusedTasks(), refused ? "VQ Control\n" : "");
  };
  try {
    const on = await autostart(true);
    assert.deepEqual(
      [on.ok, on.enabled, on.msg],
      [true, true, "VQ Control will open in the system tray when Windows starts."],
    );
    spanishIn(await get("/api/autostart"), "/api/autostart", found);
    const off = await autostart(false);
    assert.deepEqual(
      [off.ok, off.enabled, off.msg],
      [true, false, "VQ Control will no longer open when Windows starts."],
    );

    refuse(true);
    const refusedOn = await autostart(true);
    assert.equal(refusedOn.ok, false);
    assert.match(
      refusedOn.msg,
      /^Could not make VQ Control open when Windows starts \(it needs to run as administrator\)\. .*Access is denied/,
    );
    refuse(false);
    assert.equal((await autostart(true)).ok, true);
    refuse(true);
    const refusedOff = await autostart(false);
    assert.deepEqual([refusedOff.ok, refusedOff.enabled], [false, true]);
    assert.match(
      refusedOff.msg,
      /^Could not stop VQ Control from opening when Windows starts: ERROR: Access is denied\.$/,
    );
  } finally {
    refuse(false);
    await autostart(false);
  }
  assertNoSpanish(found, "start with Windows' replies");
});
