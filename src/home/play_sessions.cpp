/*
 * Reads the stored play sessions, gives them ids and deletes the ones asked for. Deletion loads,
 * filters and rewrites under one lock, and matches on the same ids that load_sessions hands out.
 */
#include "home/play_sessions.h"

#include <fmt/format.h>

#include <mutex>

#include "base/counted_text.h"
#include "base/json_lookup.h"
#include "base/py_json.h"
#include "core/state_files.h"

namespace vq::home {
namespace {

// Guards deletions within this process. load_sessions does not take it: delete_sessions calls that
// function while holding the lock, and a std::mutex cannot be locked twice by one thread.
std::mutex& sessions_file_mutex() {
  static std::mutex mutex;
  return mutex;
}

using base::member_or_null;

bool listed(const base::Json& id, const base::Json& ids) {
  for (const base::Json& wanted : ids) {
    if (wanted == id) return true;
  }
  return false;
}

base::Json sessions_kept(const base::Json& sessions, const base::Json& body) {
  const base::Json* all = base::json_member(body, "all");
  // Only a real boolean true clears the list. Without it or a list of `ids`, every session is
  // kept.
  if (all && all->is_boolean() && all->get<bool>()) return base::Json::array();
  const base::Json* ids = base::json_array(base::json_member(body, "ids"));
  base::Json kept = base::Json::array();
  for (const base::Json& session : sessions) {
    if (ids && listed(member_or_null(session, "id"), *ids)) continue;
    kept.push_back(session);
  }
  return kept;
}

}  // namespace

base::Json sessions_with_ids(const base::Json& stored) {
  if (!stored.is_array()) return base::Json::array();
  base::Json sessions = stored;
  for (base::Json& session : sessions) {
    if (!session.is_object() || session.contains("id")) continue;
    // A start of "x" and 42 minutes give "x|42". Sessions equal in both share an id and are
    // therefore deleted together.
    session["id"] = fmt::format("{}|{}", base::py_str_plain(member_or_null(session, "start")),
                                base::py_str_plain(member_or_null(session, "minutes")));
  }
  return sessions;
}

base::Json load_sessions(const std::filesystem::path& folder) {
  const std::optional<base::Json> stored = core::read_json_file(folder / kSessionsFile);
  return stored ? sessions_with_ids(*stored) : base::Json::array();
}

base::Json delete_sessions(const std::filesystem::path& folder, const base::Json& body) {
  std::lock_guard guard(sessions_file_mutex());
  const base::Json sessions = load_sessions(folder);
  const base::Json kept = sessions_kept(sessions, body);
  if (const std::error_code error =
          core::write_file_atomic(folder / kSessionsFile, base::json_indented(kept, 2))) {
    return base::Json{{"ok", false}, {"msg", error.message()}};
  }
  // The count is the difference in size, so ids that match nothing do not inflate it: 5 sessions
  // with 3 kept report 2. An emptied list gets its own message, however it was emptied.
  const std::string msg = kept.empty()
                              ? std::string("Historial de sesiones vacío.")
                              : base::counted_text(sessions.size() - kept.size(), "Se eliminó 1 sesión.",
                                                   "Se eliminaron {} sesiones.");
  return base::Json{{"ok", true}, {"msg", msg}};
}

}  // namespace vq::home
