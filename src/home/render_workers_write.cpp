/*
 * Applies one render-thread value to the game's settings file and answers with the card. rwc_apply
 * first turns away what cannot be done (no such setting, game open, no value, value out of range),
 * then stores the value as the player's choice in the optimisation state, and only then lets
 * write_value edit the file inside a change point. Refusals before the storing step leave both
 * state and file as they were. After a successful write the card is read again through the sources
 * and completed with the value just written.
 */
#include "home/render_workers_write.h"

#include <fmt/format.h>

#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "base/json_lookup.h"
#include "base/json_tree.h"
#include "checks/optimize_state.h"

namespace vq::home {
namespace {

constexpr const char* kNoSetting = "No encontré RendererWorkerCount en el archivo del juego.";
constexpr const char* kGameOpen =
    "El juego está abierto: ciérralo primero para cambiar RendererWorkerCount (si no, el juego lo "
    "sobrescribe "
    "al salir).";
constexpr const char* kNoValue = "Indica un valor válido para RendererWorkerCount.";
constexpr const char* kNoLineMatched = "ninguna línea del archivo coincidió con el ajuste";
constexpr const char* kDefaultUid = "RendererWorkerCount";
constexpr std::string_view kChoiceForThisRun =
    "Tu elección no se pudo guardar: VQ Control la olvidará al cerrarse.";

base::Json refusal(std::string msg) { return base::Json{{"ok", false}, {"msg", std::move(msg)}}; }

// The uid of the entry that holds the setting; the setting's own name when none does.
std::string setting_uid(const base::Json& analysis) {
  const base::Json* worker = base::json_member(analysis, "worker");
  const base::Json* key = base::json_member(worker, "key");
  // A missing key becomes null here and in the loop below, so a worker without a key matches the
  // first entry that has none either.
  const base::Json wanted = key ? *key : base::Json();
  const base::Json* entries = base::json_array(base::json_member(analysis, "entries"));
  if (!entries) return kDefaultUid;
  for (const base::Json& entry : *entries) {
    const base::Json* entry_key = base::json_member(entry, "key");
    if ((entry_key ? *entry_key : base::Json()) != wanted) continue;
    const auto uid = base::json_text(base::json_member(entry, "uid"));
    return uid ? std::string(*uid) : std::string(kDefaultUid);
  }
  return kDefaultUid;
}

std::string file_name(std::string_view path) {
  // Either separator ends the folder part: both "a\b.cfg" and "a/b.cfg" give "b.cfg", and a bare
  // name comes back whole.
  const std::size_t slash = path.find_last_of("\\/");
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// Whether the disk took the choice; it holds for this run either way.
bool store_choice(common::Backend& backend, const base::Json& analysis, std::int64_t value) {
  const std::string game(base::json_text(base::json_member(analysis, "game")).value_or(""));
  const auto rec = base::json_text(base::json_member(base::json_member(analysis, "worker"), "rec"));
  base::Json choices = checks::optimize_state_get(backend, "rwc_choice");
  if (!choices.is_object()) choices = base::Json::object();
  // Picking the recommended value removes the stored choice instead of pinning it, so the card
  // follows the recommendation if that changes later. With a `rec` of "8", 8 erases the entry and
  // 6 stores 6.
  if (rec && base::parse_digits(*rec) == value) {
    choices.erase(game);
  } else {
    choices[game] = value;
  }
  // The setter's result tests true on failure, hence the negation.
  return !checks::optimize_state_set(backend, {{"rwc_choice", std::move(choices)}});
}

// The write inside its change point; the writer's error text when it failed.
std::optional<std::string> write_value(const RwcWriter& writer, const std::string& path,
                                       const std::string& uid, std::int64_t value, const std::string& file) {
  const base::Json edits = base::Json::array({base::Json{{"uid", uid}, {"to", std::to_string(value)}}});
  // The change point opens before the edit and is committed below on failure as well, so it does
  // not stay open. The writer's callbacks used here are called without a check and must be set.
  writer.begin_change(fmt::format("Hilos de render → {}", value), "correccion");
  // The backups are recorded before the file changes, so that a program ended during the write still
  // puts the file back.
  auto done = writer.apply_edits(path, edits, writer.backup_folder, writer.record_backups);
  std::optional<std::string> error;
  if (!done) {
    error = done.error();
  } else if (done->changed == 0) {
    // Nothing was rewritten: saying it was saved would be false.
    error = kNoLineMatched;
  } else {
    writer.add_label(fmt::format("Juego · RendererWorkerCount → {} ({})", value, file));
  }
  writer.commit_change();
  return error;
}

}  // namespace

base::Json rwc_apply(common::Backend& backend, const RwcSources& sources, const RwcWriter& writer,
                     const base::Json& body) {
  const base::Json analysis = sources.game_config_context ? sources.game_config_context() : base::Json();
  const base::Json* worker = base::json_member(analysis, "worker");
  if (!worker || !base::json_truthy(*worker)) return refusal(kNoSetting);
  if (sources.is_game_running && sources.is_game_running()) return refusal(kGameOpen);

  const RwcRange range = rwc_range(analysis);
  base::Json choices = checks::optimize_state_get(backend, "rwc_choice");
  if (!choices.is_object()) choices = base::Json::object();
  std::optional<std::int64_t> value = rwc_value_of(base::json_member(body, "value"));
  // `choices` was read before the new value is stored, so a request without a value falls back to
  // the earlier choice, then to the analysis's recommendation.
  if (!value) value = rwc_recommendation(analysis, choices);
  if (!value) return refusal(kNoValue);
  // Both ends are allowed: with 0 to 16, 16 passes and 17 is refused before anything is stored.
  if (*value < range.low || *value > range.high) {
    return refusal(fmt::format("RendererWorkerCount acepta de {} a {}.", range.low, range.high));
  }
  // Stored ahead of the file write, so the choice remains in the state even when the write below
  // fails.
  const bool choice_saved = store_choice(backend, analysis, *value);

  const std::string path(base::json_text(base::json_member(analysis, "path")).value_or(""));
  const std::string file = file_name(path);
  if (const auto error = write_value(writer, path, setting_uid(analysis), *value, file)) {
    return refusal(fmt::format("No se pudo guardar RendererWorkerCount: {}", *error));
  }
  if (writer.refresh_green) writer.refresh_green();
  base::Json reply = rwc_detail(backend, sources);
  // These figures come from the value just written, whatever the card read from the sources. `ok`
  // tells whether the choice was saved, so it can be false although the file holds the value.
  reply["ok"] = choice_saved;
  reply["value"] = *value;
  reply["target"] = *value;
  reply["change"] = false;
  reply["msg"] =
      fmt::format("Listo: RendererWorkerCount = {} guardado en {} (sin tocar otros ajustes).", *value, file);
  // The file has the value; without the choice on disk the next start offers the recommendation again.
  if (!choice_saved) reply["msg"] = reply["msg"].get<std::string>() + " " + std::string(kChoiceForThisRun);
  return reply;
}

}  // namespace vq::home
