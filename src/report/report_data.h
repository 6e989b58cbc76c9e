// Gathering the technical report's record from the rest of the program, one reading after another.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include "base/json.h"

namespace vq::report {

// Where each part of the record comes from. The start-up fills these from the code that owns each
// part; one left empty gives {} (a flag false), as a store that is not made yet does.
struct ReportSources {
  bool has_backend = false;
  std::function<bool()> is_game_running;
  std::function<bool()> is_admin;
  std::function<base::Json()> startup_status;
  std::function<std::optional<std::uint64_t>()> efficiency_core_mask;

  // The analysis: its status without refresh, starting a run (true: this caller runs it now),
  // running it to the end here, and whether the worker runs one.
  std::function<base::Json()> analysis_status;
  std::function<bool()> try_begin_analysis;
  std::function<void()> run_analysis;
  std::function<bool()> analysis_running;

  std::function<base::Json()> sysinfo;
  std::function<base::Json(bool game_running)> slim_status;
  std::function<base::Json()> home;
  std::function<base::Json()> rwc_status;
  std::function<base::Json(bool game_running)> playapps;
  std::function<base::Json()> gsession;
  std::function<base::Json()> pad_status;
  std::function<base::Json()> gpuoc_state;
  std::function<base::Json()> shader_cache;
  std::function<base::Json()> restore_point;
  std::function<base::Json()> hardware_advice;
  std::function<base::Json()> history;
  std::function<base::Json()> matches;
  std::function<base::Json()> sessions;
  std::function<base::Json()> nettest;
  std::function<base::Json()> liveboost;
  std::function<bool()> notif_quiet;
  std::function<base::Json()> live_snapshot;

  std::function<double()> now_unix_secs;
  std::function<void(std::chrono::milliseconds)> sleep;

  // False: the record holds what is known now; no analysis is run or waited for and a part still
  // pending stays pending.
  bool wait_for_parts = true;
};

// How long the gathering waits for parts still being read.
inline constexpr std::chrono::milliseconds kAnalysisPoll{200};
inline constexpr std::chrono::milliseconds kPendingPoll{250};
inline constexpr int kSysinfoRetries = 40;
inline constexpr int kSlimRetries = 30;
// The first read of the newest restore point may take PowerShell's whole minute.
inline constexpr int kRestorePointRetries = 250;

// "0x" and the mask in upper-case hexadecimal digits.
std::string ecore_mask_text(std::uint64_t mask);

// The record with its 27 keys in their fixed order; {} without a backend. Makes sure an analysis
// exists first, and waits a bounded time while the machine profile or the Windows tweaks are pending.
base::Json gather_report_data(const ReportSources& sources);

}  // namespace vq::report
