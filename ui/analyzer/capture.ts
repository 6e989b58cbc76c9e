// A saved capture as GET /api/capture answers it, and the list entry of GET /api/captures. Every key
// may be missing in a capture of an earlier version.
import type { LevelName } from "../shared/level";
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
  level?: LevelName;
  area?: string;
  title?: string;
  detail?: string;
  causes?: string[];
  fixes?: string[];
  sure?: boolean;
}

export interface Verdict {
  level?: LevelName;
  title?: string;
  text?: string;
  findings?: Finding[];
  good?: string[];
  hardware?: { level?: LevelName; title?: string; text?: string; upgrade?: string }[];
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
  stutter?: { level?: LevelName; events?: Num; per_min?: Num; explain?: string[]; list?: StutterMark[] };
  preset?: DeepScanPreset;
  has_io?: boolean;
}

// The DLSS preset of a capture: the DLSS status after the capture was measured, or why it could not be.
export type DeepScanPreset =
  | { ok: false; why: string }
  | {
      ok: true;
      // The recommended preset letter, null until a measurement allows one.
      rec: string | null;
      preds: { p: string; fps: Num; measured: boolean }[];
      // The capture held enough frames to be measured.
      measured: boolean;
      // The letter the capture was measured as, null when it was not attributed to one.
      preset: string | null;
      preds_txt: string;
    };

// One second of the capture's sensors: each reading by its name, at `t` seconds; besides the figures,
// the load of each core and the busiest background processes as [name, CPU %, MB].
export interface SensorSample {
  t?: Num;
  cores?: number[];
  bg_top?: [string, number, number][];
  [sensor: string]: Num | number[] | [string, number, number][];
}

// The facts of the PC and the game that the capture's context shows as a text or a figure.
export type ContextFact = "game" | "cpu" | "gpu" | "driver" | "os" | "max_hz" | "vram_total_gb" | "dlss_letter";

// The PC and game a capture was made on, as taken when the recording was asked for.
export type CaptureContext = { [fact in ContextFact]?: string | number | null } & {
  ram?: { gb: Num; type: string | null; speed: Num; modules: Num } | null;
  game_settings?: Record<string, string | number | boolean | null>;
};

export interface Capture {
  id?: string;
  name?: string;
  date?: string;
  duration?: Num;
  duration_set?: Num;
  stopped_manually?: boolean;
  stats?: Record<string, Num> | null;
  sensor_stats?: Record<string, { avg?: Num; max?: Num; min?: Num }>;
  events?: { t?: Num; level?: LevelName; text?: string }[];
  context?: CaptureContext;
  ft?: (number | null)[];
  sensors?: SensorSample[];
  verdict?: Verdict;
  // Null when the capture is too short to scan.
  deep?: DeepScan | null;
}
