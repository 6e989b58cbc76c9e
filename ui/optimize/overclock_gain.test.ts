import assert from "node:assert/strict";
import { test } from "node:test";
import { overclockBadge } from "./overclock_gain";

test("the overclock's gain is named by how much it helps, and a card that sets the frame rate is never a problem", () => {
  assert.deepEqual(
    ["high", "medium", "low", "none", "rojo", undefined].map((gain) => overclockBadge(gain)),
    [
      { level: "info", badge: "Un overclock ayudaría" },
      { level: "info", badge: "Un overclock ayudaría poco" },
      { level: "off", badge: "Un overclock no vale la pena" },
      { level: "off", badge: "Sin veredicto" },
      { level: "off", badge: "Sin veredicto" },
      { level: "off", badge: "Sin veredicto" },
    ],
  );
});
