import assert from "node:assert/strict";
import { test } from "node:test";
import { byHandRows, configOptions, homeStage, sessionFigures } from "./home_reading";

test("the summary shows the first start, the running analysis or the result, as the replies say", () => {
  const pending = { pending: true, saved: null, optimized_at: null };
  const cases: [string, Parameters<typeof homeStage>, ReturnType<typeof homeStage>][] = [
    ["nothing read", [null, null], { kind: "loading" }],
    ["never checked", [pending, { never: true }], { kind: "first" }],
    ["status not read yet", [pending, null], { kind: "loading" }],
    [
      "first pass at its stage",
      [pending, { pending: true, step: "monitores" }],
      { kind: "checking", step: "monitores" },
    ],
    // A slow run names its stage under `slow`, and the saved result comes with it.
    ["slow pass", [pending, { slow: "driver de NVIDIA", checks: [] }], { kind: "checking", step: "driver de NVIDIA" }],
    [
      "pass without rows",
      [pending, { checks: [], error: "sin PowerShell" }],
      { kind: "empty", error: "sin PowerShell" },
    ],
    ["result", [{ score: { score: 80 } }, { checks: [] }], { kind: "ready", refreshing: false, step: "" }],
    [
      "result while a new pass runs",
      [{ score: { score: 80 } }, { bg: true, step: "red" }],
      { kind: "ready", refreshing: true, step: "red" },
    ],
    // Before this run's first pass ends, the saved review in full is the summary, with the pass told.
    [
      "saved review during the first pass",
      [
        { ...pending, score: { score: 70 } },
        { bg: true, step: "monitores", checks: [] },
      ],
      { kind: "ready", refreshing: true, step: "monitores" },
    ],
    [
      "saved review whose pass ended without rows",
      [
        { ...pending, score: { score: 70 } },
        { checks: [], error: "sin PowerShell" },
      ],
      { kind: "empty", error: "sin PowerShell" },
    ],
  ];
  for (const [name, args, want] of cases) assert.deepEqual(homeStage(...args), want, name);
});

test("the settings-file choice offers the versions with a file, and the chosen one even without", () => {
  const options = configOptions({
    sel: "bo7",
    options: [
      { id: "bo7", name: "Black Ops 7", file: null, mtime: null },
      { id: "mw4", name: "Modern Warfare 4", file: "s.1.0.cod26.txt0", mtime: "2026-12-28 21:04" },
      { id: "bf6", name: "Battlefield 6", file: null },
    ],
  });
  assert.deepEqual(options, [
    { id: "bo7", label: "Black Ops 7" },
    { id: "mw4", label: "Modern Warfare 4 · guardado el 2026-12-28 21:04" },
  ]);
  assert.deepEqual(configOptions(undefined), []);
  // No game has a settings file: the page says so instead of offering the chosen one alone.
  assert.deepEqual(
    configOptions({ sel: "bo7", options: [{ id: "bo7", name: "Black Ops 7", file: null, mtime: null }] }),
    [],
  );
});

test("a session's figures leave out what it lacks", () => {
  assert.equal(
    sessionFigures({ minutes: 42, avg_fps: 141.4, low1: 96, ping_avg: 31 }),
    "42 min · 141 FPS · 1 % bajos 96 · ping 31 ms",
  );
  assert.equal(sessionFigures({ minutes: 10, avg_fps: 0, low1: "x" }), "10 min");
});

test("what only the player can change lists each thing once, the hand-only ones the other lists lack last", () => {
  const xmp = { type: "guide", topic: "xmp" };
  const reply = {
    actions: [{ id: "refresh_0", name: "Frecuencia de refresco", status: "yellow", action: null }],
    hw_suggestions: [
      { id: "net_type", name: "Tipo de conexión", status: "red", value: "Wi-Fi" },
      { id: "ram_speed", name: "Velocidad de RAM", status: "yellow", action: xmp },
    ],
    manual: [
      { id: "ram_speed", name: "Velocidad de RAM", status: "yellow", action: xmp },
      { id: "refresh_0", name: "Frecuencia de refresco", status: "yellow", action: null },
      { id: "refresh_1", name: "Frecuencia de refresco (monitor 2)", status: "yellow", action: null },
      { id: "bf6_hdr", name: "HDR", status: "red", action: { type: "info", text: "En el juego." } },
    ],
  } as const;
  const rows = byHandRows(reply);
  assert.deepEqual(
    rows.map((row) => [row.id, row.status, row.action?.type ?? null]),
    [
      ["net_type", "red", null],
      ["ram_speed", "yellow", "guide"],
      ["refresh_1", "yellow", null],
      ["bf6_hdr", "red", "info"],
    ],
  );
  // With the analysis' rows at hand, a thing to change by hand says what was found, as its row does.
  const found = {
    id: "refresh_1",
    name: "Frecuencia de refresco (monitor 2)",
    status: "yellow",
    value: "60 Hz @ 1920×1080",
    rec: "Máximo del monitor",
    detail: "Estás al máximo que reporta el monitor/cable.",
    action: null,
  } as const;
  const withFindings = byHandRows(reply, [{ id: "refresh_0" }, found]);
  assert.deepEqual(withFindings[2], found);
  assert.equal(withFindings[3]?.id, "bf6_hdr");
  // Without the list the suggestions stand alone.
  assert.deepEqual(byHandRows({ hw_suggestions: [{ id: "net_type" }] }), [{ id: "net_type" }]);
  assert.deepEqual(byHandRows({}), []);
});
