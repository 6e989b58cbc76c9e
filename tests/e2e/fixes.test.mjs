// One-click fixes and the change history through the program on the test PC: a fix is refused
// without the terms and while the game runs, applied as a change point with its label, and the
// history goes back to a point and then to the start, the registry ending as it began.
import assert from "node:assert/strict";
import path from "node:path";
import { after, before, test } from "node:test";
import { shootBothSizes } from "./lib/page_shots.mjs";
import { launchChromium, shots, TestPc, watchedPage } from "./lib/test_pc.mjs";
import { waitFor } from "./lib/wait.mjs";

const pc = new TestPc("fixes", 14);
const TERMS = "2026-12-03";
let serving;

const GAME_BAR = "HKCU\\Software\\Microsoft\\GameBar";
const PERSONALIZE = "HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";

const post = async (pathname, body) => (await pc.post(serving.port, pathname, body)).json();

const history = async () => (await pc.fetch(serving.port, "/api/history")).json();

before(async () => {
  await pc.up();
  await pc.regAdd(GAME_BAR, "AutoGameModeEnabled", 0);
  await pc.regAdd(PERSONALIZE, "EnableTransparency", 1);
  ({ serving } = await pc.startServing());
});

after(() => pc.down());

test("with no change yet the panel says what it is for", async () => {
  const browser = await launchChromium();
  try {
    const page = await browser.newPage({ viewport: { width: 1280, height: 720 } });
    await page.goto(`${serving.url}#optimizar/historial`);
    await page.getByText("Aún no hay cambios").waitFor();
    await page.screenshot({ path: path.join(shots, "fixes-history-empty-1280.png") });
  } finally {
    await browser.close();
  }
});

test("a fix needs the terms, and the running game refuses it", async () => {
  const refused = await post("/api/fix", { id: "game_mode" });
  assert.equal(refused.need_accept, true);
  assert.equal(await pc.regQuery(GAME_BAR, "AutoGameModeEnabled"), "0x0");

  const game = pc.startStandInGame();
  const gameRunning = async () => (await (await pc.fetch(serving.port, "/api/metrics")).json()).game?.running === true;
  await waitFor(gameRunning, "the game running");
  const running = await post("/api/fix", { id: "game_mode", accept: TERMS });
  assert.equal(running.game_running, true);
  game.child.kill("SIGKILL");
  pc.killWindowsProgram("cod25-cod.exe");
  await waitFor(async () => !(await gameRunning()), "the game's end");
  assert.equal((await history()).events.length, 0);
});

test("fixes become change points, and the history goes back to one and then to the start", async () => {
  const first = await post("/api/fix", { id: "game_mode", accept: TERMS });
  assert.equal(first.ok, true, first.msg);
  assert.equal(await pc.regQuery(GAME_BAR, "AutoGameModeEnabled"), "0x1");
  const second = await post("/api/fix", { id: "win_transp", accept: TERMS });
  assert.equal(second.ok, true, second.msg);
  assert.equal(await pc.regQuery(PERSONALIZE, "EnableTransparency"), "0x0");

  const view = await history();
  assert.equal(view.active, 2);
  assert.deepEqual(
    view.events.map((e) => e.title),
    ["Corrección: win_transp", "Corrección: game_mode"],
  );
  assert.deepEqual(view.events[0].labels, ["win_transp"]);
  assert.equal(view.legacy, true);

  const back = await post("/api/history/revert", { point: String(view.events[1].id) });
  assert.equal(back.ok, true, back.msg);
  assert.match(back.msg, /1 punto deshecho/);
  assert.equal(await pc.regQuery(PERSONALIZE, "EnableTransparency"), "0x1");
  assert.equal(await pc.regQuery(GAME_BAR, "AutoGameModeEnabled"), "0x1");

  const malformed = await post("/api/history/revert", { point: "uno" });
  assert.equal(malformed.ok, false);
  assert.equal(malformed.active, 1);

  const all = await post("/api/revert", { point: 99 });
  assert.equal(all.ok, true, all.msg);
  assert.equal(all.active, 0);
  assert.equal(all.legacy, false);
  assert.equal(await pc.regQuery(GAME_BAR, "AutoGameModeEnabled"), "0x0");
  assert.equal(await pc.regQuery(PERSONALIZE, "EnableTransparency"), "0x1");
});

