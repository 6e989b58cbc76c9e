#include "updater/apply_update.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <system_error>
#include <thread>

#include "base/file_path.h"
#include "base/sha1.h"
#include "base/unicode.h"
#include "core/detached_process.h"
#include "core/file_move.h"
#include "core/folder_tree.h"
#include "core/local_time.h"
#include "core/named_lock.h"
#include "core/state_files.h"
#include "update/zip_package.h"
#include "updater/update_check.h"
#include "updater/updater_state.h"

namespace vq::updater {

namespace fs = std::filesystem;
using base::Json;

namespace {

constexpr std::uint32_t kOldProgramWaitMs = 60'000;
constexpr auto kAfterOldProgram = std::chrono::milliseconds(1500);
constexpr int kMoveAttempts = 10;
constexpr auto kMoveRetryDelay = std::chrono::seconds(1);

// Entries of the install folder that belong to the user, never to a version.
constexpr std::string_view kKeptInstallEntries[] = {"data", "tools", "notas.md"};
// The user's own settings and key: kept unless the new version brings its own.
constexpr std::string_view kUserFiles[] = {"config.json", "clave_actualizaciones.pub"};
constexpr std::string_view kNotInstalled[] = {"data", "tools"};

struct UpdatePaths {
  fs::path install;
  fs::path data;
  fs::path log;
  fs::path result_file;
  fs::path backup;
  fs::path staging;
  fs::path journal;
};

UpdatePaths resolve_paths(const fs::path& given_install) {
  std::error_code error;
  fs::path install = fs::absolute(given_install, error);
  if (error) install = given_install;
  UpdatePaths paths;
  paths.install = install;
  paths.data = install / "data";
  const fs::path folder = paths.data / kUpdateFolderName;
  paths.log = folder / "actualizacion.log";
  paths.result_file = folder / kResultFileName;
  paths.backup = folder / "respaldo";
  paths.staging = folder / "nuevo";
  paths.journal = folder / kJournalFileName;
  return paths;
}

template <std::size_t N>
bool is_one_of(std::string_view name, const std::string_view (&names)[N]) {
  const std::string lower = base::to_lower_utf8(name);
  return std::find(std::begin(names), std::end(names), lower) != std::end(names);
}

// A link in the program's folder (ui\enlace pointing at a folder of the user's) goes aside and comes back
// as an entry, and a tree that holds one is removed without entering it.
void remove_tree_quietly(const fs::path& path) { (void)core::remove_tree(path); }

// A source that is the program's folder, its data or a parent of either must never be emptied: its
// files would be the ones moved aside, and deleting it afterwards would take the user's data along.
bool endangers_install(const fs::path& source, const UpdatePaths& paths) {
  return is_same_or_ancestor(source, paths.install) || is_same_or_ancestor(source, paths.data);
}

// The checks that keep a bad new version from replacing a working one, before anything moves.
std::optional<std::string> refuse_new_version(const fs::path& source, const UpdatePaths& paths) {
  if (endangers_install(source, paths)) {
    return "la carpeta de la versión nueva es la del programa o la contiene: " + base::path_to_utf8(source);
  }
  if (!core::is_plain_file(source / kProgramFileName)) {
    return "la versión nueva no trae " + std::string{kProgramFileName};
  }
  return std::nullopt;
}

bool new_version_has(const std::vector<std::string>& new_names, std::string_view name) {
  return std::any_of(new_names.begin(), new_names.end(),
                     [&](const std::string& entry) { return base::to_lower_utf8(entry) == name; });
}

bool stays_in_install(std::string_view name, const std::vector<std::string>& new_names) {
  if (is_one_of(name, kKeptInstallEntries)) return true;
  const std::string lower = base::to_lower_utf8(name);
  return is_one_of(name, kUserFiles) && !new_version_has(new_names, lower);
}

struct Moves {
  std::vector<std::string> moved;   // old entries now in the backup
  std::vector<std::string> placed;  // new entries now in the install folder
};

bool is_program_file(std::string_view name) { return base::to_lower_utf8(name) == kProgramFileName; }

// The old version's entries that go aside, the program last: until the new program is in place the
// folder keeps one that starts.
base::Result<std::vector<std::string>> old_entries_to_move(const UpdatePaths& paths,
                                                           const std::vector<std::string>& new_names) {
  base::Result<std::vector<std::string>> names = sorted_names(paths.install);
  if (!names) return names;
  std::vector<std::string> moving;
  for (const std::string& name : *names) {
    if (!stays_in_install(name, new_names)) moving.push_back(name);
  }
  std::stable_partition(moving.begin(), moving.end(),
                        [](const std::string& name) { return !is_program_file(name); });
  return moving;
}

// The new version's entries in the order they are put in place, the program first, so that the
// folder lacks a program only between two renames.
std::vector<std::string> new_entries_in_order(std::vector<std::string> new_names) {
  std::stable_partition(new_names.begin(), new_names.end(), is_program_file);
  return new_names;
}

// The program is copied aside rather than moved, and the new one later renamed over it, so that the
// folder always holds a program that starts, whenever the install is cut off.
std::optional<std::string> move_old_version_aside(const UpdatePaths& paths,
                                                  const std::vector<std::string>& old_names, Moves& moves) {
  for (const std::string& name : old_names) {
    const fs::path entry = base::path_from_utf8(name);
    if (is_program_file(name)) {
      std::error_code error;
      fs::create_directories(paths.backup, error);
      if (!error)
        fs::copy_file(paths.install / entry, paths.backup / entry, fs::copy_options::overwrite_existing,
                      error);
      if (error) return error.message();
    } else if (auto error = move_with_retry(paths.install / entry, paths.backup / entry)) {
      return error;
    }
    moves.moved.push_back(name);
  }
  return std::nullopt;
}

bool exists_quietly(const fs::path& path) { return core::entry_exists(path); }

std::optional<std::string> put_new_version_in_place(const UpdatePaths& paths, const fs::path& source,
                                                    const std::vector<std::string>& new_names, Moves& moves) {
  for (const std::string& name : new_names) {
    if (is_one_of(name, kNotInstalled)) continue;
    const fs::path entry = base::path_from_utf8(name);
    // What stayed in the install folder is the user's (notas.md): it is not written over; the
    // program replaces the old one, whose copy is aside. An entry no longer in the source was put in
    // place by an install that was cut off.
    if (!exists_quietly(source / entry)) continue;
    if (!is_program_file(name) && exists_quietly(paths.install / entry)) continue;
    if (auto error = move_with_retry(source / entry, paths.install / entry)) return error;
    moves.placed.push_back(name);
  }
  return std::nullopt;
}

// Puts the old version back from what the folders hold, so that it can run again after being cut
// off itself: a new entry is in place when the source lacks it and the install holds it (with the old
// one of that name aside); it goes back into the source, and then each old entry aside comes back.
void roll_back(const UpdatePaths& paths, const fs::path& source, const std::vector<std::string>& old_names,
               const std::vector<std::string>& new_names) {
  const auto was_old = [&](const std::string& name) {
    return std::find(old_names.begin(), old_names.end(), name) != old_names.end();
  };
  // The old program's copy goes back over the new one in one rename: the folder never lacks one.
  const fs::path program{kProgramFileName};
  if (!exists_quietly(source / program) && exists_quietly(paths.backup / program)) {
    if (auto error = move_with_retry(paths.backup / program, paths.install / program)) {
      update_log_line(paths.log, "  no se pudo restaurar " + std::string{kProgramFileName} + ": " + *error);
    }
  }
  for (const std::string& name : new_names) {
    if (is_one_of(name, kNotInstalled) || is_program_file(name)) continue;
    const fs::path entry = base::path_from_utf8(name);
    if (exists_quietly(source / entry) || !exists_quietly(paths.install / entry)) continue;
    if (was_old(name) && !exists_quietly(paths.backup / entry)) continue;
    if (auto error = move_with_retry(paths.install / entry, source / entry)) {
      update_log_line(paths.log, "  no se pudo quitar " + name + ": " + *error);
    }
  }
  for (const std::string& name : old_names) {
    const fs::path entry = base::path_from_utf8(name);
    if (!exists_quietly(paths.backup / entry) || exists_quietly(paths.install / entry)) continue;
    if (auto error = move_with_retry(paths.backup / entry, paths.install / entry)) {
      update_log_line(paths.log, "  no se pudo restaurar " + name + ": " + *error);
    }
  }
}

Json text_array(const std::vector<std::string>& texts) {
  Json array = Json::array();
  for (const std::string& text : texts) array.push_back(text);
  return array;
}

std::vector<std::string> texts_of(const Json* array) {
  std::vector<std::string> texts;
  if (array == nullptr || !array->is_array()) return texts;
  for (const Json& text : *array) {
    if (text.is_string()) texts.push_back(text.get<std::string>());
  }
  return texts;
}

// The journal of an install under way, written before the first entry moves: what a start of the
// program needs to finish it or roll it back when the install was cut off.
void write_journal(const UpdatePaths& paths, const ApplyUpdateArgs& args, const fs::path& source,
                   const std::vector<std::string>& old_names, const std::vector<std::string>& new_names,
                   std::string_view phase) {
  Json journal = Json::object();
  journal["version"] = args.version;
  journal["from"] = args.from;
  journal["phase"] = std::string{phase};
  journal["source"] = base::path_to_utf8(source);
  journal["old"] = text_array(old_names);
  journal["new"] = text_array(new_names);
  (void)core::write_json_atomic(paths.journal, journal);
}

void wait_for_old_program(std::uint32_t pid) {
  if (pid == 0) return;
  (void)core::wait_for_process_end(pid, kOldProgramWaitMs);
  std::this_thread::sleep_for(kAfterOldProgram);
}

void relaunch(const UpdatePaths& paths, bool quiet) {
  const fs::path program = paths.install / kProgramFileName;
  std::error_code error;
  if (!fs::exists(program, error)) {
    update_log_line(paths.log,
                    "No se pudo volver a abrir VQ Control: no se encontró " + std::string{kProgramFileName});
    return;
  }
  std::vector<std::string> args{"--no-elevate"};
  if (quiet) args.emplace_back("--no-window");
  if (auto start_error = core::start_detached_process(program, args, paths.install)) {
    update_log_line(paths.log, "No se pudo volver a abrir VQ Control: " + *start_error);
  }
}

// Another install of the folder kept its lock the whole wait: nothing moves and the outcome says why.
// Whoever holds the lock brings the program back (an installer at its end, a start as it goes on);
// a copy started now would hold the program's files while they move.
Json refuse_install(const UpdatePaths& paths, Json result) {
  result["error"] = std::string{kInstallUnderWay};
  update_log_line(paths.log, "ERROR: " + std::string{kInstallUnderWay} + ".");
  (void)core::write_json_atomic(paths.result_file, result);
  return result;
}

// The new version's source and its file count, or why it cannot be used.
struct PreparedSource {
  fs::path folder;
  std::size_t files = 0;
};

base::Result<PreparedSource> prepare_source(const fs::path& given, const UpdatePaths& paths) {
  if (core::is_plain_file(given)) {
    base::Result<std::size_t> files = update::extract_update_zip(given, paths.staging, core::remove_tree);
    if (!files) return base::failure(files.error());
    return PreparedSource{paths.staging, *files};
  }
  if (!core::is_real_folder(given)) {
    return base::failure("no existe la carpeta de la versión nueva: " + base::path_to_utf8(given));
  }
  return PreparedSource{given, count_files(given)};
}

// The source goes at the end either way, but never when it holds the program or its data, and never
// through a link.
void remove_source(const fs::path& source, const UpdatePaths& paths) {
  if (source.empty() || core::is_link(source) || endangers_install(source, paths)) return;
  remove_tree_quietly(source);
}

}  // namespace

std::string install_lock_name(const fs::path& install) {
  std::error_code error;
  fs::path folder = fs::absolute(install, error);
  if (error) folder = install;
  std::string text = base::to_lower_utf8(base::path_to_utf8(folder.lexically_normal()));
  while (!text.empty() && (text.back() == '\\' || text.back() == '/')) text.pop_back();
  return "VQControl-instalacion-" + base::sha1_hex(text);
}

bool is_same_or_ancestor(const fs::path& folder, const fs::path& protected_path) {
  std::error_code error;
  const fs::path outer = fs::weakly_canonical(fs::absolute(folder, error), error).lexically_normal();
  const fs::path inner = fs::weakly_canonical(fs::absolute(protected_path, error), error).lexically_normal();
  auto outer_part = outer.begin();
  auto inner_part = inner.begin();
  for (; outer_part != outer.end(); ++outer_part, ++inner_part) {
    if (outer_part->empty()) continue;  // the trailing separator of "C:\a\"
    if (inner_part == inner.end()) return false;
    if (base::to_lower_utf8(base::path_to_utf8(*outer_part)) !=
        base::to_lower_utf8(base::path_to_utf8(*inner_part))) {
      return false;
    }
  }
  return true;
}

void update_log_line(const fs::path& log, std::string_view text) {
  std::ofstream out(log, std::ios::binary | std::ios::app);
  if (!out) return;
  out << core::format_local_time(unix_now(), "%Y-%m-%d %H:%M:%S") << ' ' << text << '\n';
}

std::optional<std::string> move_with_retry(const fs::path& from, const fs::path& to) {
  std::error_code error;
  fs::create_directories(to.parent_path(), error);
  if (error) return error.message();
  for (int attempt = 1;; ++attempt) {
    const std::optional<core::MoveFailure> failure = core::move_path(from, to);
    if (!failure) return std::nullopt;
    if (!failure->in_use || attempt == kMoveAttempts) return failure->text;
    std::this_thread::sleep_for(kMoveRetryDelay);
  }
}

std::size_t count_files(const fs::path& folder) {
  std::error_code error;
  fs::directory_iterator entries(folder, error);
  if (error) return 0;
  std::size_t count = 0;
  for (const fs::directory_entry& entry : entries) {
    count += core::is_real_folder(entry.path()) ? count_files(entry.path()) : 1;
  }
  return count;
}

base::Result<std::vector<std::string>> sorted_names(const fs::path& folder) {
  std::error_code error;
  fs::directory_iterator entries(folder, error);
  if (error) return base::failure(error.message());
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : entries)
    names.push_back(base::path_to_utf8(entry.path().filename()));
  std::sort(names.begin(), names.end());
  return names;
}

