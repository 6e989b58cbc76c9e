// The summary's data, kept between visits so that coming back to Inicio shows the last one at once,
// and the follow-up of an analysis: while one runs, its status is asked now and then, and the summary
// is read again when it ends.
import { signal } from "@preact/signals";
import type { ChecksReply } from "../optimize/checks_view";
import { get } from "../shared/api";
import { analysisBusy } from "./home_reading";
import type { HomeReply, PlaySession } from "./home_types";

export const home = signal<HomeReply | null>(null);
export const checks = signal<ChecksReply | null>(null);
export const sessions = signal<PlaySession[] | null>(null);
export const homeLost = signal(false);

const followMs = 1500;
let followTimer: ReturnType<typeof setTimeout> | undefined;
let watching = false;
let endedWithoutRows = false;

// The program serves sesiones.json as it finds it; an entry that is not a session is left out.
const isSession = (entry: unknown): entry is PlaySession =>
  typeof entry === "object" && entry !== null && !Array.isArray(entry);

export async function loadSessions(): Promise<void> {
  const reply = await get<PlaySession[]>("/api/sessions");
  if (reply.kind === "ok" && Array.isArray(reply.data)) sessions.value = reply.data.filter(isSession);
}

async function readStatus(refresh = false): Promise<ChecksReply | null> {
  const reply = await get<ChecksReply>(refresh ? "/api/checks?refresh=1" : "/api/checks");
  if (reply.kind !== "ok" || !reply.data || typeof reply.data !== "object") return null;
  checks.value = reply.data;
  return reply.data;
}

export async function loadHome(): Promise<void> {
  const reply = await get<HomeReply>("/api/home");
  if (reply.kind !== "ok" || !reply.data || typeof reply.data !== "object") {
    homeLost.value = home.value === null;
    return;
  }
  homeLost.value = false;
  // What only the player can change is shown as the analysis found it, so its rows are read with the
  // summary.
  const read = reply.data.pending !== true ? await readStatus() : null;
  home.value = reply.data;
  // Before the first analysis of this run the status says whether one was ever made, and asking for
  // it starts the pass that brings a saved one up to date.
  if (reply.data.pending !== true) endedWithoutRows = false;
  if (reply.data.pending === true || analysisBusy(checks.value)) {
    const status = read ?? (await readStatus());
    if (analysisBusy(status)) follow();
    else if (reply.data.pending === true && status && status.never !== true && !endedWithoutRows) {
      // The pass may have ended between the two answers: the summary is asked once more, and a pass
      // that left no rows is then shown as such.
      endedWithoutRows = true;
      void loadHome();
    }
  }
}

function follow(): void {
  clearTimeout(followTimer);
  if (!watching) return;
  followTimer = setTimeout(async () => {
    const status = await readStatus();
    if (analysisBusy(status)) follow();
    else await loadHome();
  }, followMs);
}

// The player asked for an analysis: the first one, or again after a change.
// The review shown so far stays on the page, the things to change by hand with their details, while the
// new pass runs: the status answers it with `bg` set.
export async function startAnalysis(): Promise<void> {
  endedWithoutRows = false;
  const previous = checks.value;
  const status = await readStatus(true);
  if (!analysisBusy(status)) {
    const kept = status?.checks?.length ? status : previous?.checks?.length ? previous : null;
    checks.value = kept ? { ...kept, bg: true, step: "" } : { pending: true, step: "" };
  }
  follow();
}

// A change was made (a fix, the re-apply): the program checks the PC again by itself; the summary
// follows that pass.
export function afterChange(): void {
  checks.value = { ...(checks.value ?? {}), bg: true };
  void loadHome();
  follow();
}

// The window is usually put away while the player plays: coming back to it reads the summary and the
// sessions again, so that the game's state and the session just played show at once.
function onShown(): void {
  if (document.hidden || !watching) return;
  void loadHome();
  void loadSessions();
}

export function watchHome(): () => void {
  watching = true;
  void loadHome();
  void loadSessions();
  document.addEventListener("visibilitychange", onShown);
  return () => {
    watching = false;
    clearTimeout(followTimer);
    document.removeEventListener("visibilitychange", onShown);
  };
}