test("the history panel shows the points and goes back through its confirmation", async () => {
  const browser = await launchChromium();
  const errors = [];
  try {
    const page = await watchedPage(browser, errors);
    await page.goto(`${serving.url}#optimizar/historial`);
    await page.getByText("No hay cambios activos").waitFor();
    await page.screenshot({ path: path.join(shots, "fixes-history-undone-1280.png") });

    for (const id of ["game_mode", "win_transp", "game_dvr"]) {
      assert.equal((await post("/api/fix", { id, accept: TERMS })).ok, true);
    }
    await page.reload();
    await page.getByText("3 puntos de cambios activos").waitFor();
    await page.screenshot({ path: path.join(shots, "fixes-history-1280.png"), fullPage: true });
    await page.setViewportSize({ width: 1920, height: 1080 });
    await page.screenshot({ path: path.join(shots, "fixes-history-1920.png"), fullPage: true });

    // Back to the oldest of the three: the two newer ones are undone.
    // A point is named by its check's row once the analysis that a fix starts has one, else by the id.
    await page
      .locator(".history-point", { has: page.getByText(/^Corrección: (game_mode|Modo de juego)$/) })
      .first()
      .getByRole("button")
      .click();
    await page.getByText("Se deshacen 2 puntos más nuevos").waitFor();
    await page.locator("dialog .btn-danger").click();
    await page.getByText("1 punto de cambios activo").waitFor();
    assert.equal(await pc.regQuery(PERSONALIZE, "EnableTransparency"), "0x1");

    await page.getByRole("button", { name: "Deshacer todo" }).click();
    await page.locator("dialog .btn-danger").click();
    await page.getByText("No hay cambios activos").waitFor();
    await page.screenshot({ path: path.join(shots, "fixes-history-after-1920.png"), fullPage: true });
    assert.equal(await pc.regQuery(GAME_BAR, "AutoGameModeEnabled"), "0x0");
  } finally {
    await browser.close();
  }
  assert.deepEqual(errors, []);
});

// An undo starts the analysis again; one the system would not start is said beside the undo's own
// message, in each language: the check list is still the one from before. The reply stands in for a PC
// with no thread to spare.
test("an undo whose new analysis cannot start says so beside its own message", async () => {
  assert.equal((await post("/api/fix", { id: "game_mode", accept: TERMS })).ok, true);
  const staleUndo = {
    es: {
      ok: true,
      msg: "Listo: volviste al estado inicial (1 punto deshecho, 1 valor restaurado).",
      errors: [],
      analysis_msg:
        "La revisión nueva no pudo empezar (Windows no dejó crear otro hilo): la lista de revisiones sigue como antes del cambio. Vuelve a revisar tu PC en un rato.",
    },
    en: {
      ok: true,
      msg: "Done: you went back to the starting state (1 point undone, 1 value restored).",
      errors: [],
      analysis_msg:
        "The new check could not start (Windows would not create another thread): the list of checks is still as it was before the change. Check your PC again in a while.",
    },
  };
  const browser = await launchChromium();
  const errors = [];
  try {
    const page = await watchedPage(browser, errors);
    await page.goto(`${serving.url}#optimizar/historial`);
    for (const [lang, active, undo, start] of [
      ["es", "1 punto de cambios activo", "Deshacer todo", "La revisión nueva no pudo empezar"],
      ["en", "1 active change point", "Undo everything", "The new check could not start"],
    ]) {
      await page.route("**/api/revert", (route) => route.fulfill({ json: staleUndo[lang] }));
      if (lang === "en") {
        await page.evaluate(() => localStorage.setItem("vq-lang", "en"));
        await page.reload();
      }
      await page.getByText(active).waitFor();
      await page.getByRole("button", { name: undo }).click();
      await page.locator("dialog .btn-danger").click();
      await page.locator(".toast.lv-warn", { hasText: start }).waitFor();
      await shootBothSizes(page, `fixes-history-stale-${lang}`);
    }
    await page.evaluate(() => localStorage.setItem("vq-lang", "es"));
  } finally {
    await browser.close();
  }
  assert.deepEqual(errors, []);
  assert.equal((await post("/api/revert", {})).active, 0);
});

