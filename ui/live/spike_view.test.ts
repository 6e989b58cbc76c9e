import assert from "node:assert/strict";
import { test } from "node:test";
import { spikeProgress, spikeTestShown } from "./spike_view";

test("the spike test's preparation says when its first phase begins, each phase which it is", () => {
  // Just started with six phases, as the engine publishes it.
  assert.deepEqual(spikeProgress({ running: true, phase: "prep", step: 0, steps: 6, left: 10, total_left: 100 }), {
    value: 0,
    detail: "Preparación: la fase 1 de 6 empieza en 0:10 · 1:40 en total",
  });
  assert.deepEqual(spikeProgress({ running: true, phase: "ov", step: 2, steps: 6, left: 12, total_left: 72 }), {
    value: 2 / 6,
    detail: "Fase 2 de 6 · quedan 0:12 en esta fase, 1:12 en total",
  });
});

test("the spike test's panel outlives the game while the test runs or has a result", () => {
  const interrupted = { running: false, result: { ok: false, title: "Prueba interrumpida" } };
  const cases: [boolean, Parameters<typeof spikeTestShown>[1], boolean][] = [
    [true, undefined, true],
    [false, undefined, false],
    [false, { running: false, result: null }, false],
    [false, { running: true }, true],
    [false, interrupted, true],
  ];
  for (const [running, status, shown] of cases) assert.equal(spikeTestShown(running, status), shown);
});
