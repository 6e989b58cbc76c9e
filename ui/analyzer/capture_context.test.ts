import assert from "node:assert/strict";
import { test } from "node:test";
import { contextFacts, memoryText, presetLines } from "./capture_context";

test("the capture's memory is told from the profile's object, and the context keeps its order", () => {
  assert.equal(memoryText({ gb: 32, type: "DDR5", speed: 6000, modules: 2 }), "32 GB DDR5 · 6000 MT/s · 2 módulos");
  assert.equal(memoryText({ gb: 16, type: null, speed: null, modules: 0 }), "16 GB");
  assert.equal(memoryText(null), "");
  const facts = contextFacts({
    cpu: "AMD Ryzen 7 7800X3D",
    ram: { gb: 32, type: "DDR5", speed: 6000, modules: 2 },
    max_hz: 0,
    game: "Black Ops 7",
  });
  assert.deepEqual(facts, [
    { label: "Juego", value: "Black Ops 7" },
    { label: "Procesador", value: "AMD Ryzen 7 7800X3D" },
    { label: "Memoria", value: "32 GB DDR5 · 6000 MT/s · 2 módulos" },
  ]);
});

test("the DLSS preset of a capture says what it ran with, what suits the PC, or why the capture cannot say", () => {
  const status = { ok: true as const, rec: "K", preds: [], preds_txt: "K ≈ 141 (medido) · J ≈ 150", measured: true };
  assert.deepEqual(presetLines({ ...status, preset: "K" }), [
    "Se grabó con el preset K.",
    "El preset que conviene a tu PC: K.",
    "FPS estimados por preset: K ≈ 141 (medido) · J ≈ 150",
  ]);
  // Not measured: a short capture is told as short, a long one whose frames lack the busy times is not.
  const unmeasured = { ...status, rec: null, preds_txt: "", measured: false, preset: null };
  const short = "La captura es corta para medir el preset: hacen falta 20 s de juego y 600 cuadros.";
  const untimed =
    "La captura no trae GPU Busy y CPU Busy en suficientes cuadros para medir el preset: hacen falta 20 s de juego y 600 cuadros con esos tiempos.";
  const frames = (count: number, ms: number | null) => Array.from({ length: count }, () => ms);
  const cases: [string, (number | null)[] | undefined, string][] = [
    ["no frame times", undefined, short],
    ["600 frames of 16.7 ms, 10 s", frames(600, 16.7), short],
    ["1200 frames of 16.7 ms, 20 s", frames(1200, 16.7), untimed],
    ["500 frames of 50 ms, 25 s", frames(500, 50), short],
    ["frames past 700 ms and gaps do not count", [...frames(599, 40), ...frames(10, 800), ...frames(50, null)], short],
  ];
  for (const [name, ft, line] of cases) assert.deepEqual(presetLines(unmeasured, ft), [line], name);
  assert.match(presetLines({ ...status, rec: null, preds_txt: "", preset: null })[0] ?? "", /no es RTX/);
  const why =
    "Esta captura no trae el preset de DLSS con el que se grabó (es de una versión anterior, la tarjeta no es NVIDIA RTX o el juego no usaba DLSS).";
  assert.deepEqual(presetLines({ ok: false, why }), [why]);
});
