// The reply of each route the page reads, as the page declares it: the one place that ties a route and
// its method to a type. The end-to-end tests hold every reply the page receives against this table
// (tests/e2e/contract), so a key renamed or reshaped on either side fails until the other follows.
// A key "METHOD /path?name" is the reply when the query carries `name`, which changes its shape.
// A key "METHOD /path action=NAME" is the reply when the body's `action` is NAME, which changes it too.
import type { Capture, CaptureSummary } from "../analyzer/capture";
import type { MatchesView, PendingMap } from "../analyzer/match_types";
import type { VersionReply } from "../frame/QuitButton";
import type { ManualReply } from "../help/manual_view";
import type { PdfReply } from "../help/PdfActions";
import type { StartupState } from "../help/ProgramPanel";
import type { UpdateStatus } from "../help/update_view";
import type { ActionReply, ConfigChoice, HomeReply, PlaySession } from "../home/home_types";
import type { Devices } from "../home/MachineMonitors";
import type { HardwareChange, MachineProfile, PadData, PadStatus } from "../home/machine_types";
import type { WithNetwork } from "../live/LiveNetwork";
import type { NettestState } from "../live/net_types";
import type { OverlayConfig, OverlayView } from "../live/OverlaySettings";
import type { RecordReply } from "../live/RecordPanel";
import type { StreamAdvice } from "../live/StreamingAdvice";
import type { CheckReply } from "../optimize/CheckActions";
import type { ChecksReply } from "../optimize/checks_view";
import type { DlssMeasurement } from "../optimize/dlss_measure";
import type { AppsView } from "../optimize/GameModeApps";
import type { BoostStatus } from "../optimize/GameModeBoost";
import type { GameModeReply, OpenProcess, SessionView } from "../optimize/GameModePanel";
import type { RevertReply } from "../optimize/HistoryPanel";
import type { HistoryReply } from "../optimize/history_points";
import type { GpuPower, HardwareAdvice } from "../optimize/MachineAdvice";
import type { ApplyResult, Plan, PlanStatus, RenderThreads } from "../optimize/plan_view";
import type { RestorePointView } from "../optimize/SlimRestorePoint";
import type { ShaderCacheView } from "../optimize/SlimShaderCache";
import type { SlimStatus } from "../optimize/slim_view";
import type { BiosGuide } from "./BiosGuideDialog";

// What a plain action answers: whether it was done, and what to tell the player.
export interface Done {
  ok?: boolean;
  msg?: string;
}

// The rows the stream source (ui/overlay.html, a page without types of its own) shows as text.
export interface ObsRows {
  rows?: { label?: string; value?: string; unit?: string; level?: string }[];
}

export interface Replies {
  "GET /api/metrics": WithNetwork;
  "GET /api/version": VersionReply;
  "GET /api/autostart": StartupState;
  "GET /api/captures": CaptureSummary[];
  "GET /api/capture": Capture;
  "GET /api/guide": BiosGuide;
  "GET /api/asesor": HardwareAdvice;
  "GET /api/matches": MatchesView;
  "GET /api/nettest": NettestState;
  "GET /api/sysinfo": MachineProfile;
  "GET /api/sysinfo?status": { busy?: boolean; changes?: HardwareChange[] };
  "GET /api/devices": Devices;
  "GET /api/pad": PadStatus;
  "GET /api/overlay": OverlayView;
  "GET /api/gpuoc": GpuPower;
  "GET /api/dlss/analizar": DlssMeasurement;
  "GET /api/history": HistoryReply;
  "GET /api/gsession": SessionView;
  "GET /api/gsession/procs": { procs?: OpenProcess[] };
  "GET /api/slim": SlimStatus;
  "GET /api/restorepoint": RestorePointView;
  "GET /api/shadercache": ShaderCacheView;
  "GET /api/playapps": AppsView;
  "GET /api/liveboost": BoostStatus;
  "GET /api/update": UpdateStatus;
  "GET /api/checks": ChecksReply;
  "GET /api/home": HomeReply;
  "GET /api/sessions": PlaySession[];
  "GET /api/manual": ManualReply;
  "GET /api/optimize/preview": Plan;
  "GET /api/optimize/status": PlanStatus;
  "GET /api/obs": ObsRows;

  "POST /api/quit": Done;
  "POST /api/autostart": StartupState;
  "POST /api/matches": Done & { state?: MatchesView };
  "POST /api/matches action=pending": PendingMap;
  "POST /api/capture/rename": Done;
  "POST /api/capture/delete": Done;
  "POST /api/capture/delete_all": Done;
  "POST /api/sysinfo/bench": Done;
  "POST /api/cfg_game": ActionReply & { cfg_game?: ConfigChoice };
  "POST /api/launch": ActionReply;
  "POST /api/panel": Done;
  "POST /api/pad/test": Done & { last?: PadData | null; tested?: string[] };
  "POST /api/pad/select": Done;
  "POST /api/sessions/delete": Done;
  "POST /api/home/dismiss": Done;
  "POST /api/optimize/reapply_changed": ActionReply;
  "POST /api/report/pdf": PdfReply;
  "POST /api/manual/pdf": PdfReply;
  "POST /api/update": UpdateStatus;
  "POST /api/open": CheckReply;
  "POST /api/pm/free": { msg?: string; done?: string[]; failed?: string[] };
  "POST /api/spiketest": Done;
  // `running` marks a refusal because a test already runs, which the panel then follows.
  "POST /api/nettest/start": Done & { running?: boolean };
  "POST /api/route/refresh": Done;
  "POST /api/record/start": RecordReply;
  "POST /api/record/stop": RecordReply;
  "POST /api/hotkey": RecordReply;
  "POST /api/prefs": { msg?: string };
  "POST /api/stream/suggest": StreamAdvice;
  "POST /api/overlay": Done & { cfg?: OverlayConfig };
  "POST /api/overlay/window": Done;
  "POST /api/gsession": GameModeReply & SessionView;
  "POST /api/play/notif": GameModeReply;
  "POST /api/slim/apply": SlimStatus;
  "POST /api/slim/clean": SlimStatus;
  "POST /api/slim/pause": Done;
  "POST /api/slim/uses": SlimStatus;
  "POST /api/fix": CheckReply;
  "POST /api/checks/ignore": CheckReply;
  "POST /api/rwc_pick": RenderThreads | (Done & { ok: false });
  "POST /api/rwc_apply": RenderThreads | (Done & { ok: false });
  "POST /api/playapps": AppsView;
  "POST /api/revert": RevertReply;
  "POST /api/history/revert": RevertReply;
  "POST /api/dlss/analizar": Done;
  "POST /api/gpuoc": Done;
  "POST /api/liveboost": BoostStatus;
  "POST /api/liveboost/purge": BoostStatus;
  "POST /api/restorepoint": { msg?: string };
  "POST /api/shadercache": Done;
  "POST /api/optimize/apply": ApplyResult;
}
