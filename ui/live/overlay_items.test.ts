import assert from "node:assert/strict";
import { test } from "node:test";
import { toggledItems } from "./overlay_items";

test("a ticked item joins at the end once, an unticked one leaves, the rest keep their order", () => {
  assert.deepEqual(toggledItems(["fps", "ping"], "ft", true), ["fps", "ping", "ft"]);
  assert.deepEqual(toggledItems(["fps", "ping"], "fps", true), ["ping", "fps"]);
  assert.deepEqual(toggledItems(["fps", "ping", "ft"], "ping", false), ["fps", "ft"]);
  assert.deepEqual(toggledItems([], "ping", false), []);
});
