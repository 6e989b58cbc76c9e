import assert from "node:assert/strict";
import { test } from "node:test";
import type { MeasureBlock } from "../shared/snapshot";
import { pathFacts, pathLines, presentMode } from "./measure_view";

// A program in front that is no served game, on a second monitor hung on another card, as the
// engine builds the block.
const app: MeasureBlock = {
  process: "notepad.exe (PID 312)",
  kind: "app",
  game_gpu: "AMD Radeon RX 7800 XT",
  stats_gpu: "NVIDIA GeForce RTX 4070",
  monitor: "DISPLAY2 · 2560×1440 · 165 Hz",
  monitor_device: "\\\\.\\DISPLAY2",
  monitor_primary: false,
  monitor_adapter: "NVIDIA GeForce RTX 4070",
  monitors: 2,
  mode: "Composed: Flip",
  swapchains: 1,
  warns: [
    { level: "yellow", text: "No es un juego soportado (…): se mide la app que está al frente (notepad.exe)." },
    { level: "red", text: "El monitor del juego está conectado a NVIDIA GeForce RTX 4070, …" },
  ],
};

test("the warnings come first at their levels; a path with none says the figures are the game's", () => {
  assert.deepEqual(
    pathLines(app).map((line) => line.level),
    ["warn", "bad"],
  );
  assert.deepEqual(pathLines({ ...app, warns: [] }), [
    { level: "good", text: "Las cifras son las del juego: nada en el camino de la imagen las cambia." },
  ]);
});

test("with no warning, the figures are called the game's only once every warning could have fired", () => {
  const quiet = { ...app, warns: [] };
  const cases: [string, MeasureBlock, RegExp][] = [
    ["rendering card unknown", { ...quiet, game_gpu: null }, /^Windows no dice en qué tarjeta corre el juego/],
    ["monitor's card unknown", { ...quiet, monitor_adapter: null }, /^Windows no dice a qué tarjeta está conectado/],
    ["two monitors, mode not yet known", { ...quiet, mode: null }, /se sabe con los primeros cuadros\.$/],
  ];
  for (const [name, measure, said] of cases) {
    const lines = pathLines(measure);
    assert.equal(lines.length, 1, name);
    assert.equal(lines[0]?.level, "info", name);
    assert.match(lines[0]?.text ?? "", said, name);
  }
  // One monitor: the desktop warning needs two, so an unknown mode leaves nothing unchecked.
  assert.equal(pathLines({ ...quiet, monitors: 1, mode: null })[0]?.level, "good");
});

test("every member of the block is told in words, and what Windows does not say is said so", () => {
  assert.deepEqual(pathFacts(app), [
    { name: "Programa medido", value: "notepad.exe (PID 312)", note: "la app que está al frente" },
    { name: "Tarjeta donde corre", value: "AMD Radeon RX 7800 XT", note: "" },
    { name: "Temperatura y uso de", value: "NVIDIA GeForce RTX 4070", note: "" },
    {
      name: "Monitor",
      value: "DISPLAY2 · 2560×1440 · 165 Hz",
      note: "secundario · conectado a NVIDIA GeForce RTX 4070 · Windows lo llama \\\\.\\DISPLAY2",
    },
    { name: "Monitores conectados", value: "2", note: "" },
    { name: "Superficies de dibujo", value: "1", note: "" },
  ]);
  const minimised: MeasureBlock = {
    process: "cod25-cod.exe (PID 740)",
    kind: "game",
    game_gpu: null,
    stats_gpu: null,
    monitor: null,
    monitor_device: null,
    monitor_primary: false,
    monitor_adapter: null,
    monitors: 1,
    mode: null,
    swapchains: 0,
    warns: [],
  };
  assert.deepEqual(
    pathFacts(minimised).map((fact) => [fact.value, fact.note]),
    [
      ["cod25-cod.exe (PID 740)", "juego soportado"],
      ["Windows no lo dice", ""],
      ["Sin lecturas de la tarjeta", ""],
      ["Windows no dice en qué monitor está", ""],
      ["1", ""],
      ["Ninguna todavía", ""],
    ],
  );
});

test("the present mode takes the frame figures' level only for the same mode", () => {
  assert.deepEqual(presentMode(app, { label: "Composed: Flip", level: "yellow" }), {
    level: "warn",
    value: "Composed: Flip",
    detail: "",
  });
  assert.equal(presentMode(app, { label: "Hardware: Independent Flip", level: "green" }).level, "info");
  assert.deepEqual(presentMode({ ...app, mode: null }, undefined), {
    level: "off",
    value: "—",
    detail: "Se sabe con los primeros cuadros.",
  });
  // Where no frames will come, the mode and the desktop's part stay unknown instead of awaited.
  assert.equal(presentMode({ ...app, mode: null }, undefined, false).detail, "Sin cuadros medidos no se sabe.");
  const quietTwoMonitors: MeasureBlock = { ...app, warns: [], mode: null };
  assert.deepEqual(
    [true, false].map((framesCome) => pathLines(quietTwoMonitors, framesCome)[0]?.text),
    [
      "Con varios monitores, si Windows compone la imagen con el escritorio se sabe con los primeros cuadros.",
      "Con varios monitores, sin cuadros medidos no se sabe si Windows compone la imagen con el escritorio.",
    ],
  );
});