// What the history says in the states a player can meet it in, each in both languages: a game-file
// point held back while the game runs, values left in the backup with no point active, and an undo
// still running when the panel opens (it shows the undo and reads again until it ends). The replies
// stand in for those states.
test("the history tells what the open game holds back, what is left to restore and an undo under way", async () => {
  const point = (id, title, game) => ({
    id,
    time: 1767139200 + id,
    title,
    source: "correccion",
    labels: [title],
    n: 1,
    reverted: null,
    game,
  });
  const held = {
    initial: { time: 1767139201 },
    events: [point(2, "Corrección: win_transp", false), point(1, "Hilos de render → 6", true)],
    active: 2,
    current: 2,
    game_running: true,
    legacy: true,
    reverting: false,
  };
  const left = { ...held, events: held.events.map((e) => ({ ...e, reverted: 1767139300 })), active: 0, current: 0 };
  const words = {
    es: {
      held: "El juego está abierto: los puntos que cambiaron su archivo de configuración, y los anteriores a ellos, solo se pueden deshacer con el juego cerrado.",
      left: "No hay puntos activos, pero quedan valores por restaurar",
      undoing: "Deshaciendo los cambios…",
      undo: "Deshacer todo",
      asked:
        "El juego está abierto: se deshace solo 1 punto, el más nuevo que el que cambió su archivo de configuración.",
      restored: "Se restauran los valores que quedan de antes del primer cambio.",
      back: "Volver a un punto deshace",
      cancel: "Cancelar",
      changing: "El historial está cambiando ahora",
      empty: "Aún no hay cambios",
      goBack: "Volver a este punto",
      kept: "Se deshace 1 punto más nuevo que «Corrección: dpi». El juego está abierto: el punto que cambió su archivo de configuración se queda hasta que lo cierres.",
    },
    en: {
      held: "The game is open: the points that changed its settings file, and the ones before them, can only be undone with the game closed.",
      left: "No active points, but some values are left to restore",
      undoing: "Undoing the changes…",
      undo: "Undo everything",
      asked: "The game is open: only 1 point is undone, the one newer than the point that changed its settings file.",
      restored: "The values left from before the first change are restored.",
      back: "Going back to a point",
      cancel: "Cancel",
      changing: "The history is changing right now",
      empty: "No changes yet",
      goBack: "Go back to this point",
      kept: "1 point newer than “Corrección: dpi” is undone. The game is open: the point that changed its settings file stays until you close it.",
    },
  };
  const browser = await launchChromium();
  const errors = [];
  try {
    const page = await watchedPage(browser, errors);
    let shown = held;
    await page.route("**/api/history", (route) => route.fulfill({ json: shown }));
    for (const lang of ["es", "en"]) {
      await page.goto(`${serving.url}#optimizar/historial`);
      await page.evaluate((l) => localStorage.setItem("vq-lang", l), lang);
      shown = held;
      await page.reload();
      await page.getByText(words[lang].held).waitFor();
      await shootBothSizes(page, `fixes-history-game-${lang}`);
      // Its confirmation promises only what the undo will do with the game open.
      await page.getByRole("button", { name: words[lang].undo }).click();
      await page.getByRole("dialog").getByText(words[lang].asked).waitFor();
      await shootBothSizes(page, `fixes-history-game-asked-${lang}`);
      await page.getByRole("dialog").getByRole("button", { name: words[lang].cancel }).click();

      shown = left;
      await page.reload();
      await page.getByRole("heading", { name: words[lang].left }).waitFor();
      assert.equal(await page.getByText(words[lang].held).count(), 0, "no game point is left to hold back");
      assert.equal(await page.getByRole("button", { name: words[lang].undo }).isEnabled(), true);
      // No point to go back to: the way back to one is not explained, and the undo promises only the
      // values left over.
      assert.equal(await page.getByText(words[lang].back).count(), 0);
      await shootBothSizes(page, `fixes-history-left-${lang}`);
      await page.getByRole("button", { name: words[lang].undo }).click();
      await page.getByRole("dialog").getByText(words[lang].restored).waitFor();
      await page.getByRole("dialog").getByRole("button", { name: words[lang].cancel }).click();

      shown = { ...held, reverting: true };
      await page.reload();
      await page.getByText(words[lang].undoing).waitFor();
      assert.equal(await page.getByRole("button", { name: words[lang].undo }).isDisabled(), true);
      await shootBothSizes(page, `fixes-history-undoing-${lang}`);
      shown = { ...left, game_running: false };
      await page.getByRole("heading", { name: words[lang].left }).waitFor();
      assert.equal(await page.getByText(words[lang].undoing).count(), 0);

      // A fix recording while the panel opens: nothing is guessed or offered until it ends.
      shown = { ...left, events: [], legacy: false, changing: true, game_running: false };
      await page.reload();
      await page.getByRole("heading", { name: words[lang].changing }).waitFor();
      assert.equal(await page.getByRole("button", { name: words[lang].undo }).isDisabled(), true);
      shown = { ...shown, changing: false };
      await page.getByText(words[lang].empty).waitFor();

      // The game holds the middle point: going back past it tells what stays; when it holds the newest,
      // neither way back is offered.
      const card = (title) => page.locator("li.history-point", { hasText: title });
      shown = {
        ...held,
        events: [
          point(3, "Corrección: hags", false),
          point(2, "Hilos de render → 6", true),
          point(1, "Corrección: dpi", false),
        ],
        active: 3,
        current: 3,
      };
      await page.reload();
      await card("Corrección: dpi").getByRole("button", { name: words[lang].goBack }).click();
      await page.getByRole("dialog").getByText(words[lang].kept).waitFor();
      await page.getByRole("dialog").getByRole("button", { name: words[lang].cancel }).click();
      shown = { ...shown, events: shown.events.slice(1), active: 2, current: 2 };
      await page.reload();
      await card("Corrección: dpi").waitFor();
      assert.equal(await card("Corrección: dpi").getByRole("button", { name: words[lang].goBack }).isDisabled(), true);
      assert.equal(await page.getByRole("button", { name: words[lang].undo }).isDisabled(), true);
    }
    await page.evaluate(() => localStorage.setItem("vq-lang", "es"));
  } finally {
    await browser.close();
  }
  assert.deepEqual(errors, []);
});

