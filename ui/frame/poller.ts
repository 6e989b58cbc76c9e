// The one poll of the live snapshot. The shown section sets its pace; a hidden window asks nothing
// and asks again at once when it is shown. The short snapshot of an idle tick carries no frames or
// sensors, nor does a tick that read only the frames carry sensors, so the last snapshot that read
// everything is kept beside it for the live page.
import { signal } from "@preact/signals";
import { get } from "../shared/api";
import { lang } from "../shared/lang";
import type { Snapshot } from "../shared/snapshot";
import { current, sectionOf } from "./sections";

export const snapshot = signal<Snapshot>({});
export const fullSnapshot = signal<Snapshot | null>(null);

let timer: ReturnType<typeof setTimeout> | undefined;
let running = false;

function readEverything(s: Snapshot): boolean {
  return !s.idle && s.fps !== undefined && s.need?.cpu !== false && s.need?.gpu !== false;
}

async function pollOnce(): Promise<void> {
  const section = sectionOf(current.value);
  const reply = await get<Snapshot>(`/api/metrics?tab=${section.tab}`);
  if (reply.kind !== "ok" || !reply.data || typeof reply.data !== "object") return;
  snapshot.value = reply.data;
  if (readEverything(reply.data)) fullSnapshot.value = reply.data;
}

function schedule(delay: number): void {
  clearTimeout(timer);
  timer = setTimeout(tick, delay);
}

async function tick(): Promise<void> {
  if (document.hidden || running) return;
  running = true;
  try {
    await pollOnce();
  } finally {
    running = false;
  }
  if (!document.hidden) schedule(sectionOf(current.value).pollMs);
}

// Asks again now, after an action whose effect the snapshot shows.
export function pollSoon(): void {
  schedule(300);
}

export function startPolling(): () => void {
  const onVisible = () => {
    if (document.hidden) clearTimeout(timer);
    else schedule(0);
  };
  document.addEventListener("visibilitychange", onVisible);
  const stopWatch = current.subscribe(() => schedule(0));
  // The snapshot's texts come in the language of the poll.
  const stopLang = lang.subscribe(() => schedule(0));
  return () => {
    clearTimeout(timer);
    stopWatch();
    stopLang();
    document.removeEventListener("visibilitychange", onVisible);
  };
}
