// How Inicio's summary reads the program's replies: which of its states to show, and the few figures
// it words itself. Only reads what GET /api/home, /api/checks and /api/sessions send.
import type { CheckData, ChecksReply } from "../optimize/checks_view";
import { dateTime, isNumber, noValue, num } from "../shared/format";
import type { Level } from "../shared/level";
import { t } from "../shared/words";
import type { ConfigChoice, FpsEstimate, HomeReply, PlaySession } from "./home_types";

export type HomeStage =
  // Nothing read yet.
  | { kind: "loading" }
  // The PC was never checked: the summary offers the first analysis.
  | { kind: "first" }
  // An analysis runs and there is nothing to show until it ends; `step` names its stage.
  | { kind: "checking"; step: string }
  // The summary of the live analysis, maybe with a newer pass under way in the background (at the stage
  // `step` names, when the status tells it). Before this run's first pass ends, the saved analysis'
  // summary, with that pass under way.
  | { kind: "ready"; refreshing: boolean; step: string }
  // The analysis ended and left nothing to judge; `error` says why when the program knows.
  | { kind: "empty"; error: string };

// The state of the summary from the home reply and, while that is pending, the analysis status.
export function homeStage(home: HomeReply | null, checks: ChecksReply | null): HomeStage {
  if (!home) return { kind: "loading" };
  const running = checks?.pending === true || checks?.bg === true || typeof checks?.slow === "string";
  const step = typeof checks?.slow === "string" ? checks.slow : typeof checks?.step === "string" ? checks.step : "";
  if (home.pending !== true) return { kind: "ready", refreshing: running, step: running ? step : "" };
  if (checks?.never === true) return { kind: "first" };
  if (!checks) return { kind: "loading" };
  if (!running) return { kind: "empty", error: typeof checks.error === "string" ? checks.error : "" };
  // The saved analysis came in full: it is shown as the result while this run's first pass goes on.
  if (home.score) return { kind: "ready", refreshing: true, step };
  return { kind: "checking", step };
}

// What only the player can change, each said once: the hardware suggestions, then the things to change
// by hand that neither they nor the first three actions already show. Such a thing is shown as the
// analysis found it (its value, advice and detail) when the analysis' rows are at hand; otherwise by
// its name and its way to change it.
export function byHandRows(reply: HomeReply, analysed: readonly CheckData[] = []): CheckData[] {
  const suggestions = reply.hw_suggestions ?? [];
  const shownIds = new Set([...suggestions, ...(reply.actions ?? [])].map((row) => row.id));
  const byHand = (reply.manual ?? [])
    .filter((item) => item.id === undefined || !shownIds.has(item.id))
    .map(
      (item): CheckData =>
        (item.id !== undefined && analysed.find((row) => row.id === item.id)) || {
          id: item.id,
          name: item.name,
          status: item.status,
          action: item.action,
        },
    );
  return [...suggestions, ...byHand];
}

// Whether the summary should ask the analysis status again soon.
export function analysisBusy(checks: ChecksReply | null): boolean {
  return checks?.pending === true || checks?.bg === true || typeof checks?.slow === "string";
}

// The priority class of an action as a level: a requirement of the game weighs as a problem, a high
// one as a warning.
export function impactLevel(impact: unknown): Level {
  if (!isNumber(impact)) return "off";
  if (impact >= 4) return "bad";
  if (impact === 3) return "warn";
  if (impact === 2) return "info";
  return "off";
}

export function expectedText(expected: FpsEstimate | null | undefined): string | null {
  if (!expected || !isNumber(expected.low) || !isNumber(expected.high)) return null;
  return `${num(expected.low)}–${num(expected.high)}`;
}

export function limitText(limit: unknown): string {
  if (limit === "CPU") return t("El procesador pone el techo");
  if (limit === "GPU") return t("La tarjeta gráfica pone el techo");
  return "";
}

// A session's start as the page shows dates: a Unix time, or the date text the file holds.
export function sessionDate(session: PlaySession): string {
  const start = session.start;
  if (isNumber(start) && start > 0) return dateTime(start);
  return typeof start === "string" && start ? start : noValue;
}

// "42 min · 141 FPS · 1 % bajos 96": what a session's figures say, the missing ones left out.
export function sessionFigures(session: PlaySession): string {
  const parts: string[] = [];
  if (isNumber(session.minutes)) parts.push(t("{0} min", num(session.minutes)));
  if (isNumber(session.avg_fps) && session.avg_fps > 0) parts.push(t("{0} FPS", num(session.avg_fps)));
  if (isNumber(session.low1) && session.low1 > 0) parts.push(t("1 % bajos {0}", num(session.low1)));
  if (isNumber(session.ping_avg)) parts.push(t("ping {0} ms", num(session.ping_avg)));
  return parts.join(" · ");
}

// The options of the game-file choice that have a file, the chosen one kept beside them; with no file
// at all there is nothing to choose.
export function configOptions(choice: ConfigChoice | undefined): { id: string; label: string }[] {
  const options = Array.isArray(choice?.options) ? choice.options : [];
  if (!options.some((option) => option.file)) return [];
  return options
    .filter((option) => typeof option.id === "string" && (option.file || option.id === choice?.sel))
    .map((option) => ({
      id: option.id as string,
      label: option.mtime ? t("{0} · guardado el {1}", option.name ?? "", option.mtime) : (option.name ?? ""),
    }));
}
