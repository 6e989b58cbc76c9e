// The parts of the live snapshot (GET /api/metrics) that the pages read. Every key may be missing:
// the short form of an idle tick has no `fps`, and a reading the PC cannot give is null.
import type { LevelName } from "./level";

export type Num = number | null | undefined;

export interface LevelText {
  level?: LevelName;
  text?: string;
}

export interface FpsBlock {
  active?: boolean;
  presentmon?: boolean; // false: PresentMon is missing and no frames ever come
  now?: Num;
  avg10?: Num;
  ft_now?: Num;
  ft_med?: Num;
  ft_spark?: number[];
  low1?: Num;
  low01?: Num;
  stutters_min?: Num;
  capture?: string;
  // The mean busy and wait times of the frames the verdict read; null without enough of that kind.
  cpu_busy_ms?: Num;
  cpu_wait_ms?: Num;
  gpu_busy_ms?: Num;
  gpu_queue_ms?: Num;
  bottleneck?: {
    label?: string;
    level?: LevelName;
    hint?: string;
    who?: string;
    gpu_load?: Num;
    cpu_load?: Num;
    gpu_fps?: Num;
    cpu_fps?: Num;
  };
  present_mode?: { label?: string; level?: LevelName };
  pc_latency?: { value?: Num; src_label?: string } | null;
  // The input lag from the controller to the screen, in its three parts, each with what it assumed.
  input_lag?: {
    value?: Num;
    device?: Num;
    pc?: Num;
    display?: Num;
    device_txt?: string;
    display_txt?: string;
    device_measured?: boolean;
    est?: boolean;
  } | null;
  gen_share?: Num;
  real?: Num;
  session?: { frames?: Num; duration?: Num; stutters?: Num } | null;
}

export interface RecStatus {
  recording?: boolean;
  waiting?: Num;
  elapsed?: Num;
  duration?: Num;
  frames?: Num;
  name?: string;
  last?: { id?: string; name?: string; frames?: Num } | null;
  failed?: string; // why the last recording that ended by itself was not saved
  hotkey?: string;
  hotkey_ok?: boolean;
}

export interface SpikeTestStatus {
  running?: boolean;
  phase?: string;
  label?: string;
  step?: Num;
  steps?: Num;
  left?: Num;
  total_left?: Num;
  result?: { ok?: boolean; culprit?: string | null; title?: string; text?: string } | null;
}

export interface DiagnosisItem {
  level?: LevelName;
  app?: string;
  score?: Num;
  short?: string;
  text?: string;
  advice?: string;
}

export interface LiveEvent {
  t?: Num;
  kind?: string;
  level?: LevelName;
  text?: string;
  ago?: Num;
}

// What the live figures are of: the game, or the program in front when no game runs, the cards it
// runs on and is read from, the monitor that shows it and how its frames get there.
export interface MeasureBlock {
  process?: string;
  kind?: string | null;
  game_gpu?: string | null;
  stats_gpu?: string | null;
  monitor?: string | null;
  monitor_device?: string | null;
  monitor_primary?: boolean;
  monitor_adapter?: string | null;
  monitors?: Num;
  mode?: string | null;
  swapchains?: Num;
  // What makes the figures mean something else than they seem (another card draws the picture,
  // the desktop composes it), each at its own level.
  warns?: { level: LevelName; text: string }[];
}

// What this program and the maker's other apps use of the PC, each app by its parts. An app that is
// not open carries only its name and `running` false.
export interface SuiteFigures {
  cpu?: Num;
  gpu?: Num;
  ram_mb?: Num;
  io_mbs?: Num;
}

export interface SuitePart extends SuiteFigures {
  name?: string;
  n?: Num;
}

export interface SuiteApp extends SuiteFigures {
  app?: string;
  running?: boolean;
  vram_mb?: Num;
  disk_mb?: Num;
  parts?: SuitePart[];
}

export interface SuiteFootprint {
  apps?: SuiteApp[];
  // When it was measured; it is measured every few seconds while En vivo is shown.
  t?: Num;
}

export interface Snapshot {
  idle?: boolean;
  game?: {
    running?: boolean;
    name?: string;
    pid?: Num;
    title?: string | null;
    no_fps?: boolean;
    uptime?: Num;
  };
  admin?: boolean;
  // `temp_src`: where the temperature comes from, in the player's language ("ACPI (aproximado)", or
  // what to open when no sensor gives one); "LibreHardwareMonitor" for the hardware monitor.
  cpu?: {
    name?: string;
    util?: Num;
    temp?: Num;
    temp_src?: string;
    clock?: Num;
    power?: Num;
    per_core?: number[] | null;
  };
  gpu?: {
    available?: boolean;
    name?: string;
    util?: Num;
    temp?: Num;
    hotspot?: Num;
    clock?: Num;
    power?: Num;
    power_limit?: Num;
    vram_used?: Num;
    vram_total?: Num;
    throttle?: { level?: LevelName; label?: string }[];
  };
  ram?: { used?: Num; total?: Num; pct?: Num };
  sensor_hint?: string | null;
  fps?: FpsBlock;
  // What the tick read: a tick kept full only for the frames (the overlay, the hitch beep, the capture
  // kept between two polls of a slow section) read no sensor and no process.
  need?: { fps?: boolean; cpu?: boolean; temp?: boolean; gpu?: boolean; procs?: boolean; net?: boolean };
  top?: { name?: string; cpu?: Num; ram_mb?: Num; pid?: Num }[];
  gpu_top?: { name?: string; gpu?: Num; engine?: string; vram_mb?: Num; pid?: Num }[];
  streaming?: { apps?: { app?: string; exe?: string; cpu?: Num; gpu?: Num; encoding?: boolean }[] } | null;
  stutter_causes?: { n?: Num; list?: { key?: string; n?: Num; cause?: string; tip?: string }[] };
  alerts?: LevelText[];
  max_hz?: Num;
  time?: Num;
  measure?: MeasureBlock | null;
  suite?: SuiteFootprint | null;
  spiketest?: SpikeTestStatus;
  light?: { on?: boolean; active?: boolean };
  interf?: { summary?: LevelText; clean?: boolean; items?: DiagnosisItem[]; suite?: DiagnosisItem[] };
  rec?: RecStatus;
  play?: { notif?: { on?: boolean; state?: string }; apps?: { on?: boolean; n?: Num } };
  prefs?: { alert_beep?: boolean; light_play?: boolean; rec_duration?: Num; rec_delay?: Num };
  events?: LiveEvent[];
  overlay?: { on?: boolean; hotkey?: string; err?: string | null };
  ov?: { id?: string; label?: string; value?: string; unit?: string; level?: LevelName }[];
  // The program in front, measured while no game runs.
  app?: { running?: boolean; name?: string };
}
