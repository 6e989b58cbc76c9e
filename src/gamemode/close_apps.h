// Closing apps for the game and opening them again after it. Each app is recorded in
// cerrar_al_jugar.json before it is asked to close; an app that stays open (a window asking about
// unsaved work) is left as it is and, still open after the game, is not started again, and only
// processes without a window are ended. OneDrive keeps its own record, so that it is started the way it
// expects.
#pragma once

#include <filesystem>
#include <set>
#include <string>

namespace vq::gamemode {

// Starts the close worker for the apps the user marked, at the game's start; returns at once.
// `keep`: executable names, lower case, that are never closed.
void spawn_close_apps(std::set<std::string> keep);

// At the game's start, as the pause settings ask: the close worker for the marked apps and, in the
// aggressive mode, the scan as well, each on a thread of its own, with the session's keep list.
void close_apps_for_game(bool aggressive);

// The aggressive mode's scan, on the caller's thread: every windowed app that is not protected.
void aggressive_close_scan(const std::set<std::string>& keep);

// The same two on a chosen data folder, on the caller's thread.
void close_listed_apps(const std::filesystem::path& data_dir, const std::set<std::string>& keep);
void close_aggressively(const std::filesystem::path& data_dir, const std::set<std::string>& keep);

// On a thread, starts the recorded services again and reopens the recorded apps without elevation,
// each once the process recorded has ended (it waits a while for those still ending) and unless
// another copy runs already; what is back then leaves the record, so an exit or a crash in between
// repeats it at the next start. An app whose recorded process still runs after the wait never
// closed: it is left as it is and leaves the record. Nothing without a record, and nothing more while a
// reopening is under way.
void closeapps_reopen();
void closeapps_reopen(const std::filesystem::path& data_dir);

}  // namespace vq::gamemode
