import assert from "node:assert/strict";
import { test } from "node:test";
import { keepingOf } from "./terms_promise";

test("the terms dialog promises of each action what the program does with it", () => {
  const cases: [string, Record<string, unknown>, string][] = [
    ["/api/fix", { id: "game_mode" }, "history"],
    ["/api/fix", { id: "nv_replay_off" }, "keys"],
    ["/api/fix", { id: "nv_record_off" }, "keys"],
    ["/api/optimize/apply", { profile: "competitivo" }, "history"],
    ["/api/slim/apply", { preset: "recomendado" }, "history"],
    ["/api/slim/clean", { ids: ["temp"] }, "deleted"],
  ];
  for (const [path, body, keeping] of cases)
    assert.equal(keepingOf(path, body), keeping, `${path} ${JSON.stringify(body)}`);
});
