/*
 * Changes Windows power settings by running powercfg and answers with a JSON reply or an error
 * text. apply_power_fix picks a runner by id; a runner reads the present state, records what it
 * found and only then writes. The plan and processor runners record in the history and in the
 * change backup, whose lock they hold while their commands run; the single settings record in the
 * history alone. After index writes a runner sets SCHEME_CURRENT active again, because Windows
 * applies a changed index only once the plan is activated.
 */
#include "fixes/power_fixes.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cctype>

#include "base/counted_text.h"
#include "base/unicode.h"
#include "base/utf8.h"
#include "checks/power_plans.h"

namespace vq::fixes {
namespace {

using checks::kBalancedPlan;
using checks::kPowerSaverPlan;
constexpr std::string_view kUsbSub = checks::kUsbSubgroup;
constexpr std::string_view kUsbSuspend = checks::kUsbSelectiveSuspend;
constexpr std::string_view kWifiSub = checks::kWirelessSubgroup;
constexpr std::string_view kWifiPower = checks::kWirelessPowerSaving;
constexpr std::uint64_t kQuerySecs = 10;
// Limits on how much of powercfg's output is quoted: 200 in the message of a reply, 160 in an
// error text returned as a failure.
constexpr std::size_t kFailureCharacters = 200;
constexpr std::size_t kErrorCharacters = 160;
// Turning the disk off after less than an hour counts as too soon.
constexpr std::uint64_t kDiskIdleLongEnough = 3600;

// These predicates take a setting's plugged-in (AC) index and return true when the row's value has
// to be written. Boost counts as wrong only at index 0; any other mode is left as it is.
bool boost_disabled(std::uint64_t ac) { return ac == 0; }
bool not_zero(std::uint64_t ac) { return ac != 0; }
// Zero is left alone, since it means that the disk never turns off: 1200 seconds gets changed, 0
// and 3600 do not.
bool disk_idle_too_soon(std::uint64_t ac) { return ac >= 1 && ac < kDiskIdleLongEnough; }

constexpr std::string_view kPlanUnread =
    "No se pudo leer ninguna opción de turbo, PCI Express ni USB de tu plan de energía (powercfg no dio sus "
    "valores): no se cambió nada.";

// The last row, turning the disk off, is optional: the three before it are what the fix is for.
constexpr std::array kTuningRows{
    PowerTuningRow{"SUB_PROCESSOR", "PERFBOOSTMODE", "PERFBOOSTMODE", boost_disabled, 2},
    PowerTuningRow{"SUB_PCIEXPRESS", "ASPM", "ASPM", not_zero, 0},
    PowerTuningRow{kUsbSub, kUsbSuspend, kUsbSuspend, not_zero, 0},
    PowerTuningRow{"SUB_DISK", "DISKIDLE", "DISKIDLE", disk_idle_too_soon, 0},
};

core::CmdOutput powercfg(FixContext& context, std::vector<std::string> args,
                         std::uint64_t secs = kPowercfgSecs) {
  return context.services.run("powercfg", args, secs);
}

std::string failure_text(const core::CmdOutput& out) {
  return fmt::format("powercfg falló: {}", base::utf8_prefix(out.text, kFailureCharacters));
}

// A service table without this callback is treated like a failed read: the plan is unknown.
std::optional<PowerScheme> read_scheme(FixContext& context) {
  return context.services.active_power_scheme ? context.services.active_power_scheme() : std::nullopt;
}

base::Json scheme_json(const std::optional<PowerScheme>& scheme) {
  return scheme ? base::Json(scheme->guid) : base::Json(nullptr);
}

// The history item of one index. `ac` is the value found before the change, not the one about to
// be written.
base::Json power_value_item(const base::Json& scheme, std::string_view sub, std::string_view key,
                            std::uint64_t ac) {
  base::Json item = base::Json::object();
  item["k"] = "power_value";
  item["scheme"] = scheme;
  item["sub"] = std::string(sub);
  item["key"] = std::string(key);
  item["ac"] = ac;
  return item;
}

// The first recorded value of a setting wins: one entry per plan and setting.
void keep_power_value(base::Json& document, const base::Json& item) {
  // A missing member is created as null by the lookup, and anything that is not an array is
  // replaced by an empty one.
  base::Json& values = document["power_values"];
  if (!values.is_array()) values = base::Json::array();
  for (const base::Json& kept : values) {
    // Example: ASPM is recorded as 2 and set to 0, then something else sets it to 1. A second run
    // finds the entry for that plan and key and returns, so the backup still says 2.
    if (kept.is_object() && kept.value("scheme", base::Json()) == item["scheme"] &&
        kept.value("key", base::Json()) == item["key"]) {
      return;
    }
  }
  base::Json entry = base::Json::object();
  for (const char* field : {"scheme", "sub", "key", "ac"}) entry[field] = item[field];
  values.push_back(std::move(entry));
}

// Keeps the first plan only. Otherwise a second run would replace the plan in force before the
// first change with the one this fix had set. An empty text counts as nothing recorded.
void keep_power_scheme(base::Json& document, const std::string& guid) {
  const base::Json& kept = document["power_scheme"];
  if (!kept.is_string() || kept.get_ref<const std::string&>().empty()) document["power_scheme"] = guid;
}

// The processor test comes first and does not look at the plan, so on a dual-CCD X3D processor
// Balanced is set even if it is already active or the plan could not be read.
bool should_switch_to_balanced(FixContext& context, const std::optional<PowerScheme>& scheme,
                               const std::string& cpu_name) {
  if (context.services.is_dual_ccd_x3d && context.services.is_dual_ccd_x3d(cpu_name)) return true;
  if (scheme && scheme->guid == kPowerSaverPlan) return true;
  return checks::is_performance_plan(scheme ? std::optional(scheme->guid) : std::nullopt,
                                     scheme ? std::optional(scheme->name) : std::nullopt);
}

// Whether a tuning row's setting is among the values read.
bool was_read(const PowerValues& current, std::string_view key) {
  return std::any_of(current.begin(), current.end(), [&](const auto& value) { return value.first == key; });
}

// Switches to Balanced where the processor or the plan calls for it, otherwise keeps the plan, and
// then corrects the tuning rows that need it. The backup stays locked from the first record to the
// reply.
base::Json run_power_plan(FixContext& context, const std::string& cpu_name) {
  const std::optional<PowerScheme> before = read_scheme(context);
  auto backup = context.backup.lock();
  // Every return below goes through here, so the records of changes already made are saved even
  // when a later command fails.
  const auto finish = [&](base::Json reply) {
    (void)history::save_change_backup(*backup);
    return reply;
  };
  // The plan in force is recorded ahead of the first change.
  const auto record_scheme = [&] {
    // Without a readable plan there is no guid to go back to, so nothing is recorded.
    if (!before) return;
    base::Json item = base::Json::object();
    item["k"] = "power_scheme";
    item["guid"] = before->guid;
    context.history.add_item(std::move(item));
    keep_power_scheme(backup->document, before->guid);
  };
  const bool switched = should_switch_to_balanced(context, before, cpu_name);
  if (switched) {
    record_scheme();
    const core::CmdOutput out = powercfg(context, {"/setactive", std::string(kBalancedPlan)});
    if (out.code != 0) return finish(fix_reply(false, failure_text(out)));
  }
  // Read again after the possible switch: the indexes below belong to the plan active now. After
  // going from Power saver to Balanced, their records must carry Balanced's guid, not the one in
  // `before`.
  const base::Json scheme = scheme_json(read_scheme(context));
  const PowerValues current =
      context.services.current_power_values ? context.services.current_power_values() : PowerValues{};
  if (!switched) {
    // A kept plan none of whose settings could be read is left as it is, and said so: there is
    // nothing to judge, and a "0 options adjusted" would read as a plan found in order.
    const bool any_read =
        std::any_of(kTuningRows.begin(), kTuningRows.end() - 1,
                    [&](const PowerTuningRow& row) { return was_read(current, row.value_key); });
    if (!any_read) return finish(fix_reply(false, std::string(kPlanUnread)));
    // A kept plan is recorded only here, so the early return above leaves no item in the history.
    record_scheme();
  }
  std::size_t adjusted = 0;
  std::optional<core::CmdOutput> failed;
  for (const PowerTuningRow& row : kTuningRows) {
    for (const auto& [key, ac] : current) {
      // Example: a PERFBOOSTMODE of 0 passes boost_disabled and is written as 2, while an ASPM of
      // 0 needs nothing. A row whose setting was not read finds no match and is skipped.
      if (key != row.value_key || !row.needs_change(ac)) continue;
      base::Json item = power_value_item(scheme, row.sub, row.key, ac);
      // The backup must copy from the item first, because the next call moves it into the history.
      keep_power_value(backup->document, item);
      context.history.add_item(std::move(item));
      const core::CmdOutput out =
          powercfg(context, {"/setacvalueindex", "SCHEME_CURRENT", std::string(row.sub), std::string(row.key),
                             std::to_string(row.value)});
      // A failed row does not stop the others; the first failure is kept for the reply. `adjusted`
      // counts failed rows too, but it is shown only when none failed.
      if (out.code != 0 && !failed) failed = out;
      ++adjusted;
      break;
    }
  }
  // Runs even after a failed row, so that the indexes that were written take effect. Its own
  // failure is reported ahead of a row's.
  const core::CmdOutput activated = powercfg(context, {"/setactive", "SCHEME_CURRENT"});
  if (activated.code != 0) return finish(fix_reply(false, failure_text(activated)));
  if (failed) return finish(fix_reply(false, failure_text(*failed)));
  const std::string options = base::counted_text(adjusted, "1 opción de turbo/PCIe/USB ajustada",
                                                 "{} opciones de turbo/PCIe/USB ajustadas");
  return finish(fix_reply(
      true, switched
                ? fmt::format("Plan cambiado a Equilibrado (compatible con Thread Director) y {}.", options)
                : fmt::format("Plan conservado; {}.", options)));
}

constexpr std::string_view kCpuMaxDone = "Estado máximo del procesador al 100%.";

// Raises only the plugged-in limit to 100. The old value and the plan are read before anything is
// written, and a value that could not be read is recorded as null.
base::Json run_cpu_max_state(FixContext& context) {
  const auto values =
      context.services.processor_max_state ? context.services.processor_max_state() : std::nullopt;
  const base::Json scheme = scheme_json(read_scheme(context));
  auto backup = context.backup.lock();
  base::Json item = base::Json::object();
  item["k"] = "cpu_max";
  item["ac"] = values ? base::Json(values->first) : base::Json(nullptr);
  // The plan is kept so that the revert puts the value back into it, whichever plan is active then.
  item["scheme"] = scheme;
  context.history.add_item(std::move(item));
  base::Json& kept = backup->document["cpu_max"];
  // An existing record is left alone: if a first run found 80 and wrote 100, a second run finds
  // 100 but the backup keeps 80. An empty object counts as no record.
  if (kept.is_null() || (kept.is_object() && kept.empty())) {
    kept = base::Json::object();
    kept["ac"] = values ? base::Json(values->first) : base::Json(nullptr);
    kept["dc"] = values ? base::Json(values->second) : base::Json(nullptr);
    kept["scheme"] = scheme;
  }
  const core::CmdOutput set =
      powercfg(context, {"/setacvalueindex", "SCHEME_CURRENT", "SUB_PROCESSOR", "PROCTHROTTLEMAX", "100"});
  const core::CmdOutput activated = powercfg(context, {"/setactive", "SCHEME_CURRENT"});
  (void)history::save_change_backup(*backup);
  // The backup has been saved by now, whatever the two commands returned. A failed write is
  // reported ahead of a failed activation.
  if (set.code != 0) return fix_reply(false, failure_text(set));
  return fix_reply(activated.code == 0, activated.code == 0 ? kCpuMaxDone : failure_text(activated));
}

// A fix that writes index 0 to one setting of the active plan; `msg` is its reply on success.
struct SingleSetting {
  std::string_view id;
  std::string_view sub;
  std::string_view key;
  std::string_view msg;
};

constexpr std::array kSingleSettings{
    SingleSetting{"usb_suspend", kUsbSub, kUsbSuspend,
                  "Suspensión selectiva de USB desactivada en el plan actual."},
    SingleSetting{"wifi_power", kWifiSub, kWifiPower,
                  "Adaptador Wi-Fi configurado en Rendimiento máximo (enchufado)."},
};

// An index that cannot be read is taken as the Windows default, 1.
constexpr std::uint64_t kUnreadIndex = 1;

// A refused write comes back as a failed FixOutcome carrying the trimmed output, while a failed
// activation is a reply with ok false.
FixOutcome run_single_setting(FixContext& context, const SingleSetting& setting) {
  const std::optional<PowerScheme> scheme = read_scheme(context);
  const core::CmdOutput query = powercfg(
      context, {"/query", "SCHEME_CURRENT", std::string(setting.sub), std::string(setting.key)}, kQuerySecs);
  const std::optional<std::uint32_t> ac =
      query.code == 0 ? checks::powercfg_ac_index(query.text) : std::nullopt;
  if (scheme) {
    // The test is on the optional, not on the number: an index read as 0 is recorded as 0, and
    // only a missing one becomes kUnreadIndex.
    context.history.add_item(
        power_value_item(scheme->guid, setting.sub, setting.key, ac ? *ac : kUnreadIndex));
  }
  const core::CmdOutput set = powercfg(context, {"/setacvalueindex", "SCHEME_CURRENT",
                                                 std::string(setting.sub), std::string(setting.key), "0"});
  if (set.code != 0)
    return base::failure(std::string(base::utf8_prefix(base::trim_white_space(set.text), kErrorCharacters)));
  const core::CmdOutput activated = powercfg(context, {"/setactive", "SCHEME_CURRENT"});
  if (activated.code != 0) return fix_reply(false, failure_text(activated));
  return fix_reply(true, setting.msg);
}

}  // namespace

// A new row in kSingleSettings is listed here and dispatched by apply_power_fix without further
// work; an id with its own runner has to be added in both functions.
std::vector<std::string> power_fix_ids() {
  std::vector<std::string> ids{"power_plan", "cpu_max_state"};
  for (const SingleSetting& setting : kSingleSettings) ids.emplace_back(setting.id);
  return ids;
}

// An empty optional means that the id is not of this family. A fix that ran and failed is a
// FixOutcome inside the optional.
std::optional<FixOutcome> apply_power_fix(FixContext& context, std::string_view id,
                                          const std::string& cpu_name) {
  if (id == "power_plan") return FixOutcome(run_power_plan(context, cpu_name));
  if (id == "cpu_max_state") return FixOutcome(run_cpu_max_state(context));
  for (const SingleSetting& setting : kSingleSettings) {
    if (setting.id == id) return run_single_setting(context, setting);
  }
  return std::nullopt;
}

}  // namespace vq::fixes
