import assert from "node:assert/strict";
import { test } from "node:test";
import {
  applyNotes,
  bySubsection,
  canSwitch,
  itemsByGroup,
  matchesSearch,
  megabytes,
  type SlimItem,
  type SlimStatus,
  slimHeadline,
} from "./slim_view";

function item(over: Partial<SlimItem>): SlimItem {
  return {
    id: "svc:X",
    kind: "svc",
    group: "telemetry",
    sub: "telemetry",
    name: "Experiencias del usuario",
    tech: "DiagTrack",
    desc: "Envía datos de diagnóstico a Microsoft.",
    level: "safe",
    uses: null,
    state: "on",
    rec: "off",
    changed: false,
    used: false,
    ...over,
  };
}

test("a search needs every word, in any field, without accents or case", () => {
  const diag = item({});
  assert.equal(matchesSearch(diag, ""), true);
  assert.equal(matchesSearch(diag, "diagtrack"), true);
  assert.equal(matchesSearch(diag, "diagnostico microsoft"), true);
  assert.equal(matchesSearch(diag, "diagnostico impresora"), false);
});

test("groups keep the program's order, drop what the search leaves empty and count what is off", () => {
  const status: SlimStatus = {
    groups: [
      { id: "startup", name: "Apps al iniciar Windows", desc: "" },
      { id: "telemetry", name: "Telemetría y diagnóstico", desc: "" },
      { id: "privacy", name: "Privacidad", desc: "" },
    ],
    items: [
      item({ id: "a", state: "off" }),
      item({ id: "b", name: "Cola de impresión", tech: "Spooler", desc: "Imprime." }),
      item({ id: "c", group: "startup", kind: "run", name: "Spotify", tech: "spotify.exe", desc: "" }),
    ],
  };
  const all = itemsByGroup(status, "");
  assert.deepEqual(
    all.map((g) => [g.group.id, g.items.length, g.off, g.total]),
    [
      ["startup", 1, 0, 1],
      ["telemetry", 2, 1, 2],
    ],
  );
  // A search shows part of a section; its count stays the section's: 1 of its 2 items off.
  assert.deepEqual(
    itemsByGroup(status, "spooler").map((g) => [g.group.id, g.items.length, g.off, g.total]),
    [["telemetry", 1, 1, 2]],
  );
});

test("a section's items go under their subsections in the catalogue's order, tasks after the services", () => {
  const status: SlimStatus = { subgroups: { telemetry: "Telemetría", xbox: "Xbox", print: "Impresión y escaneo" } };
  const items = [
    item({ id: "task", sub: "tasks" }),
    item({ id: "spooler", sub: "print" }),
    item({ id: "xbl", sub: "xbox" }),
    item({ id: "fax", sub: "print" }),
    item({ id: "odd", sub: "nueva" }),
  ];
  assert.deepEqual(
    bySubsection(status, items).map((sub) => [sub.name, sub.items.map((i) => i.id)]),
    [
      ["Xbox", ["xbl"]],
      ["Impresión y escaneo", ["spooler", "fax"]],
      ["Tareas programadas", ["task"]],
      ["", ["odd"]],
    ],
  );
  const plain = [item({ id: "a", sub: null }), item({ id: "b", sub: null })];
  assert.deepEqual(
    bySubsection(status, plain).map((sub) => [sub.name, sub.items.length]),
    [["", 2]],
  );
});

test("sizes and switches", () => {
  assert.equal(megabytes(1572864), 1.5);
  assert.equal(megabytes(52428800 + 300000), 50);
  assert.equal(canSwitch(item({ level: "vital" })), false);
  assert.equal(canSwitch(item({ level: "vital", state: "off" })), true);
  assert.equal(canSwitch(item({ level: "info" })), false);
  assert.equal(canSwitch(item({ level: "review" })), true);
});

test("a change of Windows ligero that failed is never told in green", () => {
  const cases: { reply: Parameters<typeof applyNotes>[0]; notes: [string, string][] }[] = [
    {
      reply: { kind: "ok", data: { ok: true, msg: "2 cambios aplicados.", errors: [] } },
      notes: [["2 cambios aplicados.", "good"]],
    },
    {
      reply: {
        kind: "failed",
        msg: "1 cambio aplicado. 1 no se pudo.",
        data: { ok: false, msg: "1 cambio aplicado. 1 no se pudo.", errors: ["Spooler: acceso denegado"] },
      },
      notes: [
        ["1 cambio aplicado. 1 no se pudo.", "warn"],
        ["Spooler: acceso denegado", "bad"],
      ],
    },
    // An error inside the program: no list of changes, only its message.
    {
      reply: {
        kind: "failed",
        msg: "error interno del servidor",
        data: { ok: false, msg: "error interno del servidor" },
      },
      notes: [["error interno del servidor", "bad"]],
    },
    { reply: { kind: "failed", msg: "", data: { ok: false } }, notes: [["VQ Control no pudo hacerlo.", "bad"]] },
    { reply: { kind: "lost" }, notes: [] },
  ];
  for (const { reply, notes } of cases)
    assert.deepEqual(
      applyNotes(reply).map((note) => [note.text, note.level]),
      notes,
      JSON.stringify(reply),
    );
});

test("the headline never says the safe things are off when the services could not be read", () => {
  const cases: [SlimStatus, RegExp][] = [
    [{ presets: { recomendado: 0, maximo: 0, restaurar: 0 } }, /^Lo seguro ya está apagado/],
    [{ presets: { recomendado: 1, maximo: 1, restaurar: 0 } }, /^Se puede apagar 1 cosa/],
    [{ presets: { recomendado: 3, maximo: 5, restaurar: 0 } }, /^Se pueden apagar 3 cosas/],
    [
      { services_read: false, presets: { recomendado: 0, maximo: 0, restaurar: 0 } },
      /^No se pudieron leer los servicios ni las tareas/,
    ],
  ];
  for (const [status, expected] of cases) assert.match(slimHeadline(status), expected);
});
