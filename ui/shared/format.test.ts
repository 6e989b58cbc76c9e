import assert from "node:assert/strict";
import { test } from "node:test";
import { axisTime, duration, num } from "./format";

test("figures and times read as a player reads them", () => {
  const cases: [string, string][] = [
    [num(10.04, 1), "10,0"],
    [num(null), "—"],
    [num(Number.NaN), "—"],
    [duration(65), "1:05"],
    [duration(3725), "1:02:05"],
    [duration(-1), "—"],
    [axisTime(0.25), "0,25 s"],
    [axisTime(2.5), "2,5 s"],
    [axisTime(3), "3 s"],
    [axisTime(125), "2:05"],
  ];
  for (const [shown, expected] of cases) assert.equal(shown, expected);
});
