import assert from "node:assert/strict";
import { test } from "node:test";
import { better, compareRows } from "./compare_rows";

const row = (key: string) => compareRows.find((r) => r.key === key)!;

test("the better capture of each figure follows that figure's direction", () => {
  const cases: [string, unknown, unknown, string][] = [
    ["fps_avg", 140, 120, "first"],
    ["fps_avg", 120, 140, "second"],
    ["stutters", 3, 12, "first"],
    ["ft_median", 7.1, 7.0, "same"],
    ["stutters", 0, 0, "same"],
    ["fps_low1", null, 90, "unknown"],
    ["fps_low1", Number.NaN, 90, "unknown"],
  ];
  for (const [key, first, second, expected] of cases)
    assert.equal(better(row(key), first, second), expected, `${key} ${first} vs ${second}`);
});
