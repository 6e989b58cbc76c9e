// How the matches' figures read: the map of a match, the map list of its game, the verdict of a
// comparison as a level and a sentence, and the cells of the configurations' table.
import { duration, isNumber, num } from "../shared/format";
import type { Level } from "../shared/level";
import { t } from "../shared/words";
import type {
  ChangeEntry,
  ConfigComparison,
  ConfigGroup,
  MapRow,
  MatchesView,
  MatchRecord,
  MatchVerdict,
  RwcAnalysis,
  RwcManualGame,
} from "./match_types";

export function mapName(view: MatchesView, map: unknown): string {
  if (map === "chico") return t("Mapa chico");
  if (map === "grande") return t("Mapa grande");
  if (typeof map === "string" && map) return view.map_names?.[map] ?? map;
  return "";
}

// The maps offered for a match: its own game's list, told by the game id or else by its name.
export function mapChoices(view: MatchesView, match: MatchRecord): MapRow[] {
  const modern =
    typeof match.gid === "string" && match.gid
      ? match.gid === "mw4"
      : typeof match.game === "string" && match.game.toLowerCase().includes("modern");
  return (modern ? view.maps?.mw4 : view.maps?.bo7) ?? [];
}

const verdictLevels: Record<string, Level> = { mejor: "good", peor: "bad", parecida: "info" };

export function verdictLevel(cmp: MatchVerdict): Level {
  return verdictLevels[cmp.verdict ?? ""] ?? "info";
}

export function verdictTitle(cmp: MatchVerdict): string {
  const when = cmp.prev?.when ?? "";
  switch (cmp.verdict) {
    case "mejor":
      return t("Mejor que la partida del {0}", when);
    case "peor":
      return t("Peor que la partida del {0}", when);
    default:
      return t("Parecida a la partida del {0}", when);
  }
}

export function confidenceWord(conf: unknown): string {
  if (conf === "clara") return t("diferencia clara");
  if (conf === "probable") return t("diferencia probable");
  return t("dentro del ruido normal entre partidas");
}

// The program counts a configuration's matches by map label: "sin marcar" for a match without its
// map, "null" for a map it does not know, and otherwise the label of its table, which it sends as a
// key and so in Spanish.
function mixLabel(label: string): string {
  if (label === "sin marcar") return t("Sin mapa");
  if (label === "null") return t("Otro mapa");
  return t(label);
}

// Where a configuration's matches were played, in the order the program met the maps: "Avalon 2 ·
// Sin mapa 1".
export function mapMix(group: ConfigGroup): string {
  return Object.entries(group.maps ?? {})
    .filter(([, count]) => isNumber(count) && count > 0)
    .map(([label, count]) => `${mixLabel(label)} ${num(count)}`)
    .join(" · ");
}

// How many of a configuration's matches the figures are of: all of them, or those on the filtered
// maps out of all; a count of one is written in the singular.
export function groupCount(group: ConfigGroup): string {
  const shown = isNumber(group.n) ? group.n : 0;
  const all = isNumber(group.n_all) ? group.n_all : shown;
  if (shown === all) return shown === 1 ? t("1 partida") : t("{0} partidas", num(shown));
  return all === 1 ? t("{0} de 1 partida", num(shown)) : t("{0} de {1} partidas", num(shown), num(all));
}

// A configuration's value of one metric, written with the metric's decimals and unit.
export function metricText(group: ConfigGroup, key: string, decimals: number, unit: string): string {
  const value = group[key];
  return isNumber(value) ? `${num(value, decimals)}${unit}` : "—";
}

// The configurations the best values are chosen among, as the program ranks them: those of two
// matches or more when there is one, else every played one; each only where it has the figure.
function rankedWith(comparison: ConfigComparison, key: string): number {
  const groups = comparison.groups ?? [];
  const least = groups.some((group) => isNumber(group.n) && group.n > 1) ? 2 : 1;
  return groups.filter((group) => isNumber(group.n) && group.n >= least && isNumber(group[key])).length;
}

// A figure is marked best only where it sets a configuration apart: a value all the ranked ones share
// is not, even beside a configuration of one match that is not ranked.
export function isBest(comparison: ConfigComparison, key: string, group: ConfigGroup): boolean {
  const nums = comparison.best?.[key]?.nums ?? [];
  return nums.includes(group.num) && nums.length < rankedWith(comparison, key);
}

export function valueText(value: unknown): string {
  if (value === null || value === undefined) return "–";
  if (typeof value === "string") return value;
  if (typeof value === "boolean") return value ? t("Sí") : t("No");
  return JSON.stringify(value);
}

