// What the DLSS row says of the measurement of play, from what the program holds: a measurement
// armed and waiting for a match, one gathering play, or none, with the reason when nothing would be
// measured now.
import { t } from "../shared/words";

// GET /api/dlss/analizar.
export interface DlssMeasurement {
  // "armed", "recording" or "ready"; "armed" also before anything was measured, so `armed` tells.
  state?: string;
  armed?: boolean;
  // Seconds of play gathered for the armed measurement.
  rec_s?: number;
  // A stretch of play is being recorded now; false between matches, while what was gathered waits.
  started?: boolean;
  // Why nothing would be measured now; null when something would.
  blocked?: string | null;
}

export interface MeasureView {
  // The button that asks for a measurement, and whether it can be pressed; absent while one is armed.
  offer?: { enabled: boolean };
  notes: string[];
}

// A measurement closes when a match ends with at least this much play gathered.
const neededSeconds = 90;

export function measureView(held: DlssMeasurement | null): MeasureView {
  // Before the first reading nothing is said: a button could start again what is being gathered.
  if (!held) return { notes: [] };
  const blocked = typeof held.blocked === "string" && held.blocked ? held.blocked : "";
  if (held.armed !== true) return { offer: { enabled: !blocked }, notes: blocked ? [blocked] : [] };
  if (held.state === "recording") {
    const seconds = typeof held.rec_s === "number" ? held.rec_s : 0;
    // A match too short to close the measurement keeps its seconds for the next one.
    const gathering =
      held.started === true
        ? t(
            "Midiendo tu partida: {0} s de juego grabados (hacen falta al menos {1}; se cierra al terminar la partida).",
            seconds,
            neededSeconds,
          )
        : t("Medición en curso: {0} s de juego grabados hasta ahora; sigue en tu próxima partida.", seconds);
    return { notes: blocked ? [gathering, blocked] : [gathering] };
  }
  // Waiting for a match: promised only where one would be measured.
  return { notes: [blocked || t("Se medirá tu próxima partida.")] };
}
