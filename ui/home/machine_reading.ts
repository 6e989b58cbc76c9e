// How the machine's ratings read: the level of a score out of ten, the facts line of each part, the
// drives that can be tested, and the measured result of each controller.
import { isNumber, num } from "../shared/format";
import { type Level, lightLevel } from "../shared/level";
import { t } from "../shared/words";
import type { Disk, MachineProfile, PadData, PadDevice, PadStatus } from "./machine_types";

// A part that scores this much out of ten holds up a competitive game; below the second, it limits it.
const goodScore = 7;
const fairScore = 5;

export function scoreLevel(score: unknown): Level {
  if (!isNumber(score)) return "off";
  return score >= goodScore ? "good" : score >= fairScore ? "warn" : "bad";
}

// The processor and the graphics card are judged by their class, not by a figure out of ten: their
// scores run on scales of their own, and a mid-high card scores far below a mid-high processor. An
// English page gets the class already translated by the program.
const tierLevels: Record<string, Level> = {
  Entusiasta: "good",
  "Gama alta": "good",
  "Gama media-alta": "warn",
  "Gama media": "warn",
  "Gama de entrada": "bad",
  Enthusiast: "good",
  "High end": "good",
  "Upper mid-range": "warn",
  "Mid-range": "warn",
  "Entry level": "bad",
};

export function partLevel(score: unknown, tier?: string | null): Level {
  return (tier && tierLevels[tier]) || scoreLevel(score);
}

export function scoreText(score: unknown): string {
  return isNumber(score) ? t("{0} de 10", num(score, Number.isInteger(score) ? 0 : 1)) : t("Sin nota");
}

const gigabyte = 1e9;

export function diskSize(bytes: unknown): string {
  if (!isNumber(bytes) || bytes <= 0) return "";
  return bytes >= 1000 * gigabyte ? `${num(bytes / (1000 * gigabyte), 1)} TB` : `${num(bytes / gigabyte)} GB`;
}

export function joined(parts: readonly unknown[], separator = " · "): string {
  return parts
    .filter((part) => (typeof part === "string" && part.trim() !== "") || isNumber(part))
    .map((part) => (isNumber(part) ? num(part) : String(part)))
    .join(separator);
}

// The drive letters of a disk, each one the test can measure.
export function diskLetters(disk: Disk): string[] {
  return (disk.vols ?? [])
    .map((vol) => vol.letter)
    .filter((letter): letter is string => typeof letter === "string" && /^[A-Za-z]$/.test(letter));
}

export function biosCheckLevel(profile: MachineProfile): Level | undefined {
  const status = profile.board?.check?.status;
  return status ? lightLevel(status) : undefined;
}

type BiosCheck = NonNullable<NonNullable<MachineProfile["board"]>["check"]>;

// What the BIOS badge says: the newest release the maker lists when one is known; without it, only
// what the check could tell from the BIOS date (with no date it could not judge the BIOS at all).
export function biosBadgeLabel(check: BiosCheck): string {
  const latest = check.latest;
  if (latest?.version) {
    return latest.date
      ? t("BIOS más reciente: {0} ({1})", latest.version, latest.date)
      : t("BIOS más reciente: {0}", latest.version);
  }
  switch (check.status ? lightLevel(check.status) : undefined) {
    case "good":
      return t("BIOS reciente");
    case "warn":
      return t("Probablemente hay una BIOS más nueva");
    case "bad":
      return t("Actualiza la BIOS");
    default:
      return t("No se pudo leer la fecha de tu BIOS");
  }
}

export interface PadRow {
  device: PadDevice;
  measured?: PadDevice;
}

// Every controller the page knows of, detected now or measured before, each with its last measurement.
export function padRows(status: PadStatus): PadRow[] {
  const measured = (status.last as PadData | null | undefined)?.devices ?? [];
  const byKey = (key: unknown) => measured.find((device) => device.key === key);
  const rows: PadRow[] = (status.detected ?? []).map((device) => ({ device, measured: byKey(device.key) }));
  for (const device of measured) {
    if (!rows.some((row) => row.device.key === device.key))
      rows.push({ device: { ...device, connected: false }, measured: device });
  }
  return rows;
}

// Whether a controller test got a real rate from any controller it reached: one that only declares
// its rate was not measured.
export function anyMeasured(last: PadData | null | undefined, tested: readonly string[] | undefined): boolean {
  return (last?.devices ?? []).some((device) => tested?.includes(device.key ?? "") && Boolean(device.measured_hz));
}

