// The optimisation plan as the program sends it, and what the page asks it to apply.
import type { Reply } from "../shared/api";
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
  return rwc.value === 1
    ? t("El juego usa 1 hilo; la optimización escribirá {0}.", rwc.target)
    : t("El juego usa {0} hilos; la optimización escribirá {1}.", rwc.value ?? "–", rwc.target);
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
