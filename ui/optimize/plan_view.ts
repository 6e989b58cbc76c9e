// The optimisation plan as the program sends it, and what the page asks it to apply.
import { get, type Reply } from "../shared/api";
import type { Scalar } from "../shared/format";
import type { Level } from "../shared/level";
import { t } from "../shared/words";
import type { CheckData } from "./checks_view";

export interface PlanStep {
  kind: "fix";
  id: string;
  name: string | null;
  from: Scalar;
  to: Scalar;
  detail: string | null;
  status: string | null;
  reboot: boolean;
  cat: string | null;
}

export interface GameChange {
  uid: string;
  label: string;
  from: Scalar;
  to: Scalar;
  files?: string[];
  detail?: string | null;
}

export interface WindowsStep {
  id: string;
  name: string | null;
  group_name: string;
  desc: string | null;
}

export interface DriverReset {
  name: string;
  why: string;
}

export interface RenderThreads {
  has: boolean;
  game?: string | null;
  file?: string | null;
  value?: number | null;
  rec?: number | null;
  rec_txt?: string | null;
  detail?: string | null;
  status?: string | null;
  min?: number;
  max?: number;
  why_short?: string | null;
  choice?: number | null;
  target?: number | null;
  change?: boolean;
  game_running?: boolean;
  ok?: boolean;
  msg?: string;
}

export interface Plan {
  framegen: { name: string; where: "game" | "driver" }[];
  keep_fg: boolean;
  profile_info: { name: string; desc: string } | null;
  steps: PlanStep[];
  game_changes: GameChange[];
  game_file: string | null;
  game_blocked: boolean;
  nv: DriverReset | null;
  manual: string[];
  nothing: boolean;
  windows: WindowsStep[];
  // Windows ligero could not be read: its steps are unknown, not none.
  windows_unread?: boolean;
  ready_counts: { game: number; drv: number; win: number; net: number };
  rwc: RenderThreads;
  hw_suggestions: CheckData[];
  game_running: boolean;
}

export interface ApplyResult {
  ok: boolean;
  done: string[];
  errors: string[];
  reboot: boolean;
  manual: (string | null)[];
  manual_how: string[];
  msg: string;
  skipped_game: string | null;
}

// What was left by hand: the plan's guides by name, then each fix that answered it needs the player,
// with its explanation. The reply's `manual` ends with those fixes' names, one per `manual_how` line,
// so they are not told twice.
export function byHandLines(result: ApplyResult): string[] {
  const explained = Math.min(result.manual_how.length, result.manual.length);
  const guides = result.manual.slice(0, result.manual.length - explained);
  return [...guides.filter((name): name is string => typeof name === "string" && name !== ""), ...result.manual_how];
}

// What an optimisation's reply shows: the result card with what was done and what failed, and its
// message. A failure from inside the program carries no lists, only its message, and gets no card.
export function applyOutcome(
  reply: Reply<ApplyResult>,
): { result: ApplyResult | null; text: string; level: Level } | null {
  if (reply.kind !== "ok" && reply.kind !== "failed") return null;
  const failed = reply.kind === "failed" || reply.data.ok !== true;
  const text = reply.data.msg || (failed ? t("VQ Control no pudo hacerlo.") : "");
  const lists = [reply.data.done, reply.data.errors, reply.data.manual, reply.data.manual_how];
  if (!lists.every(Array.isArray)) return { result: null, text, level: failed ? "bad" : "good" };
  return { result: reply.data, text, level: failed ? "warn" : "good" };
}

// The render threads card's sentence: what the game's file sets and what the optimisation writes.
export function renderThreadsLine(rwc: RenderThreads): string {
  if (rwc.target === null || rwc.target === undefined)
    return t("VQ Control no tiene un valor que recomendar para este archivo.");
  if (!rwc.change)
    return rwc.target === 1
      ? t("El juego ya usa 1 hilo, el valor elegido.")
      : t("El juego ya usa {0} hilos, el valor elegido.", rwc.target);
  if (typeof rwc.value !== "number")
    return t("El archivo del juego no tiene un número de hilos válido; la optimización escribirá {0}.", rwc.target);
  return rwc.value === 1
    ? t("El juego usa 1 hilo; la optimización escribirá {0}.", rwc.target)
    : t("El juego usa {0} hilos; la optimización escribirá {1}.", rwc.value, rwc.target);
}

// The plan's driver reset is ticked by the id of the driver's frame-limit check.
export const driverResetId = "nv_frl";

// The player unticks items; everything else stays chosen.
export interface Unticked {
  steps: ReadonlySet<string>;
  game: ReadonlySet<string>;
  windows: ReadonlySet<string>;
}

// The apply request. All three lists go every time: a list left out would choose every item of its kind.
export function applyBody(plan: Plan, unticked: Unticked, keepFg: boolean) {
  const stepIds = plan.steps.map((step) => step.id).filter((id) => !unticked.steps.has(id));
  if (plan.nv && !unticked.steps.has(driverResetId)) stepIds.push(driverResetId);
  return {
    keep_fg: keepFg,
    step_ids: stepIds,
    game_uids: plan.game_changes.map((change) => change.uid).filter((uid) => !unticked.game.has(uid)),
    slim_ids: plan.windows.map((step) => step.id).filter((id) => !unticked.windows.has(id)),
  };
}

// Whether the plan would change nothing it knows of while Windows could not be read: it cannot call
// the PC optimised, only its game and driver.
export function onlyWindowsUnknown(plan: Pick<Plan, "steps" | "game_changes" | "nv" | "windows" | "windows_unread">) {
  return (
    plan.windows_unread === true &&
    plan.steps.length === 0 &&
    plan.game_changes.length === 0 &&
    plan.nv === null &&
    plan.windows.length === 0
  );
}

