import assert from "node:assert/strict";
import { test } from "node:test";
import { lang } from "../shared/lang";
import {
  type ApplyResult,
  applyBody,
  applyOutcome,
  byHandLines,
  gameFiles,
  markShown,
  onlyWindowsUnknown,
  type Plan,
  renderThreadChoices,
  renderThreadsLine,
  shownValue,
  unseenResult,
} from "./plan_view";

const plan = {
  steps: [{ id: "hags" }, { id: "game_dvr" }],
  nv: { name: "Quitar el tope de FPS anterior del driver", why: "" },
  game_changes: [{ uid: "a" }, { uid: "b" }],
  windows: [{ id: "t1" }],
} as unknown as Plan;
const none = { steps: new Set<string>(), game: new Set<string>(), windows: new Set<string>() };

test("the apply request always holds the three lists, since a missing one would choose everything", () => {
  const all = { steps: new Set(["hags", "game_dvr", "nv_frl"]), game: new Set(["a", "b"]), windows: new Set(["t1"]) };
  assert.deepEqual(applyBody(plan, all, false), { keep_fg: false, step_ids: [], game_uids: [], slim_ids: [] });
  assert.deepEqual(applyBody(plan, { ...none, game: new Set(["a"]) }, true), {
    keep_fg: true,
    step_ids: ["hags", "game_dvr", "nv_frl"],
    game_uids: ["b"],
    slim_ids: ["t1"],
  });
});

test("the driver reset is ticked by the frame-limit id only when the plan has one", () => {
  assert.deepEqual(applyBody({ ...plan, nv: null }, none, false).step_ids, ["hags", "game_dvr"]);
});

test("values are shown in words, never as raw data", () => {
  assert.deepEqual(
    [shownValue("Alto"), shownValue(4), shownValue(null), shownValue(""), shownValue({ a: 1 }), shownValue([1, 2])],
    ["Alto", "4", "–", "–", "–", "1, 2"],
  );
});

test("the render-thread choices are the file's range", () => {
  assert.deepEqual(renderThreadChoices({ has: true, min: 0, max: 4 }), [1, 2, 3, 4]);
  assert.deepEqual(renderThreadChoices({ has: true, min: 6, max: 2 }), []);
});

test("the game's files, joined by the program in Spanish, read in the page's language", () => {
  assert.equal(gameFiles("s.1.0.cod25.txt0 y s.1.0.cod25.txt1"), "s.1.0.cod25.txt0 y s.1.0.cod25.txt1");
  lang.value = "en";
  assert.equal(gameFiles("s.1.0.cod25.txt0 y s.1.0.cod25.txt1"), "s.1.0.cod25.txt0 and s.1.0.cod25.txt1");
  assert.equal(gameFiles("options.ini"), "options.ini");
  lang.value = "es";
});

test("an optimisation that failed shows its card with what failed, and one that failed inside the program only its message", () => {
  const result: ApplyResult = {
    ok: false,
    done: ["HAGS"],
    errors: ["Game DVR: acceso denegado"],
    reboot: false,
    manual: [],
    manual_how: [],
    msg: "1 cambio aplicado, 1 con error.",
    skipped_game: null,
  };
  assert.deepEqual(applyOutcome({ kind: "ok", data: { ...result, ok: true } }), {
    result: { ...result, ok: true },
    text: "1 cambio aplicado, 1 con error.",
    level: "good",
  });
  assert.deepEqual(applyOutcome({ kind: "failed", msg: result.msg, data: result }), {
    result,
    text: "1 cambio aplicado, 1 con error.",
    level: "warn",
  });
  const inside = { ok: false, msg: "error interno del servidor" } as unknown as ApplyResult;
  assert.deepEqual(applyOutcome({ kind: "failed", msg: inside.msg, data: inside }), {
    result: null,
    text: "error interno del servidor",
    level: "bad",
  });
  assert.equal(applyOutcome({ kind: "lost" }), null);
});

