// What VQ Control and the maker's other open apps cost the PC: one sentence first, then each app with
// its parts (the engine, the window, PresentMon, the hardware monitor) as rows of a table.
import { isNumber, noValue, num } from "../shared/format";
import type { SuiteApp, SuiteFigures, SuiteFootprint, SuitePart } from "../shared/snapshot";
import { t } from "../shared/words";

export interface FootprintRow {
  name: string;
  note: string;
  cpu: string;
  gpu: string;
  ram: string;
  io: string;
}

export interface FootprintApp {
  row: FootprintRow;
  parts: FootprintRow[];
}

export interface FootprintView {
  summary: string;
  apps: FootprintApp[];
  closed: string[];
  age: string;
}

function sum(apps: SuiteApp[], value: (app: SuiteApp) => unknown): number {
  return apps.reduce((total, app) => {
    const each = value(app);
    return total + (isNumber(each) ? each : 0);
  }, 0);
}

function figures(item: SuiteFigures): Omit<FootprintRow, "name" | "note"> {
  return {
    cpu: isNumber(item.cpu) ? `${num(item.cpu, 1)} %` : noValue,
    gpu: isNumber(item.gpu) ? `${num(item.gpu, 1)} %` : noValue,
    ram: isNumber(item.ram_mb) ? `${num(item.ram_mb)} MB` : noValue,
    io: isNumber(item.io_mbs) ? `${num(item.io_mbs, 2)} MB/s` : noValue,
  };
}

function appNote(app: SuiteApp): string {
  const video = isNumber(app.vram_mb) && app.vram_mb > 0 ? t("{0} MB de memoria de vídeo", num(app.vram_mb)) : "";
  const disk = isNumber(app.disk_mb) ? t("ocupa {0} MB en disco", num(app.disk_mb)) : t("no se sabe cuánto ocupa");
  return [video, disk].filter(Boolean).join(" · ");
}

function partNote(part: SuitePart): string {
  if (!isNumber(part.n) || part.n <= 1) return "";
  return t("{0} procesos", num(part.n));
}

function summary(open: SuiteApp[]): string {
  if (open.length === 0) return t("No se encontraron los procesos de VQ Control en la lista de Windows.");
  const cpu = num(
    sum(open, (app) => app.cpu),
    1,
  );
  const gpu = num(
    sum(open, (app) => app.gpu),
    1,
  );
  const ram = num(sum(open, (app) => app.ram_mb));
  const names = open.map((app) => app.app ?? "");
  const last = names.pop() ?? "";
  if (names.length === 0) {
    return t("{0} usa {1} % del procesador, {2} % de la tarjeta gráfica y {3} MB de memoria.", last, cpu, gpu, ram);
  }
  const listed = t("{0} y {1}", names.join(", "), last);
  return t(
    "{0} usan juntas {1} % del procesador, {2} % de la tarjeta gráfica y {3} MB de memoria.",
    listed,
    cpu,
    gpu,
    ram,
  );
}

// How long ago the figures were taken, by the snapshot's own clock.
function age(measuredAt: unknown, now: unknown): string {
  if (!isNumber(measuredAt) || !isNumber(now)) return "";
  const seconds = Math.max(0, Math.round(now - measuredAt));
  return seconds < 1 ? t("medido ahora") : t("medido hace {0} s", num(seconds));
}

export function footprintView(suite: SuiteFootprint, now: unknown): FootprintView {
  const apps = suite.apps ?? [];
  const open = apps.filter((app) => app.running === true);
  return {
    summary: summary(open),
    apps: open.map((app) => ({
      row: { name: app.app ?? "", note: appNote(app), ...figures(app) },
      parts: (app.parts ?? []).map((part) => ({ name: part.name ?? "", note: partNote(part), ...figures(part) })),
    })),
    closed: apps.filter((app) => app.running !== true).map((app) => app.app ?? ""),
    age: age(suite.t, now),
  };
}
