import assert from "node:assert/strict";
import { test } from "node:test";
import { connectionVerdict, gradeLevel, gradeMeaning, hopNote, jumpAt, placeText, routeFigures } from "./net_judging";
import type { NetSnapshot, ServerPing } from "./net_types";

const withPing = (ping: ServerPing): NetSnapshot => ({
  status: "En partida",
  server: { ip: "203.0.113.7", port: 3074, geo: { city: "Madrid", cc: "ES", org: "AS64500 Red Ejemplo" }, ping },
});

test("the connection is judged by its loss first, then its jitter, in the words a player reads", () => {
  const cases: [NetSnapshot | null | undefined, string, RegExp][] = [
    [undefined, "off", /Sin datos/],
    [null, "off", /no se vigila/],
    [{ status: "No se ve el tráfico del juego", error: "No se pudo…", server: null }, "off", /No se ve el tráfico/],
    [withPing({ avg: null, loss: null, series: [] }), "off", /Midiendo el ping/],
    [withPing({ avg: null, loss: null, series: [], unavailable: true }), "off", /Sin ping al servidor/],
    [withPing({ avg: null, loss: null, series: [], mode: "none" }), "off", /Ni el servidor ni los routers/],
    [withPing({ avg: null, loss: null, series: [], mode: "direct" }), "off", /Midiendo el ping/],
    [{ status: "En menú / sin partida (sin tráfico de juego)", server: null }, "off", /En menú/],
    [withPing({ avg: 31, jitter: 1.2, loss: 0 }), "good", /estable, ping de 31 ms/],
    [withPing({ avg: 31, jitter: 6, loss: 0 }), "warn", /irregular/],
    [withPing({ avg: 31, jitter: 2, loss: 1.5 }), "warn", /irregular/],
    [withPing({ avg: 31, jitter: 12, loss: 0 }), "bad", /jitter/],
    [withPing({ avg: 31, jitter: 12, loss: 5 }), "bad", /Se pierden paquetes: 5 %/],
    [withPing({ avg: null, loss: 100, series: [null, null] }), "warn", /no responde/],
  ];
  for (const [net, level, title] of cases) {
    const verdict = connectionVerdict(net);
    assert.equal(verdict.level, level, JSON.stringify(net));
    assert.match(verdict.title, title);
  }
  assert.equal(
    connectionVerdict(withPing({ avg: 20, jitter: 0, loss: 0 })).detail,
    "Servidor en Madrid · ES · Red Ejemplo",
  );
});

test("before a server is found, the promise of a ping and a route is made only where they can be measured", () => {
  const waiting = { status: "Esperando al juego…", server: null };
  const cases: [NetSnapshot, RegExp][] = [
    [waiting, /con su ping y su ruta\.$/],
    [
      { ...waiting, route: { busy: false, level: null, unavailable: true } },
      /pero no su ping ni su ruta: Windows no deja/,
    ],
    [{ ...waiting, error: "No se pudo observar el tráfico de red (10013)." }, /^No se pudo observar el tráfico/],
  ];
  for (const [net, detail] of cases) assert.match(connectionVerdict(net).detail ?? "", detail, JSON.stringify(net));
});

test("a ping taken on the way is said to be a router's only when the server itself was not the one that answered", () => {
  const router = { ip: "198.51.100.1", n: 6, reached: false };
  assert.match(hopNote({ mode: "hop", hop: router }) ?? "", /no contesta al ping: .*\(198\.51\.100\.1\)/);
  assert.equal(hopNote({ mode: "hop", hop: { ip: "203.0.113.7", n: 9, reached: true } }), undefined);
  assert.equal(hopNote({ mode: "direct", hop: null }), undefined);
});

test("grades and places read as the page shows them", () => {
  assert.deepEqual(["A+", "A", "B", "C", "F", null].map(gradeLevel), ["good", "good", "warn", "bad", "bad", "off"]);
  assert.equal(placeText({ city: "Santiago", country: "Chile", org: "Ejemplo Net" }), "Santiago · Chile · Ejemplo Net");
  assert.equal(placeText({ org: "AS123 " }), "");
  assert.equal(jumpAt([{ n: 5, ms: 22 }], 5)?.ms, 22);
  assert.equal(jumpAt([{ n: 5, ms: 22 }], null), undefined);
});

test("a connection test without a grade names the ping it could not measure", () => {
  const cases: [Parameters<typeof gradeMeaning>[0], string][] = [
    [
      { grade: null, idle_ms: 14, down_ms: null, up_ms: null },
      "No se pudo medir el ping con la conexión llena: sin él no hay nota.",
    ],
    [{ grade: null, idle_ms: null, down_ms: 40, up_ms: 52 }, "No se pudo medir el ping en reposo: sin él no hay nota."],
    [{ grade: null, idle_ms: null, down_ms: null, up_ms: null }, "No se pudo medir el ping: sin él no hay nota."],
    [{ grade: "A", idle_ms: 14, down_ms: 30, up_ms: null }, "Tu ping casi no sube cuando la conexión se llena."],
  ];
  for (const [result, said] of cases) assert.equal(gradeMeaning(result), said);
});

test("the route's figures say only what was measured", () => {
  const cases: [Parameters<typeof routeFigures>[0], string][] = [
    [{ base: 40, expected: 25, excess: 15 }, "Ping base 40 ms; por la distancia se esperan 25 ms (15 ms de más)."],
    // Quicker than the distance explains: no "-3 ms more".
    [{ base: 22, expected: 25, excess: -3 }, "Ping base 22 ms; por la distancia se esperan 25 ms."],
    [{ base: 40, expected: null, excess: null }, "Ping base 40 ms."],
    [{ base: null, expected: null, excess: null }, ""],
  ];
  for (const [route, want] of cases) assert.equal(routeFigures(route), want);
});
