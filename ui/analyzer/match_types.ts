// What GET /api/matches answers (and POST /api/matches under `state`): the stored matches, the picked
// one, its comparison, what changed since the match before it, and the comparison of configurations.
import type { Num } from "../shared/snapshot";

export interface MatchRecord {
  id?: number;
  start?: Num;
  when?: string;
  dur_s?: Num;
  game?: string | null;
  gid?: string | null;
  city?: unknown;
  map?: string | null;
  map_skip?: boolean;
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
  cfg_num?: Num;
}

export interface LineItem {
  lvl?: string;
  text?: string;
}

export type ChangeEntry = [string, unknown, unknown];

export interface MatchVerdict {
  lines?: LineItem[];
  verdict?: string;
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
  rwc?: unknown;
  framegen?: boolean;
  changes?: ChangeEntry[];
  maps?: Record<string, number>;
  score?: Num;
  [metric: string]: unknown;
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
  size?: string;
}

export interface MatchesView {
  enabled?: boolean;
  current?: { state?: string; since?: Num; in_s?: Num };
  discarded?: Num;
  maps?: { bo7?: MapRow[]; mw4?: MapRow[] };
  map_names?: Record<string, string>;
  list?: MatchRecord[];
  sel?: MatchRecord | null;
  cmp?: MatchVerdict | null;
  chg?: {
    prev?: { id?: number | null; when?: string | null };
    changes?: ChangeEntry[];
    full?: boolean;
    from_num?: Num;
    to_num?: Num;
  } | null;
  cfgs?: ConfigComparison | null;
  cmap?: string;
}
