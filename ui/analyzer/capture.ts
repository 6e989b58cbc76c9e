// A saved capture as GET /api/capture answers it, and the list entry of GET /api/captures. Every key
// may be missing in a capture of an earlier version.
import type { Num } from "../shared/snapshot";

export interface CaptureSummary {
  id: string;
  name?: string;
  date?: string;
  duration?: Num;
  fps_avg?: Num;
  fps_low1?: Num;
  fps_low01?: Num;
  frames?: Num;
  events?: Num;
}

export interface Finding {
  level?: string;
  area?: string;
  title?: string;
  detail?: string;
  causes?: string[];
  fixes?: string[];
  sure?: boolean;
}

export interface Verdict {
  level?: string;
  title?: string;
  text?: string;
  findings?: Finding[];
  good?: string[];
  hardware?: { level?: string; title?: string; text?: string; upgrade?: string }[];
  background?: { avg?: Num; max?: Num; top?: [string, number][]; ram_top?: [string, number][] } | null;
}

export interface StutterMark {
  t?: Num;
  ft?: Num;
  base?: Num;
  side?: string;
  why?: string[];
  live?: string | null;
}

export interface DeepScan {
  bound?: {
    ok?: boolean;
    title?: string;
    summary?: string;
    causes?: string[];
    gpu_pct?: Num;
    cpu_pct?: Num;
    wait_pct?: Num;
    why?: string;
  };
  stutter?: { level?: string; events?: Num; per_min?: Num; explain?: string[]; list?: StutterMark[] };
  preset?: { ok?: boolean; why?: string; letter?: string; text?: string; title?: string };
  has_io?: boolean;
}

export type SensorSample = Record<string, unknown> & { t?: Num };

export interface Capture {
  id?: string;
  name?: string;
  date?: string;
  duration?: Num;
  duration_set?: Num;
  stopped_manually?: boolean;
  stats?: Record<string, Num>;
  sensor_stats?: Record<string, { avg?: Num; max?: Num; min?: Num }>;
  events?: { t?: Num; level?: string; text?: string }[];
  context?: Record<string, unknown>;
  ft?: (number | null)[];
  sensors?: SensorSample[];
  verdict?: Verdict;
  deep?: DeepScan;
}
