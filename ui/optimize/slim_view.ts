// The Windows ligero status as the program sends it, and the small judgements the panel makes on it.
import type { Reply } from "../shared/api";
import type { Level } from "../shared/level";
import { t } from "../shared/words";

export interface SlimItem {
  id: string;
  kind: "svc" | "svc3" | "task" | "reg" | "run";
  group: string;
  sub: string | null;
  name: string;
  tech?: string;
  desc: string;
  level: "safe" | "moderate" | "review" | "vital" | "info";
  uses: string | null;
  state: "on" | "off";
  running?: boolean;
  rec: "off" | "optional" | "keep";
  scope?: string;
  changed: boolean;
  used: boolean;
}

export interface SlimGroup {
  id: string;
  name: string;
  desc: string;
}

export interface CleanTarget {
  id: string;
  name: string;
  desc: string;
  level: string;
  bytes: number;
}

export interface PausableService {
  tech: string;
  name: string;
  desc: string;
  on: boolean;
  exists: boolean;
  disabled: boolean;
  running: boolean;
}

export interface SlimStatus {
  pending?: boolean;
  error?: string;
  items?: SlimItem[];
  // False when Windows did not list its services and tasks: `items` then holds none of them.
  services_read?: boolean;
  clean?: CleanTarget[];
  pausable?: PausableService[];
  uses?: Record<string, boolean>;
  use_names?: Record<string, string>;
  groups?: SlimGroup[];
  subgroups?: Record<string, string>;
  not_cleaned?: string;
  game_running?: boolean;
  paused_now?: string[];
  pause_on?: boolean;
  close_on?: boolean;
  pause_mode?: "standard" | "aggressive";
  // A change ("apply") or a clean-up ("clean") the program is making now; null when none.
  working?: "apply" | "clean" | null;
  presets?: { recomendado: number; maximo: number; restaurar: number };
  ok?: boolean;
  msg?: string;
  errors?: string[];
}

// The badge of an item's level: how safe it is to switch off.
export function itemLevel(level: SlimItem["level"]): { level: Level; label: string } {
  switch (level) {
    case "safe":
      return { level: "good", label: "Seguro" };
    case "moderate":
      return { level: "warn", label: "Moderado" };
    case "vital":
      return { level: "bad", label: "Necesario" };
    case "review":
      return { level: "info", label: "Revisar" };
    default:
      return { level: "off", label: "Informativo" };
  }
}

function folded(text: string): string {
  return text
    .normalize("NFD")
    .replace(/[\u0300-\u036f]/g, "")
    .toLowerCase();
}

// Whether an item answers a search: every word of it in the name, technical name or description,
// accents and case aside.
export function matchesSearch(item: SlimItem, search: string): boolean {
  const words = folded(search).split(/\s+/).filter(Boolean);
  if (words.length === 0) return true;
  const haystack = folded(`${item.name} ${item.tech ?? ""} ${item.desc}`);
  return words.every((word) => haystack.includes(word));
}

// The items of each group, in the program's order, that answer the search; groups left empty go. What
// is off, and out of how many, is the whole section's, whatever the search shows of it.
export function itemsByGroup(
  status: SlimStatus,
  search: string,
): { group: SlimGroup; items: SlimItem[]; off: number; total: number }[] {
  const items = status.items ?? [];
  return (status.groups ?? [])
    .map((group) => {
      const mine = items.filter((item) => item.group === group.id);
      return {
        group,
        items: mine.filter((item) => matchesSearch(item, search)),
        off: mine.filter((item) => item.state === "off").length,
        total: mine.length,
      };
    })
    .filter((entry) => entry.items.length > 0);
}

export interface SlimSubsection {
  id: string | null;
  // The heading over the subsection's items; empty where the program names none.
  name: string;
  items: SlimItem[];
}

// A section's items under their subsections' headings, in the catalogue's order of the subsections;
// scheduled tasks, whose subsection the program leaves unnamed, come after the services. Items
// without a subsection (start-up entries, privacy settings, other programs' services) stay as one
// list without a heading.
export function bySubsection(status: SlimStatus, items: SlimItem[]): SlimSubsection[] {
  const names = status.subgroups ?? {};
  const order = [...Object.keys(names), "tasks"];
  const rank = (sub: string | null) => {
    const at = sub === null ? -1 : order.indexOf(sub);
    return at === -1 ? order.length : at;
  };
  const subs: (string | null)[] = [];
  for (const item of items) if (!subs.includes(item.sub)) subs.push(item.sub);
  return subs
    .sort((a, b) => rank(a) - rank(b))
    .map((sub) => ({
      id: sub,
      name: sub === null ? "" : sub === "tasks" ? t("Tareas programadas") : (names[sub] ?? ""),
      items: items.filter((item) => item.sub === sub),
    }));
}

// Megabytes of a byte count, whole above ten, one decimal below.
export function megabytes(bytes: number): number {
  const mb = bytes / 1048576;
  return mb >= 10 ? Math.round(mb) : Math.round(mb * 10) / 10;
}

// What an item's switch may do: a vital item is never switched off, an informative one never changed.
export function canSwitch(item: SlimItem): boolean {
  if (item.level === "info") return false;
  if (item.level === "vital" && item.state === "on") return false;
  return true;
}

// The panel's first line: what is left to switch off safely. Without the services and tasks nothing can
// be said about them, and that is said instead.
export function slimHeadline(status: SlimStatus): string {
  if (status.services_read === false)
    return t(
      "No se pudieron leer los servicios ni las tareas programadas de Windows, así que no se sabe cuáles siguen encendidos.",
    );
  const safe = status.presets?.recomendado ?? 0;
  if (safe === 1) return t("Se puede apagar 1 cosa de Windows sin perder nada que uses.");
  if (safe > 0) return t("Se pueden apagar {0} cosas de Windows sin perder nada que uses.", safe);
  return t("Lo seguro ya está apagado: Windows no hace trabajo que no necesitas.");
}

// What the player is told after a change of Windows ligero: the program's summary, then the first
// changes it could not make. A reply that failed is never told in green, also when it lists no change
// (an error inside the program).
export function applyNotes(reply: Reply<SlimStatus>): { text: string; level: Level }[] {
  if (reply.kind !== "ok" && reply.kind !== "failed") return [];
  const errors = reply.data.errors ?? [];
  const failed = reply.kind === "failed";
  const summary = reply.data.msg || (failed ? t("VQ Control no pudo hacerlo.") : "");
  const level: Level = errors.length > 0 ? "warn" : failed ? "bad" : "good";
  return [{ text: summary, level }, ...errors.slice(0, 3).map((error) => ({ text: error, level: "bad" as Level }))];
}
