/*
 * Undoes recorded changes back to a chosen point of the history, or all of them when the point is
 * 0. The walk goes from the newest point to the oldest and hands each item to a handler chosen by
 * its kind, collecting counts and error texts. When point 0 is reached without a stop, the change
 * backup, which holds the values from before the first change, is put back too and then emptied.
 * One Reverter serves the whole run, so the tweaks' status is read once and follows each undo. The
 * reply joins the fresh history view with a message, the success flag and the first errors.
 */
#include "fixes/revert.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <filesystem>
#include <variant>
#include <vector>

#include "base/clock.h"
#include "base/counted_text.h"
#include "base/file_path.h"
#include "base/json_lookup.h"
#include "base/json_tree.h"
#include "base/powershell_quote.h"
#include "base/unicode.h"
#include "base/utf8.h"
#include "core/registry_delete.h"
#include "driver/driver_fix_apply.h"
#include "driver/gpu_power.h"
#include "fixes/defender_exclusions.h"
#include "fixes/fix_reply.h"
#include "fixes/history_view.h"
#include "fixes/power_fixes.h"
#include "fixes/qos_policies.h"
#include "fixes/registry_backup.h"
#include "gamesettings/settings_files.h"

namespace vq::fixes {
namespace {

namespace fs = std::filesystem;
using base::Json;

// Limits the list of errors only. With 12 failures the message still says 12, while the list shows
// the first 10.
constexpr std::size_t kReportedErrors = 10;
constexpr std::size_t kOutputCharacters = 160;
constexpr std::uint64_t kQosRemoveSecs = 15;
constexpr std::uint64_t kDefenderRemoveSecs = 10;

// Both texts continue a sentence: walk_points puts the point's title before them and the
// consequence after them.
constexpr std::string_view kTweaksUnread = "no se pudo leer el estado de Windows ligero";
constexpr std::string_view kServicesUnread = "no se pudo leer el estado de los servicios y tareas de Windows";

// What undoing one item gave: values restored, or the reason it failed.
struct ItemUndo {
  std::size_t restored = 0;
  std::optional<std::string> error;
};

// A count of 0 without an error means that there was nothing to do: the item neither raises the
// total nor marks its point as failed.
ItemUndo restored(std::size_t count = 1) { return {count, std::nullopt}; }
ItemUndo failed(std::string error) { return {0, std::move(error)}; }

// A field as the commands take it: a text as it is, a number as its JSON text, else empty.
std::string field_text(const Json& item, std::string_view key) {
  const Json* value = base::json_member(item, key);
  if (value == nullptr) return {};
  if (value->is_string()) return value->get<std::string>();
  if (value->is_number()) return base::json_compact(*value);
  return {};
}

// The plan a value goes back into: the one it was read from, else the active one.
std::string scheme_or_current(const Json& item) {
  const std::string scheme = field_text(item, "scheme");
  return scheme.empty() ? "SCHEME_CURRENT" : scheme;
}

// JSON has no form for infinity or NaN, so a clock value that is not finite is stored as null.
Json now_or_null() {
  const double now = base::now_unix_secs();
  return std::isfinite(now) ? base::json_number(now) : Json(nullptr);
}

// Tolerates a damaged record: anything but an array gives no texts, and elements of other types
// are skipped.
std::vector<std::string> texts_of(const Json& array) {
  std::vector<std::string> texts;
  if (!array.is_array()) return texts;
  for (const Json& element : array) {
    if (element.is_string()) texts.push_back(element.get<std::string>());
  }
  return texts;
}

// Accepts both separators, so "C:\cfg/video.txt" gives "video.txt". A path without one is returned
// whole.
std::string last_component(const std::string& path) {
  const std::size_t cut = path.find_last_of("\\/");
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

std::string driver_error_text(const std::variant<std::size_t, sys::DriverWriteError>& outcome) {
  const auto* error = std::get_if<sys::DriverWriteError>(&outcome);
  return error ? error->message : std::string();
}

// Carries out the undo of single items and keeps what they share during one revert. It holds a
// reference to the context, which must outlive it.
class Reverter {
 public:
  explicit Reverter(FixContext& context) : context_(context) {}

  // Why the tweaks a point changed cannot be put back now: their state could not be read, so they
  // would be passed over as missing while the point counted as undone.
  std::optional<std::string_view> unreadable_tweaks(const Json& items) {
    bool tweaks = false;
    bool services = false;
    for (const Json& item : items) {
      if (base::json_text(base::json_member(item, "k")) != "slim") continue;
      tweaks = true;
      const std::string id = field_text(item, "id");
      services = services || id.starts_with("svc:") || id.starts_with("svc3:") || id.starts_with("task:");
    }
    if (!tweaks) return std::nullopt;
    // This call fills services_read_, so it has to come before the check below.
    if (!read_tweak_status()) return kTweaksUnread;
    if (services && !services_read_) return kServicesUnread;
    return std::nullopt;
  }

  // Chooses the handler by the item's "k". A missing or unknown kind is passed over without an
  // error, so it does not mark its point as failed. "demo" counts as one restored value although
  // nothing is changed.
  ItemUndo undo(const Json& item) {
    const auto kind = base::json_text(base::json_member(item, "k"));
    if (!kind) return restored(0);
    if (*kind == "slim") return undo_slim(item);
    if (*kind == "reg") return as_undo(history_revert_reg(item));
    if (*kind == "file") return undo_copy(item, field_text(item, "label"));
    if (*kind == "gamecfg") return undo_copy(item, last_component(field_text(item, "path")));
    if (*kind == "nv") return undo_driver(item);
    if (*kind == "cpu_max") return undo_cpu_max(item);
    if (*kind == "power_value") return undo_power_value(item);
    if (*kind == "power_scheme") return undo_power_scheme(item);
    if (*kind == "qos_dscp") return undo_qos(item);
    if (*kind == "defender_excl") return undo_defender(item);
    if (*kind == "gpu_power") return undo_gpu_power();
    if (*kind == "demo") return restored();
    return restored(0);
  }

  // The powercfg runs that put a processor maximum state back into its plan.
  std::optional<std::string> set_cpu_max(const std::string& scheme, const std::string& ac) {
    if (auto error = powercfg({"/setacvalueindex", scheme, "SUB_PROCESSOR", "PROCTHROTTLEMAX", ac}))
      return error;
    return powercfg({"/setactive", "SCHEME_CURRENT"});
  }

  // Gives nothing on success. Otherwise it gives powercfg's own output, trimmed and cut to 160
  // characters, or a sentence with the exit code when it printed nothing.
  std::optional<std::string> powercfg(std::vector<std::string> args) {
    const core::CmdOutput out = context_.services.run("powercfg", args, kPowercfgSecs);
    if (out.code == 0) return std::nullopt;
    const std::string text =
        std::string(base::utf8_prefix(base::trim_white_space(out.text), kOutputCharacters));
    return text.empty() ? fmt::format("powercfg terminó con el código {}", out.code) : text;
  }

 private:
  static ItemUndo as_undo(std::optional<std::string> error) {
    return error ? failed(std::move(*error)) : restored();
  }

  // The tweaks' status, read once for the whole revert; false when it could not be read.
  bool read_tweak_status() {
    if (tweak_items_) return true;
    const TweakUndo& tweaks = context_.services.tweaks;
    std::optional<Json> status = tweaks.status ? tweaks.status() : std::nullopt;
    const Json* items = status ? base::json_array(base::json_member(*status, "items")) : nullptr;
    if (items == nullptr) return false;
    tweak_items_ = *items;
    // Only an explicit false counts as unread: a status without the flag is taken as complete.
    services_read_ = base::json_bool(base::json_member(*status, "services_read")) != false;
    return true;
  }

  // Compares the state from before the change with the present one and applies it only if they
  // differ. Say a tweak went from on to off in an old point and back to on in a newer one. Undoing
  // the newer sets it to off, and the old point then finds off where it wants on. Without the
  // updated state it would find a match and leave the tweak off.
  ItemUndo undo_slim(const Json& item) {
    const TweakUndo& tweaks = context_.services.tweaks;
    if (!read_tweak_status()) return failed(std::string(kTweaksUnread));
    const std::string id = field_text(item, "id");
    const Json* before = base::json_member(item, "before");
    const std::string target = before && before->is_string() ? before->get<std::string>() : std::string();
    for (Json& catalogue_item : *tweak_items_) {
      if (base::json_text(base::json_member(catalogue_item, "id")) != id) continue;
      if (base::json_text(base::json_member(catalogue_item, "state")) == target) {
        // A revert cut off between a service's start type and its start leaves it set back but
        // stopped: switching it on once more starts it again as it ran before.
        const auto kind = base::json_text(base::json_member(catalogue_item, "kind"));
        if (target == "on" && (kind == "svc" || kind == "svc3") && tweaks.apply) {
          (void)tweaks.apply(catalogue_item, target);
        }
        return restored(0);
      }
      if (!tweaks.apply) return failed("Windows ligero no está disponible");
      if (auto error = tweaks.apply(catalogue_item, target)) return failed(std::move(*error));
      // An older point may change the same tweak again: it must see the state this one left.
      catalogue_item["state"] = target;
      return restored();
    }
    // A tweak that the catalogue no longer lists has nothing to put back, and this is not an
    // error.
    return restored(0);
  }

  // Checks for the copy before the target is touched. The error code form of exists() keeps a
  // failed check from throwing; it counts as a missing copy. `name` is only for the message.
  static ItemUndo undo_copy(const Json& item, const std::string& name) {
    const std::string backup = field_text(item, "backup");
    std::error_code error;
    if (backup.empty() || !fs::exists(base::path_from_utf8(backup), error)) {
      return failed(fmt::format("falta el respaldo de {}", name));
    }
    return as_undo(restore_file_copy(backup, field_text(item, "path")));
  }

  // The driver call takes an array of records, so the single item is wrapped in one. Its count is
  // not used: one item is one restored value.
  static ItemUndo undo_driver(const Json& item) {
    Json records = Json::array();
    records.push_back(item);
    const auto outcome = driver::revert_driver_setting(records);
    if (std::holds_alternative<std::size_t>(outcome)) return restored();
    return failed(driver_error_text(outcome));
  }

  ItemUndo undo_cpu_max(const Json& item) {
    const Json* ac = base::json_member(item, "ac");
    // Without a recorded value there is nothing to write, and an empty argument would only make
    // powercfg fail.
    if (ac == nullptr || ac->is_null()) return restored(0);
    return as_undo(set_cpu_max(scheme_or_current(item), field_text(item, "ac")));
  }

  // The value goes into its plan first; activating the current plan then makes Windows load it.
  // Either run can fail the item.
  ItemUndo undo_power_value(const Json& item) {
    if (auto error = powercfg({"/setacvalueindex", scheme_or_current(item), field_text(item, "sub"),
                               field_text(item, "key"), field_text(item, "ac")})) {
      return failed(std::move(*error));
    }
    return as_undo(powercfg({"/setactive", "SCHEME_CURRENT"}));
  }

  ItemUndo undo_power_scheme(const Json& item) {
    return as_undo(powercfg({"/setactive", field_text(item, "guid")}));
  }

  // Removes the policies by name in one PowerShell run, so the item succeeds or fails as a whole
  // and counts as one value.
  ItemUndo undo_qos(const Json& item) {
    std::vector<std::string> lines;
    for (const std::string& name : texts_of(base::json_get_array(item, "keys"))) {
      // Only names with the program's own prefix are removed; other names in the record are
      // ignored.
      if (name.size() >= kQosPolicyPrefix.size() && name.starts_with(kQosPolicyPrefix)) {
        lines.push_back(
            fmt::format("Remove-NetQosPolicy -Name {} -Confirm:$false -ErrorAction SilentlyContinue",
                        base::powershell_quote(name)));
      }
    }
    // Runs even when no recorded name qualifies, so it must stay before the early return.
    remove_qos_policies(context_);
    if (lines.empty()) return restored(0);
    std::string script;
    // Joins the commands with "; " between them and none before the first: two names give
    // "Remove-… ; Remove-…" as a single script.
    for (const std::string& line : lines) script += (script.empty() ? "" : "; ") + line;
    const core::CmdOutput out =
        context_.services.run("powershell", {"-NoProfile", "-Command", script}, kQosRemoveSecs);
    if (out.code == 0) return restored();
    return failed(qos_failure_text(out.text) == kPermissionRefused
                      ? "acceso denegado"
                      : std::string(base::utf8_prefix(base::trim_white_space(out.text), kOutputCharacters)));
  }

  // Each path has its own run, and a failure does not stop the rest, so as many exclusions as
  // possible are removed. Only the first error is told, and it fails the whole item even if other
  // paths were removed.
  ItemUndo undo_defender(const Json& item) {
    const std::vector<std::string> paths = texts_of(base::json_get_array(item, "paths"));
    std::optional<std::string> error;
    for (const std::string& path : paths) {
      const core::CmdOutput out = context_.services.run(
          "powershell", {"-NoProfile", "-Command", defender_remove_command(path)}, kDefenderRemoveSecs);
      if (out.code != 0 && !error)
        error = fmt::format("No se pudo quitar la exclusión {}: {}", path, base::trim_white_space(out.text));
    }
    if (error) return failed(std::move(*error));
    return restored(paths.empty() ? 0 : 1);
  }

  // Takes no item, because nothing in the record is used: the driver code finds the limit to
  // restore by itself.
  static ItemUndo undo_gpu_power() {
    driver::clear_gpu_power_max();
    const driver::PowerRestore outcome = driver::restore_gpu_power_limit();
    if (const auto* error = std::get_if<std::string>(&outcome)) return failed(*error);
    return restored();
  }

  FixContext& context_;
  // Empty until the first successful read. Afterwards it is a private copy whose states change as
  // tweaks are put back.
  std::optional<Json> tweak_items_;
  // Has a meaning only once tweak_items_ is filled.
  bool services_read_ = true;
};

// Lets the walk look through a whole point before undoing any of it, so that a point with a game
// file is either left alone or undone in full.
bool has_game_file_item(const Json& items) {
  for (const Json& item : items) {
    if (base::json_text(base::json_member(item, "k")) == "gamecfg") return true;
  }
  return false;
}

// What the walk achieved and why it ended. At most one of the two stop flags is set, since each is
// set just before the loop is left.
struct WalkResult {
  std::size_t undone = 0;
  std::size_t restored = 0;
  bool stopped_by_game = false;
  // Stopped at a point whose tweaks could not be read: it and every older point stay active.
  bool stopped_unread = false;
  std::vector<std::string> errors;
};

// Goes from the end of the list to its start and undoes the active points with an id above
// `point`. With point 5 and ids 4 to 8, it undoes 8, 7 and 6, and 5 itself stays. The caller holds
// the history's lock, since the points are marked in place.
WalkResult walk_points(Reverter& reverter, Json& document, std::uint64_t point, bool game_running) {
  WalkResult result;
  Json* events = base::json_member(document, "events");
  if (events == nullptr || !events->is_array()) return result;
  for (auto event = events->rbegin(); event != events->rend(); ++event) {
    const auto id = base::json_uint(base::json_member(*event, "id"));
    if (!id || *id <= point || !is_active_point(*event)) continue;
    const Json* items = base::json_member(*event, "items");
    // Stops instead of skipping the point: older points may have changed the same values, and
    // undoing them first would break the order.
    if (items != nullptr && items->is_array() && game_running && has_game_file_item(*items)) {
      result.stopped_by_game = true;
      break;
    }
    const std::string title = field_text(*event, "title");
    if (items != nullptr && items->is_array()) {
      if (const auto unread = reverter.unreadable_tweaks(*items)) {
        result.stopped_unread = true;
        result.errors.push_back(fmt::format("{}: {}, así que el punto sigue activo", title, *unread));
        break;
      }
    }
    bool item_failed = false;
    if (items != nullptr && items->is_array()) {
      // Last change first. If one point changed a value from 1 to 2 and then to 3, its records
      // hold 1 and 2; going backwards writes 2 and then 1, the value from before the point.
      for (auto item = items->rbegin(); item != items->rend(); ++item) {
        ItemUndo undo = reverter.undo(*item);
        result.restored += undo.restored;
        if (undo.error) {
          item_failed = true;
          result.errors.push_back(fmt::format("{}: {}", title, *undo.error));
        }
      }
    }
    (*event)["reverted"] = now_or_null();
    (*event)["revert_errors"] = item_failed;
    // Failed items do not keep a point from counting as undone. They show in its "revert_errors"
    // flag and in the list of errors.
    ++result.undone;
  }
  return result;
}

// Puts back what the change backup holds, in a fixed order; the first failure stops it and leaves
// the backup as it was.
// `kept_game_files` tells whether the game's settings files were left as they are because the game
// is open.
std::optional<std::string> revert_change_backup(FixContext& context, Reverter& reverter, bool game_running,
                                                bool& kept_game_files) {
  // Held until the emptied backup is saved, so that no fix can record a value in between and have
  // it wiped by the reset.
  auto backup = context.backup.lock();
  const Json& document = backup->document;
  // Gives a reference into the document, or to a shared null when the key is missing, so each type
  // check below simply fails for absent data. The references hold only until the document is
  // replaced at the end.
  const auto value_of = [&](const char* key) -> const Json& {
    static const Json kNull;
    const Json* found = base::json_member(document, key);
    return found ? *found : kNull;
  };

  const Json& game_files = value_of("gamecfg");
  // True only when there is something to hold back; an open game with no saved files does not
  // change the result.
  const bool keep_game_files = game_running && game_files.is_object() && base::json_truthy(game_files);
  kept_game_files = keep_game_files;
  if (game_files.is_object() && !game_running) {
    for (const auto& [path, copy] : game_files.items()) {
      std::error_code missing;
      // An entry whose copy is gone is passed over here, while the same case in undo_copy is an
      // error of the item.
      if (!copy.is_string() || !fs::exists(base::path_from_utf8(copy.get<std::string>()), missing)) continue;
      if (auto error = restore_file_copy(copy.get<std::string>(), path)) return error;
    }
  }
  if (const Json& reg = value_of("reg"); reg.is_object()) {
    for (const auto& [key, record] : reg.items()) {
      if (auto error = history_revert_reg(record)) return error;
    }
  }
  if (const Json& cpu_max = value_of("cpu_max"); cpu_max.is_object()) {
    // Only a whole number is put back; a null or missing state leaves the plan as it is.
    if (const auto ac = base::json_int(base::json_member(cpu_max, "ac"))) {
      if (auto error = reverter.set_cpu_max(scheme_or_current(cpu_max), std::to_string(*ac))) return error;
    }
  }
  if (const Json& nvdrs = value_of("nvdrs"); nvdrs.is_object() && !nvdrs.empty()) {
    // All driver records go in one call, without their keys.
    Json records = Json::array();
    for (const auto& [key, record] : nvdrs.items()) records.push_back(record);
    const auto outcome = driver::revert_driver_setting(records);
    if (!std::holds_alternative<std::size_t>(outcome)) return driver_error_text(outcome);
  }
  if (const Json& values = value_of("power_values"); values.is_array()) {
    for (const Json& value : values) {
      if (auto error =
              reverter.powercfg({"/setacvalueindex", scheme_or_current(value), field_text(value, "sub"),
                                 field_text(value, "key"), field_text(value, "ac")})) {
        return error;
      }
    }
  }
  // The plan is activated after its values were written, so activation loads the restored ones.
  if (const Json& scheme = value_of("power_scheme");
      scheme.is_string() && !scheme.get<std::string>().empty()) {
    if (auto error = reverter.powercfg({"/setactive", scheme.get<std::string>()})) return error;
  }

  // Reached only when every step above succeeded. After a failure the old document is still
  // complete, and a later undo can go through all of it again.
  Json reset = Json::object();
  reset["reg"] = Json::object();
  reset["power_scheme"] = nullptr;
  reset["cpu_max"] = nullptr;
  reset["nvdrs"] = Json::object();
  // Copies the game files' entries out before the document they belong to is replaced. They stay
  // pending until an undo runs with the game closed.
  reset["gamecfg"] = keep_game_files ? game_files : Json::object();
  reset["power_values"] = Json::array();
  backup->document = std::move(reset);
  (void)history::save_change_backup(*backup);
  return std::nullopt;
}

// After everything was undone, no point may be left counting as active: one the walk passed over
// (without an id it could compare) is marked too.
void mark_every_point_reverted(Json& document) {
  Json* events = base::json_member(document, "events");
  if (events == nullptr || !events->is_array()) return;
  for (Json& event : *events) {
    if (!event.is_object()) continue;
    const Json* reverted = base::json_member(event, "reverted");
    // A missing and a null mark both count as not reverted. Points already marked keep their own
    // time.
    if (reverted == nullptr || reverted->is_null()) event["reverted"] = now_or_null();
  }
}

// The order of the cases matters. A stopped walk comes first, because it makes the other sentences
// untrue; the kept game file comes next, because the undo is then not complete even without
// errors. For point 0 with 2 points, 5 values and no error it gives "Listo: volviste al estado
// inicial (2 puntos deshechos, 5 valores restaurados)."
std::string summary_text(const WalkResult& walk, std::uint64_t point, std::size_t error_count,
                         bool kept_game_files, bool backup_restored) {
  const std::string undone = base::counted_text(walk.undone, "1 punto deshecho", "{} puntos deshechos");
  const std::string restored =
      base::counted_text(walk.restored, "1 valor restaurado", "{} valores restaurados");
  std::string msg;
  if (walk.stopped_by_game) {
    // The walk did not reach the chosen point: it stopped at a point that changed the game's file.
    msg = walk.undone > 0 ? fmt::format(
                                "Se deshizo solo una parte ({}, {}): el juego está abierto y un punto "
                                "más viejo cambió el archivo de configuración de VQ.",
                                undone, restored)
                          : std::string(
                                "No se deshizo nada: el juego está abierto y el punto más nuevo cambió el "
                                "archivo de configuración de VQ.");
    msg += " Cierra el juego y vuelve a pulsar para seguir.";
  } else if (walk.stopped_unread) {
    msg = walk.undone > 0 ? fmt::format(
                                "Se deshizo solo una parte ({}, {}): no se pudo leer el estado de Windows "
                                "ligero, así que el punto que lo cambió y los más viejos siguen activos.",
                                undone, restored)
                          : std::string(
                                "No se deshizo nada: no se pudo leer el estado de Windows ligero, que el "
                                "punto más nuevo cambió.");
    msg += " Vuelve a intentarlo en un rato.";
  } else if (kept_game_files) {
    // Everything else went back; the game's settings file waits for the game to close.
    msg = walk.undone > 0 ? fmt::format(
                                "Se deshizo casi todo ({}, {}), pero no el archivo de configuración del "
                                "juego: el juego está abierto.",
                                undone, restored)
                          : std::string(
                                "No se restauró el archivo de configuración del juego: el juego está "
                                "abierto.");
    msg += " Cierra el juego y vuelve a pulsar «Deshacer todo» para restaurarlo.";
  } else if (walk.undone > 0) {
    // A value that could not be put back stays as the change left it: the undo is not done.
    const char* whither = point == 0 ? "al estado inicial" : "al punto elegido";
    msg = error_count == 0 ? fmt::format("Listo: volviste {} ({}, {}).", whither, undone, restored)
                           : fmt::format("Volviste {} solo en parte ({}, {}).", whither, undone, restored);
  } else if (backup_restored) {
    // No point was left active: only the values kept from before the first change went back.
    msg = error_count == 0
              ? "Listo: se restauraron los valores que quedaban de antes del primer cambio."
              : "Se restauraron solo en parte los valores que quedaban de antes del primer cambio.";
  } else {
    // Reached when no point was undone, the walk was not stopped and the change backup had nothing
    // pending.
    msg = "No había nada que deshacer después de ese punto.";
  }
  // Added to whichever sentence was chosen, with the full number of errors and not only those
  // listed.
  if (error_count == 1) msg += " 1 no se pudo restaurar.";
  if (error_count > 1) msg += fmt::format(" {} no se pudieron restaurar.", error_count);
  return msg;
}

Json shown_errors(const std::vector<std::string>& errors) {
  Json shown = Json::array();
  for (std::size_t i = 0; i < errors.size() && i < kReportedErrors; ++i) shown.push_back(errors[i]);
  return shown;
}

// Takes the view by value and adds the outcome to it, so the page gets the new history and the
// result in one reply.
Json with_outcome(Json view, bool ok, std::string msg, const std::vector<std::string>& errors) {
  view["ok"] = ok;
  view["msg"] = std::move(msg);
  view["errors"] = shown_errors(errors);
  return view;
}

}  // namespace

// Accepts 5, "5", "+5" and "007"; refuses -1, 2.5, "", "+" and "5a". A refusal must stay apart
// from 0, because 0 asks for everything to be undone.
std::optional<std::uint64_t> requested_point(const Json& body) {
  const Json* point = base::json_member(body, "point");
  if (point == nullptr) return std::nullopt;
  if (point->is_number_unsigned()) return point->get<std::uint64_t>();
  if (point->is_number_integer() && point->get<std::int64_t>() >= 0) return point->get<std::uint64_t>();
  if (!point->is_string()) return std::nullopt;
  std::string_view text = point->get_ref<const std::string&>();
  // from_chars does not take a leading plus, so it is removed first.
  if (text.starts_with('+')) text.remove_prefix(1);
  if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
  std::uint64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Only digits are left at this point, so what fails here is a number too large for 64 bits, such
  // as 18446744073709551616.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Serves both the items of a point and the records of the change backup, which have the same
// fields. A value that existed is written back with its type; otherwise the change created it, and
// undoing means deleting it.
std::optional<std::string> history_revert_reg(const Json& record) {
  const std::string hive = field_text(record, "hive");
  const std::string path = field_text(record, "path");
  const std::string name = field_text(record, "name");
  if (base::json_bool(base::json_member(record, "existed")) == true) {
    const Json* value = base::json_member(record, "value");
    const Json* type = base::json_member(record, "type");
    auto error =
        reg_write_json_value(hive, path, name, value ? *value : Json(nullptr), type ? *type : Json(nullptr));
    // The short code for a refused access is replaced by words, since this text goes to the user.
    if (error && *error == kPermissionRefused) return "acceso denegado";
    return error;
  }
  if (const auto refused = core::reg_delete_value_reported(hive, path, name)) {
    return fmt::format("{}: {}", name, core::reg_error_text(*refused));
  }
  return std::nullopt;
}

// Overwrites `path` with the copy. A read-only target would refuse that, so its write permission
// is added for the copy and taken away again afterwards.
std::optional<std::string> restore_file_copy(const std::string& backup, const std::string& path) {
  const fs::path target = base::path_from_utf8(path);
  std::error_code error;
  const fs::file_status status = fs::status(target, error);
  const bool read_only =
      !error && fs::exists(status) && (status.permissions() & fs::perms::owner_write) == fs::perms::none;
  if (read_only) fs::permissions(target, fs::perms::owner_write, fs::perm_options::add, error);
  // The result is kept and checked only after the permission is back, so a failed copy also leaves
  // the file read-only as it was.
  const base::Status copied = gamesettings::copy_keeping_times(base::path_from_utf8(backup), target);
  std::error_code ignored;
  if (read_only) fs::permissions(target, fs::perms::owner_write, fs::perm_options::remove, ignored);
  if (!copied) return copied.error();
  return std::nullopt;
}

// Runs in a fixed order: undo the points, save the history, put back the change backup if
// everything is wanted, then start a new analysis and build the reply. A body without a usable
// point changes nothing.
Json revert_change_point(FixContext& context, const Json& body) {
  const std::optional<std::uint64_t> point = requested_point(body);
  if (!point)
    return with_outcome(history_view(context), false, "No se indicó a qué punto volver: no se deshizo nada.",
                        {});
  // Asked once, so the walk and the change backup act on the same answer. Without the service the
  // game counts as closed.
  const bool game_running = context.services.is_game_running ? context.services.is_game_running() : false;
  Reverter reverter(context);

  WalkResult walk;
  bool analysing = true;
  bool kept_game_files = false;
  bool backup_restored = false;
  {
    // A view read while this runs (the page left and opened again) says an undo is under way.
    const history::HistoryStore::RevertRun running(context.history);
    {
      auto document = context.history.document().lock();
      walk = walk_points(reverter, *document, *point, game_running);
    }
    context.history.save();

    // The backup holds the values from before the first change, so it may go back only when no
    // older point is left active: the request is for 0 and the walk was not stopped.
    if (*point == 0 && !walk.stopped_by_game && !walk.stopped_unread) {
      if (history::has_pending_changes(context.backup)) {
        backup_restored = true;
        if (auto error = revert_change_backup(context, reverter, game_running, kept_game_files)) {
          // A failure here joins the walk's errors, so it is counted, listed and makes the reply
          // not ok.
          walk.errors.push_back(fmt::format("Error al revertir: {}", *error));
        }
      }
      mark_every_point_reverted(*context.history.document().lock());
      context.history.save();
    }
    // The tweaks may have just changed, so the kept status is dropped before the analysis starts
    // and cannot feed it old states.
    if (context.services.tweaks.clear_status_cache) context.services.tweaks.clear_status_cache();
    // A missing service counts as started, so the notice is added only when a start was really
    // refused.
    analysing = !context.services.start_analysis || context.services.start_analysis();
  }

  context.history.keep_undo_errors(shown_errors(walk.errors));
  // A stop or a kept game file makes the reply not ok even when no single item failed.
  const bool ok = !walk.stopped_by_game && !walk.stopped_unread && !kept_game_files && walk.errors.empty();
  const std::string msg = summary_text(walk, *point, walk.errors.size(), kept_game_files, backup_restored);
  // The view is taken after the scope above has closed, when the undo no longer counts as under
  // way.
  Json reply = with_outcome(history_view(context), ok, msg, walk.errors);
  if (!analysing) reply["analysis_msg"] = std::string(kAnalysisNotStarted);
  return reply;
}

}  // namespace vq::fixes
