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
  assert.deepEqual(presetLines({ ...status, rec: null, preds_txt: "", measured: false, preset: null }), [
    "La captura es corta para medir el preset: hacen falta 20 s de juego y 600 cuadros.",
  ]);
  assert.match(presetLines({ ...status, rec: null, preds_txt: "", preset: null })[0] ?? "", /no es RTX/);
  const why =
    "Esta captura no trae el preset de DLSS con el que se grabó (es de una versión anterior, la tarjeta no es NVIDIA RTX o el juego no usaba DLSS).";
  assert.deepEqual(presetLines({ ok: false, why }), [why]);
});
