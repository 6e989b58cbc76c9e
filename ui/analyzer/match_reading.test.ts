import assert from "node:assert/strict";
import { test } from "node:test";
import { lang } from "../shared/lang";
import {
  configChangeNotes,
  currentAfter,
  currentText,
  discardedLines,
  groupCount,
  isBest,
  mapChoices,
  mapMix,
  mapName,
  metricText,
  missingSettingText,
  noPartnerText,
  processorLayout,
  renderThreads,
  rwcFileFact,
  rwcHeadline,
  valueText,
  verdictLevel,
} from "./match_reading";
import type { ConfigComparison, MatchesView, RwcManualGame } from "./match_types";

const view: MatchesView = {
  maps: { bo7: [{ id: "avalon", name: "Avalon" }], mw4: [{ id: "hajin", name: "Hajin" }] },
  map_names: { avalon: "Avalon", hajin: "Hajin", otro_chico: "Otro mapa chico (Resurgence)" },
};

test("a match is offered its own game's maps, told by its id or else by its name", () => {
  const cases: [Record<string, unknown>, string][] = [
    [{ gid: "mw4", game: "Black Ops 7" }, "hajin"],
    [{ gid: "bo7", game: "Modern Warfare 4" }, "avalon"],
    [{ gid: null, game: "Call of Duty: Modern Warfare 4" }, "hajin"],
    [{ game: "Warzone" }, "avalon"],
    [{}, "avalon"],
  ];
  for (const [match, first] of cases) assert.equal(mapChoices(view, match)[0]?.id, first, JSON.stringify(match));
});

test("map names, verdict levels and table cells read as the page shows them", () => {
  assert.deepEqual(
    ["otro_chico", "chico", "sin_tabla", null].map((map) => mapName(view, map)),
    ["Otro mapa chico (Resurgence)", "Mapa chico", "sin_tabla", ""],
  );
  assert.deepEqual(
    (["mejor", "peor", "parecida", undefined] as const).map((verdict) => verdictLevel({ verdict })),
    ["good", "bad", "info", "info"],
  );
  // The third configuration, of one match, is not ranked: the value the two ranked ones share is not best.
  const comparison: ConfigComparison = {
    groups: [
      { num: 1, n: 2, low1: 90, e2e: 28 },
      { num: 2, n: 3, low1: 98.25, e2e: 28 },
      { num: 3, n: 1, low1: 99, e2e: 31 },
    ],
    best: { low1: { value: 98, nums: [2] }, e2e: { value: 28, nums: [1, 2] } },
  };
  const group = { num: 2, low1: 98.25, stab: null };
  assert.equal(metricText(group, "low1", 0, ""), "98");
  assert.equal(metricText(group, "stab", 0, " %"), "—");
  assert.equal(isBest(comparison, "low1", group), true);
  assert.equal(isBest(comparison, "low1", { num: 1 }), false);
  assert.equal(isBest(comparison, "e2e", group), false, "a value every configuration shares is not marked");
  assert.deepEqual([null, "4", 4, true].map(valueText), ["–", "4", "4", "Sí"]);
  // The match under way with the render threads its game's file sets, when the file gives them.
  assert.deepEqual([4, " 6 ", "", null, true].map(renderThreads), ["4", "6", "", "", ""]);
  assert.deepEqual(
    [
      { current: { state: "match", since: 125, rwc: "6" } },
      { current: { state: "match", since: 125, rwc: 1 } },
      { current: { state: "match", since: 125, rwc: null } },
      { enabled: true, current: { state: "starting", in_s: 12 } },
      // Switched off, the server is forgotten at the engine's next tick; the switch's reply comes first.
      { enabled: false, current: { state: "starting", in_s: 12 } },
      { enabled: true, current: { state: "waiting" } },
    ].map((current) => currentText(current as MatchesView)),
    [
      "Partida en curso: 2:05 · 6 hilos de render en el archivo del juego",
      "Partida en curso: 2:05 · 1 hilo de render en el archivo del juego",
      "Partida en curso: 2:05",
      "Servidor detectado: la partida empieza a contar en 12 s",
      "El modo análisis está apagado",
      "Esperando una partida",
    ],
  );
  // Between refreshes the countdown goes down to 0 and no further, and the time played goes on.
  const at = (current: MatchesView["current"], elapsed: number) =>
    currentText({ enabled: true, current: currentAfter({ enabled: true, current }, elapsed) }, current);
  assert.deepEqual(
    [
      at({ state: "starting", in_s: 12 }, 4.6),
      at({ state: "starting", in_s: 12 }, 30),
      at({ state: "match", since: 125, rwc: null }, 10),
      at({ state: "waiting", in_s: null }, 10),
      // Reported at 0 by the program with the server quiet: the game left it, and the match waits for it.
      at({ state: "starting", in_s: 0, idle_s: 12 }, 0),
      // Just at 0 with traffic still coming: the match opens on the next tick.
      at({ state: "starting", in_s: 0, idle_s: 0 }, 0),
    ],
    [
      "Servidor detectado: la partida empieza a contar en 8 s",
      "Servidor detectado: la partida empieza a contar en 0 s",
      "Partida en curso: 2:15",
      "Esperando una partida",
      "Servidor detectado: la partida empieza a contar en cuanto el juego vuelva a conectarse a él.",
      "Servidor detectado: la partida empieza a contar en 0 s",
    ],
  );
  // The program counts maps by a label it sends as a key: one it does not know, or none, reads as words.
  assert.equal(
    mapMix({ num: 1, maps: { Avalon: 2, "sin marcar": 1, null: 1, Verdansk: 0 } }),
    "Avalon 2 · Sin mapa 1 · Otro mapa 1",
  );
  assert.equal(mapMix({ num: 1, maps: {} }), "");
});

