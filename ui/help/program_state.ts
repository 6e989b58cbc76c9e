import { signal } from "@preact/signals";
import type { VersionReply } from "../frame/QuitButton";
import { get, post, stateIn } from "../shared/api";
import { toast } from "../shared/Toast";

export interface StartupState {
  enabled?: boolean | null;
  ok?: boolean;
  msg?: string;
}

// Kept beside the panel, so that a player who leaves Ayuda while the switch is being changed finds
// the change still told when coming back, and its outcome once it ends.
export const startup = signal<StartupState | null>(null);
export const readFailed = signal(false);
export const reading = signal(false);
// The state asked for while the switch is being changed; null when nothing runs.
export const switchingTo = signal<boolean | null>(null);
export const version = signal("");
// Whether the program shows its tray icon: without one, no text may send the player to its menu.
export const tray = signal(false);
// Moves with each read and with each switch's begin and end: only the newest read, begun after the
// last switch ended, shows what it found.
let turn = 0;

export async function readStartup(): Promise<void> {
  const mine = ++turn;
  // A failure stays told, its button held, until the new read has its answer.
  reading.value = true;
  const reply = await get<StartupState>("/api/autostart");
  if (mine !== turn || switchingTo.value !== null) return;
  reading.value = false;
  readFailed.value = reply.kind !== "ok";
  if (reply.kind === "ok") startup.value = reply.data;
}

export async function readVersion(): Promise<void> {
  const reply = await get<VersionReply>("/api/version");
  if (reply.kind !== "ok") return;
  version.value = reply.data.version ?? "";
  tray.value = reply.data.tray === true;
}

export async function changeStartup(on: boolean): Promise<void> {
  if (switchingTo.value !== null) return;
  switchingTo.value = on;
  turn += 1;
  const reply = await post<StartupState>("/api/autostart", { on });
  switchingTo.value = null;
  turn += 1;
  reading.value = false;
  if (reply.kind === "ok") toast(reply.data.msg ?? "", "good");
  // A switch that failed still says where the startup task stands.
  const next = stateIn(reply, "enabled");
  if (next) {
    startup.value = { enabled: next.enabled === true };
    readFailed.value = false;
  } else if (reply.kind === "lost") {
    // No answer: what the task is now is not known, so it is read again.
    void readStartup();
  }
}