export function chosenCount(body: ReturnType<typeof applyBody>): number {
  return body.step_ids.length + body.game_uids.length + body.slim_ids.length;
}

// A value as the plan shows it: texts as they are, numbers written out, a list by its items, nothing
// (or what cannot be told in words) as a dash.
export function shownValue(value: unknown): string {
  if (typeof value === "string") return value === "" ? "–" : value;
  if (typeof value === "number" || typeof value === "boolean") return String(value);
  if (Array.isArray(value)) return value.map(shownValue).join(", ");
  return "–";
}

// The game's settings files as the program names them, joined with " y ", in the page's language.
export function gameFiles(joined: string): string {
  return joined.split(" y ").join(t(" y "));
}

// The values a render-thread choice may take, lowest first; none when the file's range is empty.
export function renderThreadChoices(rwc: RenderThreads): number[] {
  const low = rwc.min ?? 0;
  const high = rwc.max ?? 0;
  const values: number[] = [];
  for (let value = Math.max(low, 1); value <= high && values.length < 64; value++) values.push(value);
  return values;
}

// The re-apply after a game patch answers in the form of the other changing actions.
export interface ReapplyResult {
  ok?: boolean;
  msg?: string;
  done?: string[];
  errors?: string[];
  reboot?: boolean;
}

// One kind of change of the plan as the program keeps it: whether one runs now, how many were
// started, and how the last one ended. `since` is the program run's own mark, copied from the status.
export interface PlanRun<T> {
  running: boolean;
  run: number;
  result: T | null;
  since?: number;
}

export interface PlanStatus {
  apply: PlanRun<ApplyResult>;
  reapply: PlanRun<ReapplyResult>;
  since?: number;
}

export type PlanChangeKind = "apply" | "reapply";

// The last run of each kind whose result the player saw, kept with the program run it belongs to: a
// change that ended while the player was elsewhere is shown on return, and one already seen is not
// brought back on every visit, nor when the window is opened again. The program counts its runs from 0
// each time it starts.
interface ShownRuns {
  since: number | null;
  apply: number;
  reapply: number;
}

const shownKey = "vq-shown-runs";

function savedShownRuns(): ShownRuns {
  try {
    const saved = JSON.parse(localStorage.getItem(shownKey) ?? "null") as Partial<ShownRuns> | null;
    if (saved && typeof saved.apply === "number" && typeof saved.reapply === "number")
      return {
        since: typeof saved.since === "number" ? saved.since : null,
        apply: saved.apply,
        reapply: saved.reapply,
      };
  } catch {
    // Without storage the page remembers for this visit only.
  }
  return { since: null, apply: 0, reapply: 0 };
}

let shownRuns = savedShownRuns();

function shownIn(since: number | undefined): ShownRuns {
  const mark = since ?? null;
  if (shownRuns.since !== mark) shownRuns = { since: mark, apply: 0, reapply: 0 };
  return shownRuns;
}

export function unseenResult<K extends PlanChangeKind>(kind: K, run: PlanStatus[K]): PlanStatus[K]["result"] {
  return !run.running && run.run > shownIn(run.since)[kind] ? run.result : null;
}

export function markShown(kind: PlanChangeKind, run: PlanRun<unknown>): void {
  if (run.running) return;
  const shown = shownIn(run.since);
  shown[kind] = Math.max(shown[kind], run.run);
  try {
    localStorage.setItem(shownKey, JSON.stringify(shown));
  } catch {
    // Kept for this visit only.
  }
}

const runPollMs = 1000;

// The program's record of one kind of change; nothing when it could not be read.
export async function planRun<K extends PlanChangeKind>(kind: K): Promise<PlanStatus[K] | null> {
  const reply = await get<PlanStatus>("/api/optimize/status");
  if (reply.kind !== "ok" || !reply.data || typeof reply.data !== "object") return null;
  // Each kind by its name, so the check of what the page reads sees both.
  const run = (kind === "apply" ? reply.data.apply : reply.data.reapply) as PlanStatus[K] | undefined;
  if (!run || typeof run !== "object" || typeof run.running !== "boolean") return null;
  return typeof reply.data.since === "number" ? { ...run, since: reply.data.since } : run;
}

// Waits while a change of that kind runs, telling `onRunning` once it is seen running; its record
// once over, or nothing when the page went away or the program stopped answering.
export async function planRunOver<K extends PlanChangeKind>(
  kind: K,
  alive: () => boolean,
  onRunning: () => void,
): Promise<PlanStatus[K] | null> {
  let told = false;
  while (alive()) {
    const run = await planRun(kind);
    if (!run?.running) return alive() ? run : null;
    if (!told) onRunning();
    told = true;
    await new Promise((resolve) => setTimeout(resolve, runPollMs));
  }
  return null;
}

// A change of that kind as the page meets it: waited for while it runs (`onRunning` once it is seen
// running), then its result when the player has not seen it yet, marked seen. `waited` tells whether
// it was running; `run` is null when the page went away or the program stopped answering.
export async function settledRun<K extends PlanChangeKind>(
  kind: K,
  alive: () => boolean,
  onRunning: () => void,
): Promise<{ waited: boolean; run: PlanStatus[K] | null; ended: PlanStatus[K]["result"] }> {
  let waited = false;
  const run = await planRunOver(kind, alive, () => {
    waited = true;
    onRunning();
  });
  if (!run || !alive()) return { waited, run: null, ended: null };
  const ended = unseenResult(kind, run);
  markShown(kind, run);
  return { waited, run, ended };
}
