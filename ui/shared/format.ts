// Numbers as the page shows them: whole where a decimal says nothing, with the unit, and a dash for
// a reading the program does not have.
import { lang } from "./lang";

export const noValue = "—";

// A value the program sends to be shown as it is: a setting's value, a figure, a switch, or nothing.
export type Scalar = string | number | boolean | null;

export function isNumber(value: unknown): value is number {
  return typeof value === "number" && Number.isFinite(value);
}

export function num(value: unknown, digits = 0): string {
  if (!isNumber(value)) return noValue;
  return value.toLocaleString(lang.value === "en" ? "en-US" : "es-ES", {
    minimumFractionDigits: digits,
    maximumFractionDigits: digits,
  });
}

export function withUnit(value: unknown, unit: string, digits = 0): string {
  return isNumber(value) ? `${num(value, digits)} ${unit}` : noValue;
}

// Seconds as "1:05" or "1:02:05".
export function duration(seconds: unknown): string {
  if (!isNumber(seconds) || seconds < 0) return noValue;
  const whole = Math.round(seconds);
  const h = Math.floor(whole / 3600);
  const m = Math.floor((whole % 3600) / 60);
  const s = whole % 60;
  const mm = h > 0 ? String(m).padStart(2, "0") : String(m);
  return `${h > 0 ? `${h}:` : ""}${mm}:${String(s).padStart(2, "0")}`;
}

export function dateTime(unixSeconds: unknown): string {
  if (!isNumber(unixSeconds) || unixSeconds <= 0) return noValue;
  return new Date(unixSeconds * 1000).toLocaleString(lang.value === "en" ? "en-GB" : "es-ES", {
    day: "2-digit",
    month: "short",
    hour: "2-digit",
    minute: "2-digit",
  });
}

export function text(value: unknown): string {
  if (typeof value === "string") return value;
  if (isNumber(value)) return num(value, Number.isInteger(value) ? 0 : 1);
  return "";
}

// A time axis label in seconds from the start: "2,5 s" under a minute, "1:05" after.
export function axisTime(seconds: number): string {
  if (!isNumber(seconds)) return "";
  if (Math.abs(seconds) < 60) {
    const digits = Number.isInteger(seconds) ? 0 : Number.isInteger(Math.round(seconds * 1000) / 100) ? 1 : 2;
    return `${num(seconds, digits)} s`;
  }
  return duration(seconds);
}