// The terms dialog says what is true of the action it confirms: a fix is kept in the history and waits
// for the game to close; the disk clean-up deletes for good, with the game open too.
test("the terms dialog tells each action's own way back", async () => {
  const browser = await launchChromium();
  const errors = [];
  try {
    const page = await watchedPage(browser, errors);
    for (const [lang, clean, confirm, cancel, forGood, history] of [
      [
        "es",
        "Limpiar",
        "Limpiar",
        "Cancelar",
        "La limpieza borra los archivos elegidos para siempre",
        "guarda cada cambio",
      ],
      ["en", "Clean", "Clean", "Cancel", "The clean-up deletes the chosen files for good", "keeps every change"],
    ]) {
      await page.goto(`${serving.url}#optimizar/ligero`);
      await page.evaluate((l) => localStorage.setItem("vq-lang", l), lang);
      await page.reload();
      await page.locator(".slim-clean").first().waitFor({ timeout: 90000 });
      await page.getByRole("button", { name: clean, exact: true }).click();
      await page.getByRole("dialog").getByRole("button", { name: confirm, exact: true }).click();
      const terms = page.getByRole("dialog").filter({ hasText: forGood });
      await terms.waitFor();
      assert.equal(await terms.getByText(history).count(), 0, "the clean-up is not said to be kept in the history");
      await shootBothSizes(page, `fixes-terms-cleanup-${lang}`);
      await terms.getByRole("button", { name: cancel }).click();
      await terms.waitFor({ state: "detached" });
    }
    await page.evaluate(() => localStorage.setItem("vq-lang", "es"));
  } finally {
    await browser.close();
  }
  assert.deepEqual(errors, []);
});