test("a configuration says how many of its matches its figures are of, one in the singular", () => {
  const cases: [number, number, string][] = [
    [1, 1, "1 partida"],
    [3, 3, "3 partidas"],
    [2, 5, "2 de 5 partidas"],
    [0, 1, "0 de 1 partida"],
  ];
  for (const [n, all, text] of cases) assert.equal(groupCount({ num: 1, n, n_all: all }), text);
});

test("the render-thread analyzer answers with the file's value, or says how to get one; the processor likewise", () => {
  const rwc = {
    cpu: "8 núcleos físicos · 16 hilos",
    gid: "bo7",
    game: "Black Ops 7",
    game_how: "tu última partida analizada",
    file: "s.1.0.cod25.txt0",
    file_value: " 6 ",
    has_file: true,
    game_open: false,
    playing: null,
    playing_other: false,
    gpu_bound: false,
    manual: { games: [], sel: null, game_open: false, playing: null },
  };
  assert.equal(rwcHeadline(rwc), "Black Ops 7 usa 6 hilos de render.");
  assert.equal(rwcHeadline({ ...rwc, file_value: null }), "Black Ops 7 usa – hilos de render.");
  assert.equal(rwcHeadline({ ...rwc, file_value: "1" }), "Black Ops 7 usa 1 hilo de render.");
  assert.match(rwcHeadline({ ...rwc, has_file: false, file: null }), /^Abre Black Ops 7 una vez/);
  assert.match(rwcHeadline({ ...rwc, has_file: false, file: null, cpu: null }), /^Pulsa «Revisar mi PC» en Optimizar/);
  assert.equal(processorLayout(rwc.cpu), "8 núcleos físicos · 16 hilos");
  assert.match(processorLayout(null), /^Pulsa «Revisar mi PC» en Optimizar/);
  assert.match(processorLayout(""), /^Windows no dio los núcleos/);
});

test("a game without render threads is told apart by whether its file was found", () => {
  const game: RwcManualGame = {
    id: "bo7",
    name: "Black Ops 7",
    has: false,
    found: true,
    file: null,
    value: null,
    status: null,
    rec: null,
    rec_n: null,
    detail: null,
    min: 0,
    max: 16,
  };
  const cases: [boolean, boolean, string, RegExp][] = [
    [true, true, "Sin el ajuste", /^El archivo de Black Ops 7 no fija los hilos/],
    [false, true, "Sin archivo", /^Abre Black Ops 7 una vez/],
    [false, false, "Sin archivo", /^Su archivo se lee con el análisis/],
  ];
  for (const [found, analyzed, badge, detail] of cases) {
    const text = missingSettingText({ ...game, found }, analyzed);
    assert.equal(text.badge, badge);
    assert.match(text.detail, detail);
  }
});

