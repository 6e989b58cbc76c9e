// The check of the replies against the page's types, on replies made up here: it must name the route
// and the place of each kind of mismatch, and pass what the page can read. No PC is needed.
import assert from "node:assert/strict";
import { test } from "node:test";
import { ContractCheck, callsTheTableDoesNotSatisfy } from "./contract/check.mjs";

const check = new ContractCheck();
const record = (method, path, data, extra = {}) => ({ from: "page", method, path, query: "", status: 200, data, file: "made up", ...extra });

test("each kind of mismatch is named by its route and place, with the page's file", () => {
  const cases = [
    // Texts where the page expects a list of objects.
    [record("GET", "/api/metrics", { measure: { warns: ["x"] } }), "GET /api/metrics /measure/warns/* is string where the page expects object"],
    // A text where the page expects an object.
    [record("GET", "/api/sysinfo", { board: { check: { latest: "F10" } } }), "GET /api/sysinfo /board/check/latest is string where the page expects object or null"],
    [record("GET", "/api/capture", { context: { ram: { total_gb: 32, speed: 6000 } } }), 'GET /api/capture /context/ram lacks "type"'],
    [record("GET", "/api/capture", { deep: { preset: { ok: true, rec: "K", preset: "K", preds_txt: "" } } }), 'GET /api/capture /deep/preset lacks "preds"'],
    // A key the page reads, missing.
    [record("GET", "/api/captures", [{ name: "sin id" }]), `GET /api/captures /* lacks "id"`],
    // A level the page does not know.
    [record("GET", "/api/gpuoc", { level: "red" }), 'GET /api/gpuoc /level is "red", a value the page does not handle'],
    // A body's action that changes the reply's shape chooses its own type.
    [record("POST", "/api/matches", { ok: true, match: "x", maps: [] }, { request: { action: "pending" } }), "POST /api/matches action=pending /match is string where the page expects object or null"],
    // A query name that changes the reply's shape chooses its own type.
    [record("GET", "/api/sysinfo", { busy: "yes" }, { query: "?status=1" }), "GET /api/sysinfo?status /busy is string where the page expects boolean"],
    // A route the page asks for with no type.
    [record("GET", "/api/nothing", {}), "GET /api/nothing / has no type"],
  ];
  for (const [reply, expected] of cases) {
    check.failures.clear();
    check.check(reply);
    const report = check.report().join("\n");
    assert.ok(report.includes(expected), `${expected}\nin\n${report}`);
    if (reply.path !== "/api/nothing") assert.match(report, /page: ui\//);
  }
});

test("what the page can read passes, and a refusal or the harness's failed request is not held against it", () => {
  check.failures.clear();
  check.check(record("GET", "/api/metrics", { idle: true, measure: null, ov: [{ id: "fps", value: "60", level: "green" }], extra: 1 }));
  check.check(record("POST", "/api/fix", { need_accept: true, msg: "Acepta" }));
  check.check(record("POST", "/api/fix", { ok: false, game_running: true }));
  check.check(record("GET", "/api/captures", { error: "no" }, { from: "test", status: 400 }));
  check.check(record("GET", "/api/nothing", {}, { from: "test" }));
  assert.deepEqual(check.report(), []);
});

test("every route the page names has its type, each call's own type is met by it, and the types say what the program sends", () => {
  assert.deepEqual(check.unmapped(), { missing: [], unused: [] });
  assert.deepEqual(callsTheTableDoesNotSatisfy(), []);
  assert.deepEqual(check.untyped(), []);
});
