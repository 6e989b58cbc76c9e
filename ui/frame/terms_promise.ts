// What the terms dialog may promise of the action it confirms, as the program carries that action
// out: most changes are kept in the change history, with their way back, and are refused while the
// game runs; the disk clean-up deletes files for good and runs with the game open; the NVIDIA App's
// shortcuts are keys sent to it, which it alone keeps track of.
export type Keeping = "history" | "deleted" | "keys";

const cleanUpPath = "/api/slim/clean";
const shortcutFixes: ReadonlySet<string> = new Set(["nv_record_off", "nv_replay_off"]);

export function keepingOf(path: string, body: Record<string, unknown>): Keeping {
  if (path === cleanUpPath) return "deleted";
  if (path === "/api/fix" && typeof body.id === "string" && shortcutFixes.has(body.id)) return "keys";
  return "history";
}