// Where a monitor's panel type comes from, as its card says it.
export function panelSource(src: string | undefined): string {
  if (src === "manual") return t("elegido por ti");
  if (src === "supuesto") return t("supuesto: elige el tuyo si no lo es");
  if (src === "nombre") return t("estimado por el nombre");
  return t("estimado por el modelo");
}

interface PartScore {
  part: string;
  name: string;
  score: number;
  note: string;
  level?: Level;
}

// Memory that Windows reported as 0 GB was not read: a PC always has some, so it is no rating.
export function memoryRead(ram: MachineProfile["ram"]): boolean {
  return isNumber(ram?.gb) && ram.gb > 0;
}

function partScores(machine: MachineProfile): PartScore[] {
  const monitor = (machine.monitors ?? []).find((m) => m.primary) ?? machine.monitors?.[0];
  const adapter = machine.net?.[0];
  const parts: (PartScore | null)[] = [
    isNumber(machine.cpu?.score)
      ? {
          part: t("el procesador"),
          name: machine.cpu?.name ?? "",
          score: machine.cpu.score,
          note: machine.cpu?.tier ?? "",
          level: partLevel(machine.cpu.score, machine.cpu.tier),
        }
      : null,
    isNumber(machine.gpu?.score)
      ? {
          part: t("la tarjeta gráfica"),
          name: machine.gpu?.name ?? "",
          score: machine.gpu.score,
          note: machine.gpu?.tier ?? "",
          level: partLevel(machine.gpu.score, machine.gpu.tier),
        }
      : null,
    isNumber(machine.ram?.score) && memoryRead(machine.ram)
      ? {
          part: t("la memoria"),
          name: joined([machine.ram?.gb ? `${machine.ram.gb} GB` : "", machine.ram?.type]),
          score: machine.ram.score,
          note: machine.ram?.label ?? "",
        }
      : null,
    monitor && isNumber(monitor.score)
      ? { part: t("el monitor"), name: monitor.name ?? "", score: monitor.score, note: monitor.note ?? "" }
      : null,
    adapter && isNumber(adapter.score)
      ? {
          part: t("la conexión de red"),
          name: adapter.desc || adapter.name || "",
          score: adapter.score,
          note: adapter.note ?? "",
        }
      : null,
  ];
  return parts.filter((part): part is PartScore => part !== null);
}

const levelRank: Partial<Record<Level, number>> = { good: 1, warn: 2, bad: 3 };

// The answer first: which part holds the PC back, or that none does.
export function weakestPart(machine: MachineProfile): { level: Level; title: string; text: string } | null {
  const parts = partScores(machine);
  if (parts.length === 0) return null;
  const levelOfPart = (part: PartScore) => part.level ?? scoreLevel(part.score);
  const rank = (part: PartScore) => levelRank[levelOfPart(part)] ?? 0;
  // The worst level first; between parts of one level, the lower score.
  const weakest = parts.reduce((low, part) =>
    rank(part) > rank(low) || (rank(part) === rank(low) && part.score < low.score) ? part : low,
  );
  if (levelOfPart(weakest) === "good") {
    return {
      level: "good",
      title: t("Tu PC está bien equipada para jugar"),
      text: t("Ninguna pieza frena al juego: la más baja, {0}, tiene {1}.", weakest.part, scoreText(weakest.score)),
    };
  }
  return {
    level: levelOfPart(weakest),
    title: t("Lo que más frena a tu PC: {0}", weakest.part),
    text: joined([weakest.name, scoreText(weakest.score), weakest.note], " · "),
  };
}

// What the machine panel asks for next, and when: while the program reads the machine again in the
// background it asks whether that reading has ended (then the new profile); while a disk test runs, or
// a reading asked for on request, it asks for the profile, which tells when they end, and the
// background reading's end as well; a profile read once the background reading had ended asks at once
// for the changes it left, which a panel that was closed at that moment never got.
export interface FollowUp {
  delayMs: number;
  status: boolean;
  profile: boolean;
}

export const statusPollMs = 3000;
export const benchPollMs = 1500;
export const rereadPollMs = 2000;

export function followUp(current: MachineProfile, changesTaken: boolean): FollowUp | null {
  if (current.bench_running) return { delayMs: benchPollMs, status: current.bg === true, profile: true };
  if (current.refreshing) return { delayMs: rereadPollMs, status: current.bg === true, profile: true };
  if (current.bg) return { delayMs: statusPollMs, status: true, profile: false };
  if (!changesTaken) return { delayMs: 0, status: true, profile: false };
  return null;
}
