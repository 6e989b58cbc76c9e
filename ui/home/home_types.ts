// What GET /api/home and GET /api/sessions send, as the summary reads it. Every key may be missing.

import type { CheckActionData, CheckData } from "../optimize/checks_view";
import type { Scalar } from "../shared/format";
import type { LevelName } from "../shared/level";
import type { Num } from "../shared/snapshot";

export interface HomeScore {
  score?: number;
  ready?: number;
  total?: number;
  pending?: number;
  custom?: number;
  hw_notes?: number;
  req_missing?: boolean;
  label?: string;
  level?: LevelName;
}

export interface HomeAction {
  id?: string;
  name?: string;
  value?: Scalar;
  rec?: Scalar;
  detail?: string | null;
  status?: LevelName;
  impact?: string;
  impact_n?: number;
  action?: CheckActionData | null;
  auto?: boolean;
}

// One thing the program cannot change by itself, with its guide or the place to change it.
export interface ManualItem {
  id?: string;
  name?: string;
  action?: CheckActionData | null;
  status?: LevelName;
}

export interface HomeNotice {
  kind?: string;
  key?: string;
  title?: string;
  text?: string;
}

export interface FpsEstimate {
  low?: number;
  high?: number;
  mid?: number;
  limit?: string;
  render?: string;
}

export interface SessionSummary {
  level?: LevelName;
  text?: string;
  other?: string[];
}

export interface PlaySession {
  id?: string;
  start?: Num;
  minutes?: Num;
  avg_fps?: Num;
  low1?: Num;
  ping_avg?: Num;
  stutters?: Num;
  game?: string | null;
  summary?: SessionSummary;
}

export interface ConfigOption {
  id?: string;
  name?: string;
  file?: string | null;
  mtime?: string | null;
  note?: string;
}

export interface ConfigChoice {
  sel?: string;
  manual?: boolean;
  default?: string;
  options?: ConfigOption[];
  note?: string;
}

export interface HomeHardware {
  cpu?: string | null;
  gpu?: string | null;
  board?: string;
  // The analysis rows' values of the memory's size and speed.
  ram?: Scalar;
  ram_speed?: Scalar;
}

export interface HomeReply {
  pending?: boolean;
  saved?: HomeScore | null;
  score?: HomeScore;
  actions?: HomeAction[];
  changed?: { id?: string; name?: string; value?: Scalar }[];
  // The saved rows predate a new driver or game version, so `changed` waits for this run's analysis.
  changed_rechecking?: boolean;
  notices?: HomeNotice[];
  optimized_at?: string | null;
  expected?: FpsEstimate | null;
  last_session?: PlaySession | null;
  // Up to six failing checks to change by hand, in the analysis' order.
  manual?: ManualItem[];
  hw_suggestions?: CheckData[];
  hardware?: HomeHardware;
  game_running?: boolean;
  cfg_game?: ConfigChoice;
}

// The reply of a changing action of the summary: the re-apply after a patch, the launch.
export interface ActionReply {
  ok?: boolean;
  msg?: string;
  done?: string[];
  errors?: string[];
  reboot?: boolean;
}
