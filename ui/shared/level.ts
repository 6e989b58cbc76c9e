// The levels the program's replies carry, and how the page names each one. A level is always shown
// with its word and its mark, never by colour alone.
import { t } from "./words";

export type Level = "good" | "warn" | "bad" | "info" | "off";

// The level names the program's replies use, each read as one of the page's levels. A reply's level
// is typed with these, so one the page would not know fails the check of the replies.
export type LevelName =
  | "green"
  | "ok"
  | "good"
  | "bien"
  | "yellow"
  | "warn"
  | "warning"
  | "medium"
  | "red"
  | "bad"
  | "error"
  | "crit"
  | "critical"
  | "high"
  | "info"
  | "blue"
  | "manual"
  | "gray"
  | "grey"
  | "ignored"
  | "off";

const aliases: Record<LevelName, Level> = {
  green: "good",
  ok: "good",
  good: "good",
  bien: "good",
  yellow: "warn",
  warn: "warn",
  warning: "warn",
  medium: "warn",
  red: "bad",
  bad: "bad",
  error: "bad",
  crit: "bad",
  critical: "bad",
  high: "bad",
  info: "info",
  blue: "info",
  manual: "info",
  gray: "off",
  grey: "off",
  ignored: "off",
  off: "off",
};

export function levelOf(value: unknown): Level {
  return (typeof value === "string" && (aliases as Record<string, Level | undefined>)[value.toLowerCase()]) || "info";
}

// A traffic light of the back end ("green", "yellow" or "red") as its level; any other value gives
// `otherwise`.
export function lightLevel(light: unknown, otherwise: Level = "off"): Level {
  if (light === "green") return "good";
  if (light === "yellow") return "warn";
  if (light === "red") return "bad";
  return otherwise;
}

export function levelWord(level: Level): string {
  switch (level) {
    case "good":
      return t("Bien");
    case "warn":
      return t("Atención");
    case "bad":
      return t("Problema");
    case "info":
      return t("Info");
    default:
      return t("Sin dato");
  }
}

// The mark drawn beside the word: a tick, an exclamation, a cross, an "i", a dash.
export const levelMark: Record<Level, string> = {
  good: "✓",
  warn: "!",
  bad: "✕",
  info: "i",
  off: "–",
};
