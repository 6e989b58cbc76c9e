import assert from "node:assert/strict";
import { test } from "node:test";
import { canGoBack, canUndoAll, gameFileKept, heldByGame, keptByGame, readHistory, undoneBy } from "./history_points";

test("the history keeps the program's order and reads odd fields leniently", () => {
  const view = readHistory({
    events: [
      { id: 3, time: 10.5, title: "Corrección: HAGS", source: "correccion", labels: ["HAGS", 4], n: 1, reverted: null },
      { id: 2, title: 7, labels: "x", reverted: true, game: true, revert_errors: true },
      { title: "sin id" },
    ],
    active: 1,
    current: 3,
    game_running: true,
  });
  assert.deepEqual(
    view?.points.map((p) => p.id),
    [3, 2],
  );
  assert.deepEqual(view?.points[0]?.labels, ["HAGS"]);
  assert.deepEqual(
    {
      title: view?.points[1]?.title,
      labels: view?.points[1]?.labels,
      n: view?.points[1]?.n,
      reverted: view?.points[1]?.reverted,
      game: view?.points[1]?.game,
      partly: view?.points[1]?.partly,
    },
    { title: "", labels: [], n: 0, reverted: 0, game: true, partly: true },
  );
  assert.equal(view?.gameRunning, true);
  assert.equal(view?.legacy, false);
  assert.equal(readHistory({ events: "no" }), null);
});

test("going back to a point undoes the active points after it", () => {
  const view = readHistory({
    events: [
      { id: 4, reverted: null },
      { id: 3, reverted: 99 },
      { id: 2, reverted: null },
      { id: 1, reverted: null },
    ],
  });
  assert.ok(view);
  assert.equal(undoneBy(view, 1), 2);
  assert.equal(undoneBy(view, 4), 0);
  // While the game runs the undo stops at a point that changed its file.
  const held = readHistory({
    events: [
      { id: 3, reverted: null },
      { id: 2, reverted: null, game: true },
      { id: 1, reverted: null },
    ],
    game_running: true,
  });
  assert.ok(held);
  assert.equal(undoneBy(held, 0), 1);
  assert.equal(undoneBy(held, 2), 1);
  assert.equal(undoneBy({ ...held, gameRunning: false }, 0), 3);
});

test("the open game holds back only an active point that changed its file", () => {
  const cases: [string, boolean, { id: number; reverted: number | null; game?: boolean }[], boolean][] = [
    [
      "an active game point",
      true,
      [
        { id: 2, reverted: null },
        { id: 1, reverted: null, game: true },
      ],
      true,
    ],
    ["the game closed", false, [{ id: 1, reverted: null, game: true }], false],
    ["only an undone game point", true, [{ id: 1, reverted: 5, game: true }], false],
    ["no game point", true, [{ id: 1, reverted: null }], false],
  ];
  for (const [name, running, events, held] of cases) {
    const view = readHistory({ events, game_running: running });
    assert.ok(view, name);
    assert.equal(heldByGame(view), held, name);
  }
});

test("undoing everything keeps the game's file only while the game runs and no point stops the undo first", () => {
  const cases: [string, boolean, boolean, { id: number; reverted: number | null; game?: boolean }[], boolean][] = [
    ["no point active, the backup holds the file", true, true, [{ id: 1, reverted: 5, game: true }], true],
    ["active points that left the file alone", true, true, [{ id: 2, reverted: null }], true],
    ["a point that changed the file stops the undo first", true, true, [{ id: 1, reverted: null, game: true }], false],
    ["the game closed", false, true, [], false],
    ["the backup holds no game file", true, false, [], false],
  ];
  for (const [name, running, kept, events, expected] of cases) {
    const view = readHistory({ events, game_running: running, game_file_kept: kept });
    assert.ok(view, name);
    assert.equal(gameFileKept(view), expected, name);
  }
});

test("the way back to a point is offered only where a point other than the current one is active", () => {
  const cases: [unknown[], number, boolean][] = [
    [[{ id: 2, reverted: null }], 2, false],
    [
      [
        { id: 2, reverted: null },
        { id: 1, reverted: 50 },
      ],
      2,
      false,
    ],
    [
      [
        { id: 3, reverted: 70 },
        { id: 2, reverted: null },
        { id: 1, reverted: null },
      ],
      2,
      true,
    ],
    [[], 0, false],
  ];
  for (const [events, current, offered] of cases) {
    const view = readHistory({ events, current });
    assert.ok(view);
    assert.equal(canGoBack(view), offered, JSON.stringify(events));
  }
});

test("what the open game keeps is told, and an undo that would do nothing is not offered", () => {
  const held = readHistory({
    events: [
      { id: 4, reverted: null },
      { id: 3, reverted: null, game: true },
      { id: 2, reverted: null },
      { id: 1, reverted: null },
    ],
    active: 4,
    game_running: true,
  });
  assert.ok(held);
  // Going back to 1 undoes 4 and keeps 3 and 2.
  assert.deepEqual([undoneBy(held, 1), keptByGame(held, 1)], [1, 2]);
  assert.deepEqual([undoneBy(held, 3), keptByGame(held, 3)], [1, 0]);
  assert.equal(canUndoAll(held), true);
  const newestHeld = { ...held, points: held.points.slice(1), active: 3 };
  assert.deepEqual([undoneBy(newestHeld, 1), keptByGame(newestHeld, 1)], [0, 2]);
  assert.equal(canUndoAll(newestHeld), false);
  assert.equal(canUndoAll({ ...newestHeld, gameRunning: false }), true);
});

test("«Deshacer todo» is offered only when it would put something back now", () => {
  const cases: [string, Record<string, unknown>, boolean][] = [
    ["values left", { events: [], legacy: true }, true],
    ["being changed", { events: [], legacy: false, changing: true }, false],
    ["active points being changed", { events: [{ id: 1, reverted: null }], active: 1, changing: true }, false],
    ["nothing at all", { events: [], legacy: false }, false],
    // With the game open only what is not its file can be put back.
    ["only the open game's file", { events: [], legacy: true, game_file_kept: true, game_running: true }, false],
    [
      "the open game's file and more",
      { events: [], legacy: true, game_file_kept: true, others_kept: true, game_running: true },
      true,
    ],
    ["the game's file, game closed", { events: [], legacy: true, game_file_kept: true }, true],
  ];
  for (const [name, raw, offered] of cases) {
    const view = readHistory(raw);
    assert.ok(view, name);
    assert.equal(canUndoAll(view), offered, name);
  }
});
