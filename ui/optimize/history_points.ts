// The change history as the program sends it (GET /api/history), read leniently: a point whose
// fields are missing or of another kind still shows, with what it has.
export interface HistoryReply {
  events: {
    id: number;
    time?: number | null;
    title?: string;
    source?: string;
    labels?: string[];
    n?: number;
    // The time it was reverted; an older file may hold true.
    reverted?: number | boolean | null;
    game?: boolean;
    // The undo of this point could not put every value back.
    revert_errors?: boolean;
  }[];
  active?: number;
  current?: number;
  game_running?: boolean;
  legacy?: boolean;
  // The backup still holds the game's settings files from before the first change.
  game_file_kept?: boolean;
  // The backup holds values besides the game's files, which an undo puts back with the game open.
  others_kept?: boolean;
  // An undo is running now (one this page started before it was left, or another window's).
  reverting?: boolean;
  // A fix or an undo is changing the backup now: what it holds is not known until it ends.
  changing?: boolean;
  // What the last undo of this run could not put back.
  undo_errors?: string[];
}

export interface HistoryPoint {
  id: number;
  time: number | null;
  title: string;
  source: string;
  labels: string[];
  n: number;
  reverted: number | null;
  game: boolean;
  partly: boolean;
}

export interface HistoryView {
  points: HistoryPoint[];
  active: number;
  current: number;
  gameRunning: boolean;
  legacy: boolean;
  gameFileKept: boolean;
  othersKept: boolean;
  reverting: boolean;
  changing: boolean;
  undoErrors: string[];
}

const number = (value: unknown): number | null => (typeof value === "number" && Number.isFinite(value) ? value : null);

function point(raw: unknown): HistoryPoint | null {
  if (!raw || typeof raw !== "object") return null;
  const p = raw as Record<string, unknown>;
  const id = number(p.id);
  if (id === null) return null;
  const labels = Array.isArray(p.labels) ? p.labels.filter((l): l is string => typeof l === "string") : [];
  return {
    id,
    time: number(p.time),
    title: typeof p.title === "string" ? p.title : "",
    source: typeof p.source === "string" ? p.source : "",
    labels,
    n: number(p.n) ?? labels.length,
    // The program marks a reverted point with its time; an older file may hold true.
    reverted: p.reverted === true ? 0 : number(p.reverted),
    game: p.game === true,
    partly: p.revert_errors === true,
  };
}

export function readHistory(raw: unknown): HistoryView | null {
  if (!raw || typeof raw !== "object") return null;
  const body = raw as Record<string, unknown>;
  if (!Array.isArray(body.events)) return null;
  return {
    points: body.events.map(point).filter((p): p is HistoryPoint => p !== null),
    active: number(body.active) ?? 0,
    current: number(body.current) ?? 0,
    gameRunning: body.game_running === true,
    legacy: body.legacy === true,
    gameFileKept: body.game_file_kept === true,
    othersKept: body.others_kept === true,
    reverting: body.reverting === true,
    changing: body.changing === true,
    undoErrors: Array.isArray(body.undo_errors)
      ? body.undo_errors.filter((e): e is string => typeof e === "string")
      : [],
  };
}

// Whether the open game holds points back: the undo stops at a point that changed the game's settings
// file while the game runs (the game would write the file again when it exits), and leaves it and
// every older point active.
export function heldByGame(view: HistoryView): boolean {
  return view.gameRunning && view.points.some((p) => p.reverted === null && p.game);
}

// Whether undoing everything leaves the game's settings file as it is: the game is open, and the
// values from before the first change that the backup holds include that file. Points that hold the
// game back stop the undo earlier, so this only matters when none does.
export function gameFileKept(view: HistoryView): boolean {
  return view.gameRunning && view.gameFileKept && !heldByGame(view);
}

// How many active points going back to `id` undoes: newest first, up to the first that changed the
// game's file while the game runs.
export function undoneBy(view: HistoryView, id: number): number {
  let count = 0;
  for (const p of view.points) {
    if (p.reverted !== null || p.id <= id) continue;
    if (view.gameRunning && p.game) break;
    count += 1;
  }
  return count;
}

// How many active points newer than `id` the open game keeps: the first that changed its file, and
// every older one down to `id`.
export function keptByGame(view: HistoryView, id: number): number {
  const newer = view.points.filter((p) => p.reverted === null && p.id > id).length;
  return newer - undoneBy(view, id);
}

// Whether "Deshacer todo" would do anything now: something is left to undo, the backup is not being
// changed, the open game does not hold back the newest point, and with no point active the values left
// are not only the open game's file.
export function canUndoAll(view: HistoryView): boolean {
  if (view.changing || (view.active === 0 && !view.legacy)) return false;
  if (view.active === 0 && gameFileKept(view) && !view.othersKept) return false;
  return !(heldByGame(view) && undoneBy(view, 0) === 0);
}

// A point the player can go back to: active, and not the current state itself.
export function hasBackButton(point: HistoryPoint, current: number): boolean {
  return point.reverted === null && point.id !== current;
}

// Whether any point offers "Volver a este punto", so that the panel explains it only then.
export function canGoBack(view: HistoryView): boolean {
  return view.points.some((p) => hasBackButton(p, view.current));
}