Json apply_update(const ApplyUpdateArgs& args) {
  const UpdatePaths paths = resolve_paths(args.install);
  std::error_code ignored;
  fs::create_directories(paths.log.parent_path(), ignored);
  Json result = Json::object();
  result["ok"] = false;
  result["version"] = args.version;
  result["from"] = args.from;
  const double started = unix_now();
  result["time"] = std::isfinite(started) ? Json(started) : Json(nullptr);
  update_log_line(paths.log, "Instalando v" + args.version + " sobre v" + args.from + " en " +
                                 base::path_to_utf8(paths.install));
  const std::optional<core::NamedLock> lock =
      core::NamedLock::take(install_lock_name(paths.install), kInstallLockWaitMs);
  if (!lock) return refuse_install(paths, std::move(result));
  wait_for_old_program(args.pid);
  remove_tree_quietly(paths.backup);

  Moves moves;
  fs::path source;
  std::optional<std::string> failure;
  base::Result<PreparedSource> prepared = prepare_source(args.new_version, paths);
  if (!prepared) {
    failure = prepared.error();
    source = core::is_real_folder(args.new_version) ? args.new_version : paths.staging;
  } else {
    source = prepared->folder;
    failure = refuse_new_version(source, paths);
  }
  std::vector<std::string> new_names;
  std::vector<std::string> old_names;
  if (!failure) {
    base::Result<std::vector<std::string>> names = sorted_names(source);
    if (names) {
      new_names = new_entries_in_order(std::move(*names));
    } else {
      failure = names.error();
    }
  }
  if (!failure) {
    base::Result<std::vector<std::string>> names = old_entries_to_move(paths, new_names);
    if (names) {
      old_names = std::move(*names);
    } else {
      failure = names.error();
    }
  }
  const bool moving = !failure;
  if (moving) {
    write_journal(paths, args, source, old_names, new_names, "install");
    failure = move_old_version_aside(paths, old_names, moves);
  }
  if (!failure) failure = put_new_version_in_place(paths, source, new_names, moves);

  if (!failure) {
    result["ok"] = true;
    result["files"] = prepared->files;
    result["clean"] = true;
    update_log_line(paths.log, "Listo: instalación limpia, " + std::to_string(prepared->files) +
                                   " archivo(s); se quitaron " + std::to_string(moves.moved.size()) +
                                   " elemento(s) de la versión anterior.");
    remove_tree_quietly(paths.backup);
  } else {
    result["error"] = *failure;
    update_log_line(paths.log, "ERROR: " + *failure + ". Restaurando la versión anterior…");
    if (moving) {
      write_journal(paths, args, source, old_names, new_names, "roll_back");
      roll_back(paths, source, old_names, new_names);
    }
  }
  std::error_code journal_error;
  fs::remove(paths.journal, journal_error);
  remove_source(source, paths);
  (void)core::write_json_atomic(paths.result_file, result);
  if (!args.no_relaunch) relaunch(paths, args.quiet);
  return result;
}

