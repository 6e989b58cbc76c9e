import assert from "node:assert/strict";
import { test } from "node:test";
import { measureView } from "./dlss_measure";

const why = "Battlefield 6 no se mide: el preset de DLSS se mide solo en las partidas de Call of Duty / VQ.";

test("the DLSS row offers a measurement only when none is armed, and says what the armed one is doing", () => {
  const cases: [Parameters<typeof measureView>[0], ReturnType<typeof measureView>][] = [
    [null, { notes: [] }],
    // Nothing measured yet reads "armed" as well; only the flag says whether a match is awaited.
    [
      { state: "armed", armed: false, rec_s: 0, blocked: null },
      { offer: { enabled: true }, notes: [] },
    ],
    [
      { state: "ready", armed: false, rec_s: 0, blocked: why },
      { offer: { enabled: false }, notes: [why] },
    ],
    [{ state: "armed", armed: true, rec_s: 0, blocked: null }, { notes: ["Se medirá tu próxima partida."] }],
    [{ state: "armed", armed: true, rec_s: 0, blocked: why }, { notes: [why] }],
    [
      { state: "recording", armed: true, rec_s: 42, started: true, blocked: null },
      {
        notes: [
          "Midiendo tu partida: 42 s de juego grabados (hacen falta al menos 90; se cierra al terminar la partida).",
        ],
      },
    ],
    // A match too short to close it: what was gathered waits for the next one, no match is under way.
    [
      { state: "recording", armed: true, rec_s: 42, started: false, blocked: null },
      { notes: ["Medición en curso: 42 s de juego grabados hasta ahora; sigue en tu próxima partida."] },
    ],
  ];
  for (const [held, view] of cases) assert.deepEqual(measureView(held), view, JSON.stringify(held));
});
