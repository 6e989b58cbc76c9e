import assert from "node:assert/strict";
import { test } from "node:test";
import { appAction, groupApps, isExeName, type PlayApp } from "./game_mode_apps";

const app = (id: string, category: PlayApp["category"], running = false): PlayApp => ({
  id,
  name: id,
  category,
  exes: [`${id}.exe`],
  running,
  affinity: true,
  priority: true,
  close: false,
  can_close: category !== "untouched",
});

test("groups come in reading order, running apps first, and the player's own group is always there", () => {
  const groups = groupApps([
    app("b", "closeable"),
    app("a", "closeable"),
    app("c", "closeable", true),
    app("g", "untouched"),
  ]);
  assert.deepEqual(
    groups.map((g) => g.category),
    ["closeable", "custom", "untouched"],
  );
  assert.deepEqual(
    groups[0]?.apps.map((a) => a.id),
    ["c", "a", "b"],
  );
});

test("the short list keeps what runs, what closes and the player's own apps", () => {
  const closing = { ...app("d", "closeable"), close: true };
  const groups = groupApps([app("a", "companion", true), app("b", "companion"), closing, app("m", "custom")], false);
  assert.deepEqual(
    groups.map((g) => [g.category, g.apps.map((a) => a.id)]),
    [
      ["companion", ["a"]],
      ["closeable", ["d"]],
      ["custom", ["m"]],
    ],
  );
});

test("the action says what happens while playing", () => {
  const cases: [Pick<PlayApp, "close" | "affinity" | "priority">, string][] = [
    [{ close: true, affinity: true, priority: true }, "Se cierra al jugar"],
    [{ close: false, affinity: true, priority: false }, "Solo núcleos de eficiencia"],
    [{ close: false, affinity: false, priority: false }, "No se toca"],
  ];
  for (const [flags, words] of cases) assert.equal(appAction(flags), words);
});

test("only a bare executable name is taken", () => {
  for (const [text, ok] of [
    ["tool.exe", true],
    ["  Tool.EXE ", true],
    ["C:\\x\\tool.exe", false],
    ["tool", false],
    [".exe", false],
  ] as const)
    assert.equal(isExeName(text), ok, text);
});
