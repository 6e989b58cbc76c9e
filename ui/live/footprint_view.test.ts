import assert from "node:assert/strict";
import { test } from "node:test";
import type { SuiteApp, SuiteFootprint } from "../shared/snapshot";
import { footprintView } from "./footprint_view";

const closed = (app: string) => ({ app, running: false });

// The program with its parts, and a sibling app whose folder is not known, as the engine sums them.
const program: SuiteApp = {
  app: "VQ Control",
  running: true,
  cpu: 1.2,
  gpu: 0.4,
  vram_mb: 0,
  ram_mb: 181,
  io_mbs: 0.05,
  disk_mb: 96,
  parts: [
    { name: "Motor", n: 1, cpu: 0.8, gpu: 0, ram_mb: 64, io_mbs: 0.05 },
    { name: "Ventana (Edge)", n: 4, cpu: 0.4, gpu: 0.4, ram_mb: 112, io_mbs: 0 },
    { name: "PresentMon", n: 1, cpu: 0, gpu: 0, ram_mb: 5, io_mbs: 0 },
  ],
};
const sibling: SuiteApp = {
  app: "VQ Tessane",
  running: true,
  cpu: 2,
  gpu: 100,
  vram_mb: 310,
  ram_mb: 90,
  io_mbs: 0,
  disk_mb: null,
  parts: [],
};
const suite: SuiteFootprint = {
  apps: [program, sibling, closed("VQ Brovik"), closed("VQ Lumeta"), closed("VQ Hallor")],
  t: 1798573158.6,
};

test("one sentence sums the open apps, and each app comes with its parts and what it holds", () => {
  const view = footprintView(suite, 1798573161.7);
  assert.equal(
    view.summary,
    "VQ Control y VQ Tessane usan juntas 3,2 % del procesador, 100,4 % de la tarjeta gráfica y 271 MB de memoria.",
  );
  assert.deepEqual(view.apps[0]?.row, {
    name: "VQ Control",
    note: "ocupa 96 MB en disco",
    cpu: "1,2 %",
    gpu: "0,4 %",
    ram: "181 MB",
    io: "0,05 MB/s",
  });
  assert.deepEqual(
    (view.apps[0]?.parts ?? []).map((part) => [part.name, part.note, part.cpu, part.ram]),
    [
      ["Motor", "", "0,8 %", "64 MB"],
      ["Ventana (Edge)", "4 procesos", "0,4 %", "112 MB"],
      ["PresentMon", "", "0,0 %", "5 MB"],
    ],
  );
  assert.equal(view.apps[1]?.row.note, "310 MB de memoria de vídeo · no se sabe cuánto ocupa");
  assert.deepEqual(view.closed, ["VQ Brovik", "VQ Lumeta", "VQ Hallor"]);
  assert.equal(view.age, "medido hace 3 s");
});

test("the program alone is told in the singular, and none found is said so", () => {
  const alone = { ...suite, apps: [program, closed("VQ Tessane")] };
  assert.equal(
    footprintView(alone, suite.t).summary,
    "VQ Control usa 1,2 % del procesador, 0,4 % de la tarjeta gráfica y 181 MB de memoria.",
  );
  assert.equal(footprintView(alone, suite.t).age, "medido ahora");
  const none = footprintView({ apps: [closed("VQ Control")], t: null }, 1);
  assert.equal(none.summary, "No se encontraron los procesos de VQ Control en la lista de Windows.");
  assert.deepEqual([none.apps, none.age], [[], ""]);
});
