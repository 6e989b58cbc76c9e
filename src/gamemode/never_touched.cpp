/*
 * Works out which pids of a process list must be left alone, from names and from family ties. The
 * game's pids grow downwards to their children and upwards to their launchers, this program and
 * its suite grow downwards only, and a last pass over the list joins both families with the
 * protected names, the foreground app and the keep list. It works only on the list and facts
 * passed in, so the answer is as fresh as they are.
 */
#include "gamemode/never_touched.h"

#include <algorithm>
#include <array>
#include <unordered_map>

#include "base/unicode.h"

namespace vq::gamemode {
namespace {

// Whole executable names, lower case.
constexpr std::array kProtectedExes = {
    // Windows itself
    "system",
    "idle",
    "registry",
    "memory compression",
    "secure system",
    "csrss.exe",
    "smss.exe",
    "wininit.exe",
    "winlogon.exe",
    "services.exe",
    "lsass.exe",
    "lsaiso.exe",
    "svchost.exe",
    "dwm.exe",
    "explorer.exe",
    "fontdrvhost.exe",
    "sihost.exe",
    "taskhostw.exe",
    "runtimebroker.exe",
    "conhost.exe",
    "spoolsv.exe",
    "dllhost.exe",
    "wmiprvse.exe",
    "searchhost.exe",
    "startmenuexperiencehost.exe",
    "shellexperiencehost.exe",
    "applicationframehost.exe",
    "systemsettings.exe",
    "lockapp.exe",
    "userinit.exe",
    "wudfhost.exe",
    "dashost.exe",
    "smartscreen.exe",
    "securityhealthservice.exe",
    "securityhealthsystray.exe",
    "sgrmbroker.exe",
    "trustedinstaller.exe",
    "tiworker.exe",
    "taskmgr.exe",
    "consent.exe",
    "rundll32.exe",
    "wlanext.exe",
    "winedevice.exe",
    "plugplay.exe",
    "rpcss.exe",
    "start.exe",
    "tabtip.exe",
    "textinputhost.exe",
    "ctfmon.exe",
    // antivirus
    "msmpeng.exe",
    "mpdefendercoreservice.exe",
    "nissrv.exe",
    "mpcmdrun.exe",
    "mssense.exe",
    "avp.exe",
    "avpui.exe",
    "ekrn.exe",
    "egui.exe",
    "mcshield.exe",
    "mfemms.exe",
    "vsserv.exe",
    "bdagent.exe",
    "bdservicehost.exe",
    "mbamservice.exe",
    "mbamtray.exe",
    "ns.exe",
    "nortonsecurity.exe",
    "savservice.exe",
    "sophoshealth.exe",
    "wrsa.exe",
    // audio, graphics and input drivers
    "audiodg.exe",
    "rtkaudioservice64.exe",
    "rtkaudiouniversalservice.exe",
    "ravbg64.exe",
    "rtkngui64.exe",
    "nahimicsvc64.exe",
    "nahimicsvc32.exe",
    "dolbydax2api.exe",
    "maxxaudiometers64.exe",
    "nvdisplay.container.exe",
    "atiesrxx.exe",
    "atieclxx.exe",
    "amdfendrsr.exe",
    "igfxem.exe",
    "igfxcuiservice.exe",
    "intelcphdcpsvc.exe",
    "intelcphecisvc.exe",
    "wacomhost.exe",
    "wtabletservicepro.exe",
    "ds4windows.exe",
    "rewasd.exe",
    "rewasdservice.exe",
    "joytokey.exe",
    "x360ce.exe",
};

// Names that begin so, lower case: families with many executables.
constexpr std::array kProtectedPrefixes = {
    // anti-cheat
    "easyanticheat",
    "eaanticheat",
    "beservice",
    "battleye",
    "bedaisy",
    "vgc",
    "vgtray",
    "faceit",
    "esportal",
    "gameguard",
    "xigncode",
    "mhyprot",
    "punkbuster",
    "pnkbstr",
    "randgrid",
    "atvi-",
    "ace-",
    "anticheat",
    // antivirus families
    "avast",
    "avg",
    "norton",
    "bitdefender",
    "kaspersky",
    "mcafee",
    "malwarebytes",
    "sophos",
    "securityhealth",
    "msmpeng",
    // this program's tools
    "presentmon",
    "librehardwaremonitor",
    "vqcontrol",
    "vqtessane",
    "vqbrovik",
    "vqlumeta",
    "vqhallor",
    "vqcapture",
};

// The shell and the service host end the walk up from the game: they start everything.
constexpr std::array kAncestryStops = {"explorer.exe", "services.exe", "svchost.exe",
                                       "wininit.exe",  "winlogon.exe", "system"};

// Enough to reach a game from its launcher's updater through a bootstrapper.
constexpr int kFamilyRounds = 4;

// The comparison is exact, so the caller passes the name already in lower case.
bool is_ancestry_stop(std::string_view lower) {
  return std::find(kAncestryStops.begin(), kAncestryStops.end(), lower) != kAncestryStops.end();
}

// Adds, round by round, the children of the pids already in `family`.
void add_descendants(std::span<const core::ProcInfo> list, std::set<std::uint32_t>& family) {
  // The list may hold a child before its parent, so one pass is not enough. With pid 300 (child of
  // 200) listed before 200 (child of game 100), the first round adds 200 and the second adds 300.
  // Four rounds reach at least four generations down.
  for (int round = 0; round < kFamilyRounds; ++round) {
    bool grew = false;
    // Pid 0 is never added as a child, and a pid already in the family is passed over, so looped
    // parent links cannot keep the rounds going.
    for (const auto& process : list)
      if (process.pid != 0 && !family.contains(process.pid) && family.contains(process.parent_pid))
        grew |= family.insert(process.pid).second;
    // A round that adds nothing means the next would not either, so small families stop early.
    if (!grew) break;
  }
}

// Walks from each game towards the shell and adds the ancestors to `out`. `games` must be a
// different set from `out`, or the walk would also start from the launchers it has just added.
void add_launchers(std::span<const core::ProcInfo> list, const std::set<std::uint32_t>& games,
                   std::set<std::uint32_t>& out) {
  std::unordered_map<std::uint32_t, const core::ProcInfo*> by_pid;
  // The pointers refer to entries of `list`, so the map is valid only while the list is unchanged.
  for (const auto& process : list) by_pid[process.pid] = &process;
  for (const auto game : games) {
    const auto found = by_pid.find(game);
    // A game pid missing from the list has no known parent, so it adds no launchers.
    if (found == by_pid.end()) continue;
    std::uint32_t parent = found->second->parent_pid;
    // The step limit also ends a walk whose parent links form a loop, which reused pids can
    // produce.
    for (int step = 0; step < kFamilyRounds && parent != 0; ++step) {
      const auto up = by_pid.find(parent);
      // The walk stops before adding the shell or a service host, and at a parent that is no
      // longer running. For game ← launcher ← explorer.exe, only the launcher is added.
      if (up == by_pid.end() || is_ancestry_stop(base::ascii_lower(up->second->name))) break;
      out.insert(parent);
      parent = up->second->parent_pid;
    }
  }
}

}  // namespace

bool is_protected_name(std::string_view exe) {
  const std::string lower = base::ascii_lower(exe);
  if (lower.empty()) return true;  // a process we cannot name is not ours to judge
  // Whole names need an exact match, while the prefixes below cover families: "avgui.exe" is
  // protected through "avg", though it is in no exact list. A short prefix protects every name
  // that begins with it.
  if (std::find(kProtectedExes.begin(), kProtectedExes.end(), lower) != kProtectedExes.end()) return true;
  return std::any_of(kProtectedPrefixes.begin(), kProtectedPrefixes.end(),
                     [&](std::string_view prefix) { return lower.starts_with(prefix); });
}

std::set<std::uint32_t> never_touched(std::span<const core::ProcInfo> list, const ProtectionFacts& facts) {
  std::set<std::uint32_t> out;
  std::set<std::uint32_t> game_family = facts.game_pids;
  add_descendants(list, game_family);
  // Launchers join after the descent, so a launcher's other children are not protected as the
  // game's family. Swapping the two calls would pull them in.
  add_launchers(list, facts.game_pids, game_family);
  std::set<std::uint32_t> own_family{facts.own_pid};
  // Suite pids join before the descent, so the children of each suite app are covered as well; the
  // labels are not used.
  for (const auto& [pid, label] : facts.suite) own_family.insert(pid);
  add_descendants(list, own_family);
  for (const auto& process : list) {
    // Pids 0 and 4 are the idle and System processes on Windows, protected by number whatever name
    // the list gives them. The keep list is compared in lower case, so its entries must be stored
    // that way.
    const bool protect = process.pid == 0 || process.pid == 4 || is_protected_name(process.name) ||
                         game_family.contains(process.pid) || own_family.contains(process.pid) ||
                         (facts.foreground_pid != 0 && process.pid == facts.foreground_pid) ||
                         facts.keep.contains(base::ascii_lower(process.name));
    // Only pids present in `list` are returned, even if the facts name others that have since
    // ended.
    if (protect) out.insert(process.pid);
  }
  return out;
}

}  // namespace vq::gamemode
