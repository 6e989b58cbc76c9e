import assert from "node:assert/strict";
import { test } from "node:test";
import { lagChainParts } from "./lag_chain";

test("each part of the input lag comes with what it assumed; a part without a figure is left out", () => {
  assert.deepEqual(
    lagChainParts({
      value: 31.2,
      device: 2,
      pc: 22.4,
      display: 6.8,
      device_txt: "supuesto 250 Hz (mide tu control en Inicio)",
      display_txt: " IPS a 144 Hz ",
    }),
    [
      { name: "Control", value: "2,0 ms", note: "supuesto 250 Hz (mide tu control en Inicio)" },
      { name: "PC", value: "22,4 ms", note: "" },
      { name: "Pantalla", value: "6,8 ms", note: "IPS a 144 Hz" },
    ],
  );
  assert.deepEqual(
    lagChainParts({ device: null, pc: 18, display: 4.2 }).map((p) => p.name),
    ["PC", "Pantalla"],
  );
  assert.deepEqual(lagChainParts(null), []);
});