bool recover_interrupted_install(const fs::path& install) {
  const UpdatePaths paths = resolve_paths(install);
  std::error_code ignored;
  if (!fs::exists(paths.journal, ignored)) return false;
  // An installer at work holds the lock, and its journal is its own; a killed one's is free.
  const std::optional<core::NamedLock> lock = core::NamedLock::take(install_lock_name(paths.install), 0);
  if (!lock) return false;
  const std::optional<Json> journal = core::read_json_file(paths.journal);
  const auto text = [&](const char* key) {
    if (!journal || !journal->is_object()) return std::string();
    const auto found = journal->find(key);
    return found != journal->end() && found->is_string() ? found->get<std::string>() : std::string();
  };
  const auto member = [&](const char* key) -> const Json* {
    if (!journal || !journal->is_object()) return nullptr;
    const auto found = journal->find(key);
    return found == journal->end() ? nullptr : &*found;
  };
  const std::vector<std::string> old_names = texts_of(member("old"));
  const std::vector<std::string> new_names = texts_of(member("new"));
  const fs::path source = base::path_from_utf8(text("source"));
  // A journal that says nothing usable cannot guide anything: it only goes.
  if (source.empty() || new_names.empty()) {
    fs::remove(paths.journal, ignored);
    return false;
  }
  ApplyUpdateArgs args;
  args.version = text("version");
  args.from = text("from");

  Json result = Json::object();
  result["ok"] = false;
  result["version"] = args.version;
  result["from"] = args.from;
  const double now = unix_now();
  result["time"] = std::isfinite(now) ? Json(now) : Json(nullptr);
  // The new program leaves the source first: once it is in place the install goes forward.
  const bool forward = text("phase") == "install" && !exists_quietly(source / kProgramFileName) &&
                       exists_quietly(paths.install / kProgramFileName);
  Moves moves;
  std::optional<std::string> failure;
  if (forward) failure = put_new_version_in_place(paths, source, new_names, moves);
  if (forward && !failure) {
    result["ok"] = true;
    update_log_line(paths.log,
                    "La instalación de v" + args.version +
                        " se interrumpió con la versión nueva ya en su lugar: se terminó al abrir.");
    remove_tree_quietly(paths.backup);
  } else {
    result["error"] = failure ? *failure : std::string{kInterruptedInstall};
    update_log_line(paths.log, "La instalación de v" + args.version +
                                   " se interrumpió: se restauró la versión anterior al abrir.");
    write_journal(paths, args, source, old_names, new_names, "roll_back");
    roll_back(paths, source, old_names, new_names);
  }
  fs::remove(paths.journal, ignored);
  remove_source(source, paths);
  (void)core::write_json_atomic(paths.result_file, result);
  return true;
}

}  // namespace vq::updater
