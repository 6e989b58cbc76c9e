// The analysis as the checks panel shows it: rows grouped by category, worst first, and the counts
// that head the panel. Only reads what GET /api/checks sends.

import { noValue, type Scalar } from "../shared/format";
import type { LevelName } from "../shared/level";
import { t } from "../shared/words";

// The hardware balance table of the analysis: for each quality, the FPS to expect at each resolution.
interface Cell {
  mode?: string;
  fps?: number;
  lim?: string;
  ok?: boolean;
  near?: boolean;
}
interface TableRow {
  label?: string;
  res?: string;
  mine?: boolean;
  cells?: Cell[];
}
export interface Quality {
  name?: string;
  rows?: TableRow[];
}
interface Part {
  name?: string;
  tier?: string | null;
  score?: number | null;
}
interface Balance {
  cpu?: Part;
  gpu?: Part;
  display?: string | null;
  overall?: { label?: string; level?: LevelName };
  // Each tip as [level, text].
  tips?: [LevelName, string][];
  note?: string;
  resolutions?: {
    goal?: number;
    qualities?: Quality[];
    // Advice on the table, each [level, text]: the recommended resolution, how the monitor is
    // filled, the processor's ceiling and what the memory costs.
    tips?: [LevelName, string][];
    note?: string;
    error?: string;
  };
}

// What the analysis says about the balance of the processor and the card, and the game's upscaler.
export interface CheckInfo {
  balance?: Balance | null;
  render?: { upscaler?: string | null; mode?: string | null; scale?: number } | null;
}

export interface CheckItem {
  id?: string;
  label?: string;
  confirm?: string;
  sel?: boolean;
}

export interface CheckActionData {
  type?: string;
  label?: string;
  confirm?: string;
  reboot?: boolean;
  text?: string;
  target?: string;
  topic?: string;
  items?: CheckItem[];
}

export interface CheckData {
  id?: string;
  cat?: string;
  name?: string;
  status?: LevelName;
  value?: Scalar;
  rec?: Scalar;
  detail?: string;
  action?: CheckActionData | null;
  status_orig?: string;
  ignored?: boolean;
  pros?: string[];
  cons?: string[];
  // Who the row's finding is owed to, shown under it.
  credit?: string;
}

export interface ChangeData {
  what?: string;
  old?: string;
  new?: string;
  status?: LevelName;
}

export interface ChecksReply {
  never?: boolean;
  pending?: boolean;
  bg?: boolean;
  step?: string;
  slow?: string;
  cached?: boolean;
  error?: string;
  checks?: CheckData[];
  categories?: string[];
  changes?: ChangeData[];
  info?: CheckInfo;
  time?: number;
  opt_game?: { id?: string; name?: string; bf6?: boolean };
}

const hasRows = (reply: ChecksReply | null): reply is ChecksReply =>
  reply !== null && reply.never !== true && reply.pending !== true && Array.isArray(reply.checks);

// What the page shows after an answer. A review on the page stays there while a new pass is brought
// up: the answer to the request says only that the pass started, or why it could not start, and a
// pass that never ran has nothing to replace the review with.
export function nextChecksReply(before: ChecksReply | null, answer: ChecksReply): ChecksReply {
  if (!hasRows(before)) return answer;
  if (answer.pending === true) return { ...before, bg: true, changes: [] };
  if (!Array.isArray(answer.checks) && typeof answer.error === "string") return before;
  return answer;
}

// Why a pass asked for could not start, told beside the review it leaves in place.
export const refusedPass = (answer: ChecksReply): string | null =>
  !Array.isArray(answer.checks) && answer.pending !== true && typeof answer.error === "string" ? answer.error : null;

export interface CategoryGroup {
  name: string;
  rows: CheckData[];
}

const severity: Record<string, number> = { red: 0, yellow: 1, manual: 2, gray: 3, ignored: 4, green: 5 };

function rank(row: CheckData): number {
  return severity[row.status ?? ""] ?? 6;
}

// The categories in the analysis' order, then any a row names that the list lacks; empty ones left out.
export function groupByCategory(reply: ChecksReply): CategoryGroup[] {
  const rows = Array.isArray(reply.checks) ? reply.checks : [];
  const names = [...(Array.isArray(reply.categories) ? reply.categories : [])];
  for (const row of rows) {
    const cat = row.cat ?? "";
    if (!names.includes(cat)) names.push(cat);
  }
  return names
    .map((name) => ({
      name,
      rows: rows
        .filter((row) => (row.cat ?? "") === name)
        .map((row, index) => ({ row, index }))
        .sort((a, b) => rank(a.row) - rank(b.row) || a.index - b.index)
        .map(({ row }) => row),
    }))
    .filter((group) => group.rows.length > 0);
}

export interface Counts {
  red: number;
  yellow: number;
  green: number;
  other: number;
  ignored: number;
}

export function countRows(rows: readonly CheckData[]): Counts {
  const counts: Counts = { red: 0, yellow: 0, green: 0, other: 0, ignored: 0 };
  for (const row of rows) {
    if (row.status === "red" || row.status === "yellow" || row.status === "green") counts[row.status]++;
    else if (row.status === "ignored") counts.ignored++;
    else counts.other++;
  }
  return counts;
}

// What a category's header says of its rows: how many are to improve; else how many the analysis
// could not judge (their badge reads "Sin dato"); else how many the player checks by hand (guidance the
// analysis does not judge). All is well only when every row was judged good.
export function categoryTally(rows: readonly CheckData[]): string {
  const counts = countRows(rows);
  const toImprove = counts.red + counts.yellow;
  if (toImprove > 0) return t("{0} por mejorar", toImprove);
  const unjudged = rows.filter((row) => row.status === "gray").length;
  if (unjudged === 1) return t("1 sin dato");
  if (unjudged > 1) return t("{0} sin datos", unjudged);
  const byHand = rows.length - counts.green;
  if (byHand > 0) return t("{0} por revisar a mano", byHand);
  return t("Todo bien");
}

// A row's value or recommendation as text: the program's own words, numbers as written.
export function shown(value: unknown): string {
  if (value === null || value === undefined || value === "") return noValue;
  if (typeof value === "boolean") return value ? t("Sí") : t("No");
  if (typeof value === "number") return Number.isFinite(value) ? String(value) : noValue;
  if (typeof value === "string") return value;
  if (Array.isArray(value)) return value.map(shown).join(", ");
  return noValue;
}

// Whether the row shows an ignore button: a row that is not fine can be set aside.
export function canIgnore(row: CheckData): boolean {
  return row.status === "red" || row.status === "yellow" || row.status === "manual" || row.status === "gray";
}
