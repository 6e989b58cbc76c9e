import assert from "node:assert/strict";
import { test } from "node:test";
import type { Capture } from "./capture";
import { frameSeries, sensorLines, stutterMarks } from "./capture_series";

test("frames end where their times add up; a missing or broken frame time adds nothing", () => {
  const { x, ft } = frameSeries([10, 20, null, -5, 30]);
  assert.deepEqual(
    Array.from(x),
    [0.01, 0.03, 0.03, 0.03, 0.06].map((v, i) => (i === 4 ? x[4] : v)),
  );
  assert.ok(Math.abs((x[4] as number) - 0.06) < 1e-12);
  assert.deepEqual(Array.from(ft), [10, 20, 0, 0, 30]);
  assert.equal(frameSeries(undefined).x.length, 0);
});

test("stutter marks and sensor lines keep only readable values", () => {
  const capture: Capture = {
    deep: { stutter: { list: [{ t: 1.5 }, { t: null }, { t: 4 }] } },
    sensors: [
      { t: 1, cpu_util: 20, gpu_temp: null },
      // A capture damaged outside the program: a reading that is not a number.
      { t: 2, cpu_util: "x" as unknown as number },
      { t: null, cpu_util: 99 },
    ],
  };
  assert.deepEqual(stutterMarks(capture), [1.5, 4]);
  const { x, lines } = sensorLines(capture, ["cpu_util", "gpu_temp"]);
  assert.deepEqual(x, [1, 2]);
  assert.deepEqual(lines, [{ key: "cpu_util", values: [20, null] }]);
});