test("the matches not kept are told by what each lacked, in the singular for one, in either language", () => {
  assert.deepEqual(discardedLines({ discarded: 0 }), []);
  assert.deepEqual(discardedLines({}), []);
  // Without FPS readings a long match is dropped too: it is not told as short.
  assert.deepEqual(discardedLines({ discarded: 1, discarded_why: { short: 0, frames: 1, samples: 0 } }), [
    "1 partida no se guardó en esta sesión: no hubo lecturas de FPS suficientes.",
  ]);
  // Without administrator rights no frame is read: the player is told how to mend it.
  const unread = discardedLines({ discarded: 2, discarded_why: { frames: 2 } }, false);
  assert.equal(unread.length, 2);
  assert.match(unread[1] ?? "", /^Sin permisos de administrador no se pueden leer los FPS/);
  assert.equal(discardedLines({ discarded: 2, discarded_why: { short: 2 } }, false).length, 1);
  assert.deepEqual(discardedLines({ discarded: 6, discarded_why: { short: 3, frames: 0, samples: 2 } }), [
    "3 partidas cortas no se guardaron en esta sesión.",
    "2 partidas no se guardaron en esta sesión: se tomaron muy pocas muestras.",
    "1 partida no se guardó en esta sesión.",
  ]);
  lang.value = "en";
  assert.deepEqual(discardedLines({ discarded: 3, discarded_why: { short: 1, frames: 2 } }), [
    "1 short match was not kept in this session.",
    "2 matches were not kept in this session: there were not enough FPS readings.",
  ]);
  lang.value = "es";
});

test("an empty list of changes says the matches were played alike only where both configurations are known", () => {
  const alike = "Nada en la configuración del juego: las dos partidas se jugaron igual.";
  const partial = "De una de las dos partidas solo se conoce parte de la configuración.";
  const knownPart = "Nada en la parte de la configuración que se conoce de las dos partidas.";
  const unknown = "No se sabe qué cambió: de una de las dos partidas no se conoce la configuración del juego.";
  const neitherFull = "De ninguna de las dos partidas se conoce toda la configuración, solo una parte.";
  const neitherKnown =
    "No se sabe qué cambió: de ninguna de las dos partidas se conoce toda la configuración del juego.";
  const change: [string, string, string] = ["RendererWorkerCount", "4", "6"];
  const viewOf = (
    full: boolean,
    changes: [string, string, string][],
    sel: unknown,
    before: unknown,
    known?: number,
  ): MatchesView => ({
    list: [
      { id: 2, sig: sel as string | null },
      { id: 1, sig: before as string | null },
    ],
    sel: { id: 2, sig: sel as string | null },
    chg: { prev: { id: 1, when: "2026-12-23 18:26", sig: before as string | null }, changes, full, known },
  });
  const cases: [string, MatchesView, string[]][] = [
    ["both known, nothing changed", viewOf(true, [], "a1", "a1"), [alike]],
    ["both known, a change", viewOf(true, [change], "a1", "b2"), []],
    ["one known in part, a change", viewOf(false, [change], "a1", "b2"), [partial]],
    ["one known in part, the same compared settings", viewOf(false, [], "a1", "a1"), [knownPart, partial]],
    ["one match without any configuration", viewOf(false, [], "a1", null), [unknown]],
    ["neither with one", viewOf(false, [], null, null), [unknown]],
    ["neither with one, told by the count", viewOf(false, [], null, null, 0), [neitherKnown]],
    ["neither known in full, a change", viewOf(false, [change], "a1", "b2", 0), [neitherFull]],
    ["neither known in full, the same compared settings", viewOf(false, [], "a1", "a1", 0), [knownPart, neitherFull]],
    [
      "the match before beyond the list",
      { ...viewOf(false, [], "a1", "a1"), list: [{ id: 2, sig: "a1" }] },
      [knownPart, partial],
    ],
    [
      "beyond the list, an older reply without its signature",
      { ...viewOf(false, [], "a1", "a1"), list: [{ id: 2, sig: "a1" }], chg: { prev: { id: 1 }, changes: [] } },
      [unknown],
    ],
  ];
  for (const [name, caseView, notes] of cases) assert.deepEqual(configChangeNotes(caseView).notes, notes, name);
  assert.deepEqual(configChangeNotes({ chg: null }), { changes: [], notes: [] });
});

test("a match without a partner is the first of its game, or the oldest kept when later ones exist", () => {
  const first = { id: 1, start: 100, game: "Black Ops 7" };
  const later = { id: 2, start: 200, game: "Black Ops 7" };
  const other = { id: 3, start: 300, game: "Modern Warfare 4" };
  assert.match(noPartnerText({ list: [other, first] }, first), /^Es la primera partida de este juego/);
  assert.match(noPartnerText({ list: [other, later, first] }, first), /^Es la partida más antigua/);
});

test("the render threads' file fact says not read before the PC's analysis, not missing", () => {
  assert.equal(rwcFileFact({ file: null, has_file: false, cpu: null }), "Aún sin leer");
  assert.equal(rwcFileFact({ file: null, has_file: false, cpu: "8 núcleos" }), "No encontrado");
  assert.equal(rwcFileFact({ file: "s.1.0.cod25.txt0", has_file: false, cpu: null }), "s.1.0.cod25.txt0");
});
