import assert from "node:assert/strict";
import { test } from "node:test";
import {
  type CheckData,
  type ChecksReply,
  canIgnore,
  categoryTally,
  countRows,
  groupByCategory,
  nextChecksReply,
  refusedPass,
  shown,
} from "./checks_view";

test("rows are grouped in the analysis' category order, worst first, empty categories left out", () => {
  const groups = groupByCategory({
    categories: ["Red", "Windows y modo juego", "Gráficos y pantalla"],
    checks: [
      { id: "a", cat: "Windows y modo juego", status: "green" },
      { id: "b", cat: "Windows y modo juego", status: "red" },
      { id: "c", cat: "Red", status: "ignored" },
      { id: "d", cat: "Windows y modo juego", status: "green" },
      { id: "e", cat: "Otra", status: "yellow" },
    ],
  });
  assert.deepEqual(
    groups.map((g) => [g.name, g.rows.map((r) => r.id)]),
    [
      ["Red", ["c"]],
      ["Windows y modo juego", ["b", "a", "d"]],
      ["Otra", ["e"]],
    ],
  );
  assert.deepEqual(groupByCategory({ never: true }), []);
});

test("counts and shown values", () => {
  assert.deepEqual(countRows([{ status: "red" }, { status: "green" }, { status: "ignored" }, { status: "gray" }, {}]), {
    red: 1,
    yellow: 0,
    green: 1,
    other: 2,
    ignored: 1,
  });
  assert.equal(shown(null), "—");
  assert.equal(shown(true), "Sí");
  assert.equal(shown(144), "144");
  assert.equal(shown(["a", 2]), "a, 2");
  assert.equal(shown({ x: 1 }), "—");
  assert.equal(canIgnore({ status: "green" }), false);
  assert.equal(canIgnore({ status: "gray" }), true);
});

test("a category's header says all is well only when every row was judged good", () => {
  const manual: CheckData = { status: "manual", value: "Revisa en AMD Software" };
  const cases: [string, CheckData[], string][] = [
    ["to improve, one unread", [{ status: "yellow" }, { status: "red" }, { status: "gray" }], "2 por mejorar"],
    ["its only row could not be read", [{ status: "gray" }], "1 sin dato"],
    ["good, two unread", [{ status: "green" }, { status: "gray" }, { status: "gray" }], "2 sin datos"],
    ["good and to check by hand", [{ status: "green" }, { status: "manual" }], "1 por revisar a mano"],
    ["guidance only, as with no AMD adapter found", [manual, manual, manual], "3 por revisar a mano"],
    ["all judged good", [{ status: "green" }, { status: "green" }], "Todo bien"],
  ];
  for (const [what, rows, said] of cases) assert.equal(categoryTally(rows), said, what);
});

test("a review on the page stays while a new pass starts, and when one cannot start", () => {
  const review: ChecksReply = { checks: [{ id: "a", status: "red" }], categories: ["Red"], time: 1 };
  const refused: ChecksReply = { error: "Windows no dejó empezar el trabajo." };
  const cases: [string, ChecksReply | null, ChecksReply, ChecksReply, string | null][] = [
    ["started beside a review", review, { pending: true }, { ...review, bg: true, changes: [] }, null],
    ["refused beside a review", review, refused, review, refused.error ?? null],
    ["refused with nothing shown", null, refused, refused, refused.error ?? null],
    ["a finished pass replaces it", review, { checks: [], time: 2 }, { checks: [], time: 2 }, null],
    ["a failed pass with rows is shown", review, { checks: [], error: "x" }, { checks: [], error: "x" }, null],
  ];
  for (const [name, before, answer, shownAfter, told] of cases) {
    assert.deepEqual(nextChecksReply(before, answer), shownAfter, name);
    assert.equal(refusedPass(answer), told, name);
  }
});
