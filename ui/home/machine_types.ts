// What GET /api/sysinfo answers: the machine profile with a rating for each part, the panel estimate of
// each monitor, the disk test under way and why the last one failed, why Windows could not be read; and
// the controller test's replies.

import type { Scalar } from "../shared/format";
import type { LevelName } from "../shared/level";
import type { Num } from "../shared/snapshot";

export interface PanelEstimate {
  type?: string;
  type_label?: string;
  src?: string;
  ms?: Num;
  txt?: string;
}

export interface DiskResult {
  seq_write?: Num;
  seq_read?: Num;
  iops?: Num;
  rand4k?: Num;
  date?: string;
}

export interface Volume {
  letter?: string;
  Size?: Num;
  Free?: Num;
  Label?: string | null;
  FS?: string | null;
}

export interface Disk {
  id?: string;
  name?: string;
  media?: string | null;
  bus?: string | null;
  size?: Num;
  health?: string | null;
  temp?: Num;
  wear?: Num;
  bench?: DiskResult | null;
  vols?: Volume[];
  score?: Num;
  note?: string;
}

export interface Monitor {
  name?: string | null;
  device?: string | null;
  primary?: boolean;
  res?: string | null;
  hz?: Num;
  max_hz?: Num;
  vrr?: boolean | null;
  vrr_range?: string | null;
  hdr?: boolean | null;
  score?: Num;
  note?: string;
  panel?: PanelEstimate;
}

export interface MemoryNote {
  label?: string;
  value?: Scalar;
  status?: LevelName;
  text?: string;
}

export interface MachineProfile {
  pending?: boolean;
  // Why Windows gave none of the machine's facts: nothing was read, so no part is rated.
  error?: string | null;
  // Why the last reading failed while an earlier one stays on view.
  read_error?: string | null;
  pc?: { name?: string | null; make?: string | null; model?: string | null };
  os?: { caption?: string | null; display?: string | null; build?: string | null };
  cpu?: {
    name?: string;
    cores?: Num;
    threads?: Num;
    base_mhz?: Num;
    l3_kb?: Num;
    socket?: string | null;
    score?: Num;
    tier?: string | null;
  };
  gpu?: {
    name?: string | null;
    driver?: string | null;
    driver_date?: string | null;
    vram_gb?: Num;
    pcie?: string | null;
    others?: string[];
    score?: Num;
    tier?: string | null;
  };
  ram?: {
    gb?: Num;
    type?: string;
    speed?: Num;
    modules?: Num;
    slots?: Num;
    score?: Num;
    label?: string | null;
    notes?: MemoryNote[] | null;
  };
  board?: {
    maker?: string | null;
    product?: string | null;
    bios?: string | null;
    bios_date?: string | null;
    firmware?: string | null;
    secure_boot?: boolean | null;
    tpm?: { spec?: string; on?: boolean } | null;
    rebar?: boolean | null;
    // The BIOS check of the last analysis: its level, the newest release the maker lists (its date
    // when known) and the maker's support page.
    check?: {
      status?: LevelName | null;
      latest?: { version: string; date: string | null } | null;
      url?: string | null;
    };
  };
  disks?: Disk[];
  monitors?: Monitor[] | null;
  net?: { name?: string; desc?: string; speed?: string; score?: Num; note?: string }[];
  panel_types?: Record<string, string>;
  bench_running?: string | null;
  bench_error?: string | null;
  bg?: boolean;
  // A reading of the machine asked for on request runs; this profile is the one held until it ends.
  refreshing?: boolean;
  // What changed since the last run, once this run's background reading has found it.
  changes?: HardwareChange[] | null;
}

export interface HardwareChange {
  what?: string;
  old?: string;
  new?: string;
}

export interface PadDevice {
  key?: string;
  name?: string | null;
  brand?: string | null;
  method?: string | null;
  conn?: string | null;
  connected?: boolean;
  declared_hz?: Num;
  measured_hz?: Num;
  hz?: Num;
  status?: LevelName;
  note?: string;
  wait_ms?: Num;
  date?: string;
}

export interface PadData {
  devices?: PadDevice[];
  date?: string;
  selected?: string | null;
}

export interface PadStatus {
  last?: PadData | null;
  running?: boolean;
  selected?: string | null;
  // The controller whose rate the input-lag figure uses; null while it assumes one.
  latency_key?: string | null;
  detected?: PadDevice[];
}