// The processor's layout as the analyzer wrote it, or what to do while it is not known.
export function processorLayout(cpu: string | null | undefined): string {
  if (cpu) return cpu;
  if (cpu === "") return t("Windows no dio los núcleos de tu procesador.");
  return t("Pulsa «Revisar mi PC» en Optimizar para conocer sus núcleos.");
}

// Why a game's render threads are not shown: its file was found without the setting, the game has
// yet to make its file, or its file is read only by the analysis of the PC.
export function missingSettingText(game: RwcManualGame, analyzed: boolean): { badge: string; detail: string } {
  if (game.found)
    return {
      badge: t("Sin el ajuste"),
      detail: t("El archivo de {0} no fija los hilos de render: el juego decide cuántos usa.", game.name),
    };
  return {
    badge: t("Sin archivo"),
    detail: analyzed
      ? t("Abre {0} una vez: el juego crea su archivo de configuración y aquí verás sus hilos.", game.name)
      : t("Su archivo se lee con el análisis de tu PC en Optimizar."),
  };
}

// The game's file as the facts name it: before the PC's analysis it has not been looked for.
export function rwcFileFact(rwc: Pick<RwcAnalysis, "file" | "has_file" | "cpu">): string {
  if (rwc.file) return rwc.file;
  return !rwc.has_file && rwc.cpu === null ? t("Aún sin leer") : t("No encontrado");
}

// The analyzer's answer in one sentence: the render threads the game's file sets, or why none is known.
export function rwcHeadline(rwc: RwcAnalysis): string {
  const game = rwc.game ?? t("el juego");
  // Without an analysis neither the processor nor the game's file has been read yet.
  if (!rwc.has_file && rwc.cpu === null)
    return t(
      "Pulsa «Revisar mi PC» en Optimizar: así VQ Control lee el archivo de {0} y los núcleos de tu procesador.",
      game,
    );
  // A file that was found but does not set the render threads is not one the game has yet to make.
  if (!rwc.has_file && rwc.file)
    return t("El archivo de {0} no fija los hilos de render: el juego decide cuántos usa.", game);
  if (!rwc.has_file)
    return t("Abre {0} una vez: el juego crea su archivo de configuración y aquí verás sus hilos de render.", game);
  const value = typeof rwc.file_value === "string" && rwc.file_value.trim() ? rwc.file_value.trim() : "–";
  return value === "1" ? t("{0} usa 1 hilo de render.", game) : t("{0} usa {1} hilos de render.", game, value);
}

// What the tracker is doing now: a match under way, a server counting towards one, or waiting. A
// server counts only while analysis is on: switched off, the program forgets it at its next tick.
// The state of the match under way as it stands some seconds after the view was built: the countdown
// to a match and the time played go on between the page's refreshes.
export function currentAfter(view: MatchesView, elapsedS: number): MatchesView["current"] {
  const current = view.current;
  if (!current || elapsedS <= 0) return current;
  const whole = Math.floor(elapsedS);
  if (current.state === "starting" && isNumber(current.in_s))
    return { ...current, in_s: Math.max(0, current.in_s - whole) };
  if (current.state === "match" && isNumber(current.since)) return { ...current, since: current.since + whole };
  return current;
}

// The seconds without traffic after which the counted server is taken as left by the game.
const serverLeftS = 5;

// `reported` is the state as the program sent it, before the page counted on from it.
export function currentText(view: MatchesView, reported: MatchesView["current"] = view.current): string {
  const current = view.current ?? {};
  if (current.state === "match") {
    const threads = renderThreads(current.rwc);
    const since = duration(current.since);
    if (threads === "1") return t("Partida en curso: {0} · 1 hilo de render en el archivo del juego", since);
    return threads
      ? t("Partida en curso: {0} · {1} hilos de render en el archivo del juego", since, threads)
      : t("Partida en curso: {0}", since);
  }
  // Reported at 0 with the server quiet for a while, the match opens with the next traffic to it: the
  // game has left it for now. Just at 0 the match opens on the program's next tick.
  if (
    current.state === "starting" &&
    view.enabled &&
    isNumber(reported?.in_s) &&
    reported.in_s <= 0 &&
    isNumber(reported.idle_s) &&
    reported.idle_s >= serverLeftS
  )
    return t("Servidor detectado: la partida empieza a contar en cuanto el juego vuelva a conectarse a él.");
  if (current.state === "starting" && view.enabled)
    return t("Servidor detectado: la partida empieza a contar en {0} s", num(current.in_s));
  return view.enabled ? t("Esperando una partida") : t("El modo análisis está apagado");
}

// The render threads the game's settings file set for the match under way, as the file writes them;
// empty when the file gives none.
export function renderThreads(rwc: unknown): string {
  if (isNumber(rwc)) return num(rwc);
  return typeof rwc === "string" ? rwc.trim() : "";
}

