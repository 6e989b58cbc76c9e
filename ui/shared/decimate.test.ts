import assert from "node:assert/strict";
import { test } from "node:test";
import { decimate, lowerBound } from "./decimate";

function frames(count: number, spikeAt: number, spike: number) {
  const x = new Float64Array(count);
  const y = new Float64Array(count);
  for (let i = 0; i < count; i++) {
    x[i] = i / 150;
    y[i] = 6.6 + (i % 7) * 0.01;
  }
  y[spikeAt] = spike;
  return { x, y };
}

test("one spike among 540,000 frames stays at every zoom and the points stay few", () => {
  const { x, y } = frames(540_000, 333_333, 95);
  const end = x[x.length - 1] as number;
  for (const [from, to] of [
    [0, end],
    [2000, 2400],
    [2222, 2223],
  ] as const) {
    const out = decimate(x, y, from, to, 800);
    assert.ok(out.x.length <= 800 * 2 + 4, `${out.x.length} points for ${from}..${to}`);
    assert.equal(Math.max(...(out.y as number[])), 95, `spike kept in ${from}..${to}`);
    for (let i = 1; i < out.x.length; i++) assert.ok((out.x[i] as number) >= (out.x[i - 1] as number), "time rises");
  }
});

test("a short series and an empty range come back whole or empty", () => {
  const x = [0, 1, 2, 3];
  const y = [5, null, 7, 8];
  assert.deepEqual(decimate(x, y, 0, 3, 800), { x: [0, 1, 2, 3], y: [5, null, 7, 8] });
  assert.deepEqual(decimate([], [], 0, 3, 800), { x: [], y: [] });
  assert.equal(lowerBound(x, 2.5), 3);
  assert.equal(lowerBound(x, -1), 0);
  assert.equal(lowerBound(x, 9), 4);
});
