// What GET /api/matches answers (and POST /api/matches under `state`): the stored matches, the picked
// one, its comparison, what changed since the match before it, and the comparison of configurations.
import type { Scalar } from "../shared/format";
import type { LevelName } from "../shared/level";
import type { Num } from "../shared/snapshot";

export interface MatchRecord {
  id?: number;
  start?: Num;
  when?: string;
  dur_s?: Num;
  game?: string | null;
  gid?: GameId | null;
  city?: string | null;
  // A map id of the program's table, a size alone ("chico" or "grande"), or null.
  map?: string | null;
  // True once the player said they do not know the map; null until then.
  map_skip?: boolean | null;
  fps_avg?: Num;
  low1?: Num;
  low01?: Num;
  stab?: Num;
  stut_min?: Num;
  hitch?: Num;
  hitch_min?: Num;
  cpu_avg?: Num;
  gpu_avg?: Num;
  ping?: Num;
  jitter?: Num;
  loss?: Num;
  framegen?: boolean;
  // The signature of the compared part of the game's configuration; null when none was read.
  sig?: string | null;
  cfg_num?: Num;
}

export interface LineItem {
  lvl?: LevelName;
  text?: string;
}

export type ChangeEntry = [string, Scalar, Scalar];

// The codes of the two served games that keep matches.
export type GameId = "bo7" | "mw4";
export type MapSize = "chico" | "grande";

export interface MatchVerdict {
  lines?: LineItem[];
  verdict?: "mejor" | "peor" | "parecida";
  // "clara", "probable", or the words "dentro del ruido", a text the English reply translates.
  conf?: string;
  map_note?: string | null;
  prev?: { id?: number | null; when?: string | null };
  picked?: boolean;
}

export interface ConfigGroup {
  num: number;
  n?: Num;
  n_all?: Num;
  ids?: (number | null)[];
  first?: string | null;
  last?: string | null;
  rwc?: number | null;
  framegen?: boolean;
  changes?: ChangeEntry[];
  maps?: Record<string, number>;
  score?: Num;
  // The configuration's figures by metric (fps_avg, low1 and the like).
  [metric: string]: Scalar | undefined | (number | null)[] | ChangeEntry[] | Record<string, number>;
}

export interface CompareMetric {
  k: string;
  name: string;
  d: number;
  dec: number;
  u: string;
}

export interface ConfigComparison {
  groups?: ConfigGroup[];
  best?: Record<string, { value?: Num; nums?: number[] }>;
  win?: Num;
  lines?: LineItem[];
  legacy?: Num;
  mapf?: string;
  maps?: { id: string; name?: string | null }[];
  metrics?: CompareMetric[];
}

export interface MapRow {
  id: string;
  name?: string;
  size?: MapSize;
}

// One game of the render-thread analyzer's manual block: the RendererWorkerCount value in its
// settings file, how the program judges it, its recommendation and the range the file allows.
export interface RwcManualGame {
  id: string;
  name: string;
  // The settings file is known and holds the setting.
  has: boolean;
  // The settings file is known, whether or not it holds the setting.
  found: boolean;
  file: string | null;
  value: string | null;
  // The level of the value in the file: "green", "yellow", "red" or "gray".
  status: LevelName | null;
  rec: string | null;
  rec_n: number | null;
  detail: string | null;
  min: number;
  max: number;
}

// The RendererWorkerCount analyzer: the processor's layout in words, the game looked at and why,
// the value in that game's file, and whether the card held back its recent matches.
export interface RwcAnalysis {
  active?: boolean;
  // The processor's layout; empty when its cores are not known, null before any analysis.
  cpu: string | null;
  gid: string | null;
  game: string | null;
  // Why this game: the one being analysed, the one open, the last match's, the one chosen in Optimizar.
  game_how: string;
  file: string | null;
  file_value: string | null;
  has_file: boolean;
  game_open: boolean;
  playing: string | null;
  playing_other: boolean;
  gpu_bound: boolean;
  manual: { games: RwcManualGame[]; sel: string | null; game_open: boolean; playing: string | null };
}

// POST /api/matches {action: "pending"}: the newest match when it ended within two hours and its map
// is not known yet, with the maps of its game.
export interface PendingMap {
  ok: boolean;
  match: MatchRecord | null;
  maps: MapRow[];
}

export interface MatchesView {
  enabled?: boolean;
  // The match under way with the render threads of its settings file, a server counting towards
  // one, or neither.
  // `idle_s`: seconds since the game last sent traffic to the counted server.
  current?: {
    state?: "waiting" | "starting" | "match";
    since?: Num;
    in_s?: Num;
    idle_s?: Num;
    rwc?: string | number | null;
  };
  discarded?: Num;
  // The matches not kept, each counted under the first condition it missed: too short, too few
  // frames read, too few samples.
  discarded_why?: { short?: Num; frames?: Num; samples?: Num };
  maps?: { bo7?: MapRow[]; mw4?: MapRow[] };
  map_names?: Record<string, string>;
  list?: MatchRecord[];
  // How many matches are kept in all; `list` holds the newest of them only.
  stored?: Num;
  sel?: MatchRecord | null;
  cmp?: MatchVerdict | null;
  chg?: {
    // `sig` is the compared signature of the match before, which may be older than the listed ones.
    prev?: { id?: number | null; when?: string | null; sig?: string | null };
    changes?: ChangeEntry[];
    full?: boolean;
    // How many of the two matches have their whole configuration known: 0, 1 or 2.
    known?: Num;
    from_num?: Num;
    to_num?: Num;
  } | null;
  cfgs?: ConfigComparison | null;
  cmap?: string;
  rwc?: RwcAnalysis;
  // The overlay's items hold its "match" line (whether analysis mode is on).
  overlay_item?: boolean;
}
