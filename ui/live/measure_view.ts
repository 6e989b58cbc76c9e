// What the live figures are of, in words: the warnings that change what they mean first, then the
// measured program, the cards, the monitor and how its frames reach the screen.
import { isNumber, noValue, num } from "../shared/format";
import { type Level, levelOf } from "../shared/level";
import type { FpsBlock, MeasureBlock } from "../shared/snapshot";
import { t } from "../shared/words";

export interface PathLine {
  level: Level;
  text: string;
}

export interface PathFact {
  name: string;
  value: string;
  note: string;
}

// What keeps the engine from checking the path: each warning about another card or the desktop needs
// a fact Windows may not give. The first missing one is told; none missing, nothing is. Where no
// frames will ever come (no PresentMon, a game with no frame counter), what only frames tell is said
// to stay unknown.
function uncheckedPath(measure: MeasureBlock, framesCome: boolean): string | null {
  if (typeof measure.game_gpu !== "string") {
    return t(
      "Windows no dice en qué tarjeta corre el juego: no se puede comprobar si otra tarjeta copia sus cuadros o da sus lecturas.",
    );
  }
  if (typeof measure.monitor_adapter !== "string") {
    return t(
      "Windows no dice a qué tarjeta está conectado el monitor: no se puede comprobar si cada cuadro pasa de una tarjeta a otra.",
    );
  }
  if (isNumber(measure.monitors) && measure.monitors >= 2 && !measure.mode) {
    return framesCome
      ? t("Con varios monitores, si Windows compone la imagen con el escritorio se sabe con los primeros cuadros.")
      : t("Con varios monitores, sin cuadros medidos no se sabe si Windows compone la imagen con el escritorio.");
  }
  return null;
}

// The warnings, each at its level. With none, a line that says the figures are the game's own, once
// every warning could have been raised; before that, what could not be checked.
export function pathLines(measure: MeasureBlock, framesCome = true): PathLine[] {
  const warns = (measure.warns ?? []).filter((warn) => warn.text);
  if (warns.length > 0) return warns.map((warn) => ({ level: levelOf(warn.level), text: warn.text }));
  const unchecked = uncheckedPath(measure, framesCome);
  if (unchecked) return [{ level: "info", text: unchecked }];
  return [{ level: "good", text: t("Las cifras son las del juego: nada en el camino de la imagen las cambia.") }];
}

export interface PresentMode {
  level: Level;
  value: string;
  detail: string;
}

// How the frames reach the screen, at the level the frame figures give that mode; unknown before the
// first frames, and for good where no frames are measured.
export function presentMode(measure: MeasureBlock, present: FpsBlock["present_mode"], framesCome = true): PresentMode {
  if (!measure.mode) {
    const detail = framesCome ? t("Se sabe con los primeros cuadros.") : t("Sin cuadros medidos no se sabe.");
    return { level: "off", value: noValue, detail };
  }
  const level = present?.label === measure.mode ? levelOf(present.level) : "info";
  return { level, value: measure.mode, detail: "" };
}

function kindNote(kind: MeasureBlock["kind"]): string {
  if (kind === "game") return t("juego soportado");
  if (kind === "app") return t("la app que está al frente");
  return "";
}

function monitorNote(measure: MeasureBlock): string {
  if (!measure.monitor) return "";
  return [
    measure.monitor_primary ? t("principal") : t("secundario"),
    measure.monitor_adapter ? t("conectado a {0}", measure.monitor_adapter) : "",
    measure.monitor_device ? t("Windows lo llama {0}", measure.monitor_device) : "",
  ]
    .filter(Boolean)
    .join(" · ");
}

function surfaces(count: MeasureBlock["swapchains"]): string {
  if (!isNumber(count)) return noValue;
  return count === 0 ? t("Ninguna todavía") : num(count);
}

export function pathFacts(measure: MeasureBlock): PathFact[] {
  return [
    { name: t("Programa medido"), value: measure.process || noValue, note: kindNote(measure.kind) },
    {
      name: t("Tarjeta donde corre"),
      value: measure.game_gpu || t("Windows no lo dice"),
      note: "",
    },
    {
      name: t("Temperatura y uso de"),
      value: measure.stats_gpu || t("Sin lecturas de la tarjeta"),
      note: "",
    },
    {
      name: t("Monitor"),
      value: measure.monitor || t("Windows no dice en qué monitor está"),
      note: monitorNote(measure),
    },
    { name: t("Monitores conectados"), value: num(measure.monitors), note: "" },
    { name: t("Superficies de dibujo"), value: surfaces(measure.swapchains), note: "" },
  ];
}