// Whether the overlay's readings hold its "Partida" line, which tells whether analysis mode is on:
// switching analysis on adds it, and the player may have taken it off since. It says nothing of the
// overlay being shown, nor of a match being under way.
export function overlayLineText(onOverlay: boolean): string {
  return onOverlay
    ? t("La línea «Partida» está entre los datos del overlay: dice si el modo análisis está activado.")
    : t("La línea «Partida» no está entre los datos del overlay: elígela en En vivo, en «Datos que muestra».");
}

// The matches not kept in this session, each told by what it lacked: too short, without enough FPS
// readings (every match, a long one too, while the frames cannot be read), or with too few samples.
// A count the reply does not explain is told without a reason.
// Without administrator rights no frame is read, and the lines say how to mend that.
export function discardedLines(view: Pick<MatchesView, "discarded" | "discarded_why">, admin?: boolean): string[] {
  const total = isNumber(view.discarded) && view.discarded > 0 ? view.discarded : 0;
  const why = view.discarded_why ?? {};
  const count = (value: unknown) => (isNumber(value) && value > 0 ? value : 0);
  const short = count(why.short);
  const frames = count(why.frames);
  const samples = count(why.samples);
  const untold = total - short - frames - samples;
  const lines: string[] = [];
  if (short > 0)
    lines.push(
      short === 1
        ? t("1 partida corta no se guardó en esta sesión.")
        : t("{0} partidas cortas no se guardaron en esta sesión.", num(short)),
    );
  if (frames > 0)
    lines.push(
      frames === 1
        ? t("1 partida no se guardó en esta sesión: no hubo lecturas de FPS suficientes.")
        : t("{0} partidas no se guardaron en esta sesión: no hubo lecturas de FPS suficientes.", num(frames)),
    );
  if (frames > 0 && admin === false)
    lines.push(
      t(
        "Sin permisos de administrador no se pueden leer los FPS. Cierra VQ Control con «Salir de VQ Control» y ábrelo de nuevo aceptando el aviso de Windows.",
      ),
    );
  if (samples > 0)
    lines.push(
      samples === 1
        ? t("1 partida no se guardó en esta sesión: se tomaron muy pocas muestras.")
        : t("{0} partidas no se guardaron en esta sesión: se tomaron muy pocas muestras.", num(samples)),
    );
  if (untold > 0)
    lines.push(
      untold === 1
        ? t("1 partida no se guardó en esta sesión.")
        : t("{0} partidas no se guardaron en esta sesión.", num(untold)),
    );
  return lines;
}

// Why a match is compared with none: it is the oldest kept of its game. Later ones were compared with
// it already when there are any.
export function noPartnerText(view: MatchesView, match: MatchRecord): string {
  const start = isNumber(match.start) ? match.start : 0;
  const later = (view.list ?? []).some(
    (other) => other.id !== match.id && other.game === match.game && isNumber(other.start) && other.start > start,
  );
  return later
    ? t("Es la partida más antigua que se guarda de este juego: no hay una anterior con qué compararla.")
    : t("Es la primera partida de este juego: la próxima se comparará con ella.");
}

// What the game's configuration says of the match before the picked one: its changes, or why there
// are none. The two were played alike only where the configuration of both is known: with one or both
// known in part, their compared settings are alike when both carry the same one; otherwise nothing tells.
export function configChangeNotes(view: MatchesView): { changes: ChangeEntry[]; notes: string[] } {
  const chg = view.chg;
  const changes = chg?.changes ?? [];
  if (!chg) return { changes, notes: [] };
  const known = isNumber(chg.known) ? chg.known : chg.full === true ? 2 : 1;
  if (known >= 2 || chg.full === true)
    return {
      changes,
      notes: changes.length ? [] : [t("Nada en la configuración del juego: las dos partidas se jugaron igual.")],
    };
  const partial =
    known === 1
      ? t("De una de las dos partidas solo se conoce parte de la configuración.")
      : t("De ninguna de las dos partidas se conoce toda la configuración, solo una parte.");
  if (changes.length) return { changes, notes: [partial] };
  // The listed match before is read first; one older than the list comes with its signature.
  const listed = view.list?.find((match) => match.id === chg.prev?.id);
  const beforeSig = listed ? listed.sig : chg.prev?.sig;
  const sig = view.sel?.sig;
  if (typeof sig === "string" && sig && beforeSig === sig)
    return { changes, notes: [t("Nada en la parte de la configuración que se conoce de las dos partidas."), partial] };
  return {
    changes,
    notes: [
      known === 0
        ? t("No se sabe qué cambió: de ninguna de las dos partidas se conoce toda la configuración del juego.")
        : t("No se sabe qué cambió: de una de las dos partidas no se conoce la configuración del juego."),
    ],
  };
}
