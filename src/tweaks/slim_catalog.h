// The fixed content of Windows ligero: sections, the questions about the features the user uses, the
// Windows services, the services paused while playing, the judging of other services, the telemetry
// tasks, the privacy registry tweaks, where start-up entries live and how they are judged, and the
// disk clean-up targets. Every table keeps the order in which the page lists it.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "base/pattern.h"

namespace vq::tweaks {

struct SlimGroup {
  std::string_view id;
  std::string_view name;
  std::string_view desc;
};

struct LabelRow {
  std::string_view id;
  std::string_view label;
};

struct ServiceRow {
  std::string_view name;
  std::string_view group;
  std::string_view sub;
  std::string_view level;
  std::string_view uses;  // empty: no question keeps it on
  std::string_view desc;
};

struct PauseServiceRow {
  std::string_view name;
  std::string_view label;
  std::string_view desc;
};

struct TaskRow {
  std::string_view path;
  std::string_view desc;
};

struct RegSetting {
  std::string_view hive;  // "HKCU" or "HKLM"
  std::string_view path;
  std::string_view value;
  std::uint32_t target = 0;  // the DWORD that switches the item off
};

struct PrivacyTweak {
  std::string_view key;
  std::string_view level;
  std::string_view name;
  std::string_view desc;
  std::string_view uses;  // empty: none
  std::vector<RegSetting> settings;
};

struct StartupKey {
  std::string_view hive;
  std::string_view path;
  std::string_view approved_subkey;
  std::string_view scope;
};

struct StartupFolder {
  std::string_view folder;  // with environment references
  std::string_view hive;    // of its StartupApproved flags
  std::string_view approved_subkey;
  std::string_view scope;
};

struct StartupJudgement {
  std::string_view rec;
  std::string_view level;
  std::string_view desc;
};

struct CleanRow {
  std::string_view id;
  std::string_view name;
  std::string_view level;
  std::vector<std::string_view> patterns;
  std::string_view desc;
};

// Where the StartupApproved switches of the start-up entries live, below their hive.
inline constexpr std::string_view kStartupApprovedPath =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\StartupApproved";
inline constexpr std::string_view kServicesKey = "SYSTEM\\CurrentControlSet\\Services\\";

std::span<const SlimGroup> slim_groups();
std::span<const LabelRow> slim_subgroups();
std::span<const LabelRow> slim_use_questions();
std::span<const ServiceRow> windows_services();
std::span<const PauseServiceRow> pause_services();
std::vector<std::string_view> pause_service_names();
std::span<const TaskRow> telemetry_tasks();
const std::vector<PrivacyTweak>& privacy_tweaks();
const PrivacyTweak* find_privacy_tweak(std::string_view key);
std::span<const StartupKey> startup_keys();
std::span<const StartupFolder> startup_folders();
const std::vector<CleanRow>& clean_rows();

bool is_windows_service(std::string_view name);
bool is_pause_service(std::string_view name);

// The judgement of a start-up entry's text (its name, a blank and its command): the first pattern
// that matches, else the row of unknown entries.
StartupJudgement judge_startup_entry(std::string_view text);

// The patterns that sort the other installed services.
const base::Pattern& per_user_service_pattern();
const base::Pattern& updater_service_pattern();
const base::Pattern& excluded_service_pattern();

inline constexpr std::string_view kUpdaterDesc =
    "Actualizador: con Manual sigue funcionando cuando abres la app.";
inline constexpr std::string_view kThirdPartyDesc =
    "Servicio de un programa instalado que arranca con Windows. Pásalo a Manual solo si sabes de qué "
    "programa es y no lo necesitas siempre activo.";
// What the clean-up leaves on purpose; the shader caches have a panel of their own that empties them.
inline constexpr std::string_view kNotCleaned =
    "No se borran a propósito: las cachés de sombreadores (NVIDIA DXCache, AMD, DirectX), porque VQ "
    "tendría que recompilarlas y tendrías tirones; ni Prefetch, que acelera la apertura de programas.";

}  // namespace vq::tweaks
