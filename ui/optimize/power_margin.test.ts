import assert from "node:assert/strict";
import { test } from "node:test";
import { unusedMargin } from "./power_margin";

test("the unused margin is what is left above the limit in force, none at the maximum or unknown", () => {
  const cases: [string, Parameters<typeof unusedMargin>[0], number | null][] = [
    ["at its factory limit", { current: 250, default: 250, max: 303, extra_pct: 21 }, 21],
    ["raised part of the way", { current: 275, default: 250, max: 300, extra_pct: 20 }, 9],
    ["at its largest limit", { current: 300, default: 250, max: 300, extra_pct: 20, applied: true }, null],
    ["within a watt of it", { current: 299.5, default: 250, max: 300, extra_pct: 20, applied: true }, null],
    ["limit not read", { current: null, default: 250, max: 300, extra_pct: 20 }, null],
    ["no range", { current: 250, default: 250, max: null, extra_pct: null }, null],
    ["no answer", null, null],
  ];
  for (const [what, power, expected] of cases) assert.equal(unusedMargin(power), expected, what);
});
