// What the live snapshot says about the game's connection (`server`), the pings to the Internet and
// the router (`net`), and what GET /api/nettest answers. Every key may be missing or null.
import type { LevelName } from "../shared/level";
import type { Num } from "../shared/snapshot";

export interface GeoPlace {
  city?: string | null;
  region?: string | null;
  cc?: string | null;
  country?: string | null;
  org?: string | null;
  host?: string | null;
  lat?: Num;
  lon?: Num;
}

export interface ServerPing {
  unavailable?: boolean; // Windows gave no ICMP handle: the server is never pinged
  mode?: string | null;
  // `reached` true: the search for a router to ping met the server itself, which is then pinged.
  hop?: { ip?: string; n?: Num; reached?: boolean } | null;
  last?: Num;
  avg?: Num;
  min?: Num;
  jitter?: Num;
  loss?: Num;
  series?: (number | null)[];
}

export interface RouteHop {
  n?: Num;
  ip?: string | null;
  rtt?: Num;
  loss?: Num;
  private?: boolean;
  org?: string | null;
  city?: string | null;
  cc?: string | null;
  kind?: string;
  eff?: Num;
}

export interface RouteJump {
  n?: Num;
  ip?: string | null;
  ms?: Num;
  from?: Num;
  kind?: string | null;
  prev_kind?: string | null;
  org?: string | null;
  city?: string | null;
}

export interface RouteBlock {
  busy?: boolean;
  unavailable?: boolean; // Windows gave no ICMP handle: the route is never traced
  level?: LevelName | null;
  label?: string | null;
  excess?: Num;
  expected?: Num;
  base?: Num;
  where?: string | null;
  advice?: string | null;
  optimizer?: boolean | null;
  detour?: { city?: string | null; cc?: string | null; extra_km?: Num; n?: Num } | null;
  local_ms?: Num;
  lossy_from?: Num;
  time?: Num;
  hops?: RouteHop[];
  jumps?: RouteJump[];
  recent?: { dc?: string; n?: Num; bad?: Num; regular?: Num };
}

export interface GameServer {
  ip?: string;
  port?: Num;
  since?: Num;
  pps_in?: Num;
  pps_out?: Num;
  kbps?: Num;
  ping?: ServerPing;
  geo?: GeoPlace;
  me?: GeoPlace | null;
  distance_km?: Num;
  min_ping?: Num;
}

export interface ServerVisit {
  ip?: string;
  port?: Num;
  when?: string;
  minutes?: Num;
  city?: string | null;
  region?: string | null;
  country?: string | null;
  org?: string | null;
  ping?: Num;
  mode?: string | null;
}

// The game's own traffic, over all its UDP ports: the rates are the mean of the last three seconds
// (null before the first second), `down` and `up` one figure a second for the last minute in kbit/s,
// oldest first, and `total_mb` both directions since the game was opened. `up_src` names where the
// sent figures come from: "etw" when Windows' network trace counts them; `up_kbps` is null when
// they cannot be counted at all.
export interface NetTraffic {
  down_kbps?: Num;
  up_kbps?: Num;
  up_src?: string;
  pps_in?: Num;
  pps_out?: Num;
  down?: number[];
  up?: number[];
  total_mb?: Num;
}

export interface NetSnapshot {
  status?: string;
  error?: string | null;
  server?: GameServer | null;
  history?: ServerVisit[];
  traffic?: NetTraffic;
  dl?: { mbs?: Num; session_mb?: Num; peak_mbs?: Num; heavy?: boolean };
  route?: RouteBlock;
}

export interface PingStats {
  host?: string;
  last?: Num;
  avg?: Num;
  min?: Num;
  max?: Num;
  jitter?: Num;
  loss?: Num;
  unavailable?: boolean;
}

export interface PingMonitors {
  inet?: PingStats | null;
  gw?: PingStats | null;
}

export interface NettestResult {
  idle_ms?: Num;
  down_ms?: Num;
  up_ms?: Num;
  down_mbps?: Num;
  up_mbps?: Num;
  bloat_ms?: Num;
  grade?: string | null;
  tips?: string[];
  t?: string;
}

export interface NettestState {
  running?: boolean;
  phase?: string;
  progress?: Num;
  done?: boolean;
  error?: string;
  result?: NettestResult;
}