test("one render thread reads in the singular, in either language", () => {
  const rwc = { has: true, target: 1, change: false };
  assert.equal(renderThreadsLine(rwc), "El juego ya usa 1 hilo, el valor elegido.");
  assert.equal(renderThreadsLine({ ...rwc, target: 4 }), "El juego ya usa 4 hilos, el valor elegido.");
  assert.equal(
    renderThreadsLine({ ...rwc, change: true, value: 1, target: 4 }),
    "El juego usa 1 hilo; la optimización escribirá 4.",
  );
  assert.equal(
    renderThreadsLine({ ...rwc, change: true, value: 6, target: 4 }),
    "El juego usa 6 hilos; la optimización escribirá 4.",
  );
  // A file whose value is not a number says so, not "– threads".
  const unreadable = { ...rwc, change: true, value: null, target: 6 };
  assert.equal(
    renderThreadsLine(unreadable),
    "El archivo del juego no tiene un número de hilos válido; la optimización escribirá 6.",
  );
  lang.value = "en";
  assert.equal(
    renderThreadsLine(unreadable),
    "The game's file has no valid thread count; the optimization will write 6.",
  );
  assert.equal(renderThreadsLine(rwc), "The game already uses 1 thread, the chosen value.");
  assert.equal(
    renderThreadsLine({ ...rwc, change: true, value: 1, target: 4 }),
    "The game uses 1 thread; the optimization will write 4.",
  );
  lang.value = "es";
});

test("what was left by hand names each fix once, with its explanation", () => {
  const base = { ok: true, done: [], errors: [], reboot: false, msg: "", skipped_game: null };
  const cases: [string, Pick<ApplyResult, "manual" | "manual_how">, string[]][] = [
    ["guides only", { manual: ["Guía A", "Guía B"], manual_how: [] }, ["Guía A", "Guía B"]],
    [
      "a guide and a fix that answered by hand",
      { manual: ["Guía A", "Fix X"], manual_how: ["Fix X: hazlo en la BIOS"] },
      ["Guía A", "Fix X: hazlo en la BIOS"],
    ],
    ["a fix with no name", { manual: [null], manual_how: [": hazlo tú"] }, [": hazlo tú"]],
    ["a step with the name of a guide", { manual: ["A", "A"], manual_how: ["A: x"] }, ["A", "A: x"]],
  ];
  for (const [name, lists, lines] of cases) assert.deepEqual(byHandLines({ ...base, ...lists }), lines, name);
});

test("a change's result is shown once: when it ends, or on return when it ended meanwhile", () => {
  const ended = { ok: true, msg: "Listo" };
  assert.equal(unseenResult("reapply", { running: true, run: 1, result: null }), null);
  assert.deepEqual(unseenResult("reapply", { running: false, run: 1, result: ended }), ended);
  markShown("reapply", { running: false, run: 1, result: ended });
  assert.equal(unseenResult("reapply", { running: false, run: 1, result: ended }), null);
  // A running change does not mark the one before it as seen.
  markShown("reapply", { running: true, run: 2, result: ended });
  assert.deepEqual(unseenResult("reapply", { running: false, run: 2, result: ended }), ended);
  // The kinds are apart.
  assert.equal(unseenResult("apply", { running: false, run: 1, result: null }), null);
  // The program started again counts from 0: its first change is new to the page.
  markShown("reapply", { running: false, run: 2, result: ended, since: 100 });
  assert.equal(unseenResult("reapply", { running: false, run: 2, result: ended, since: 100 }), null);
  assert.deepEqual(unseenResult("reapply", { running: false, run: 1, result: ended, since: 200 }), ended);
});

test("a plan that could not read Windows never calls the PC optimised", () => {
  const empty = { steps: [], game_changes: [], nv: null, windows: [] };
  assert.equal(onlyWindowsUnknown({ ...empty, windows_unread: true }), true);
  assert.equal(onlyWindowsUnknown({ ...empty, windows_unread: false }), false);
  assert.equal(onlyWindowsUnknown({ ...empty, windows_unread: true, steps: [{} as never] }), false);
});
