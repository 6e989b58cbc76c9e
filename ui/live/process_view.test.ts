import assert from "node:assert/strict";
import { test } from "node:test";
import { emptyListNotes } from "./process_view";

test("an empty GPU list says Windows gives no per-process use only beside a fresh process reading", () => {
  const waiting = "La lista llega en unos segundos.";
  // Before the first reading, and after one too old (the engine empties both lists).
  assert.deepEqual(emptyListNotes({}), { cpu: waiting, gpu: waiting });
  assert.deepEqual(emptyListNotes({ top: [], gpu_top: [] }), { cpu: waiting, gpu: waiting });
  assert.equal(
    emptyListNotes({ top: [{ name: "cod25-cod.exe", cpu: 31, ram_mb: 4100, pid: 740 }], gpu_top: [] }).gpu,
    "Windows no da el uso de la tarjeta por proceso en este equipo.",
  );
});
