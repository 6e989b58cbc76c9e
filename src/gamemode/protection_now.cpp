/*
 * Gathers what never_touched needs at this moment: game pids and suite from the session if there
 * is one, and the foreground process, this process and the keep list in any case.
 */
#include "gamemode/protection_now.h"

#include "core/desktop.h"
#include "core/own_process.h"
#include "gamemode/game_session.h"
#include "gamemode/never_touched.h"
#include "gamemode/session_settings.h"

namespace vq::gamemode {

std::set<std::uint32_t> protected_pids_now(std::span<const core::ProcInfo> list,
                                           const std::set<std::string>& keep) {
  ProtectionFacts facts;
  if (const SharedGameSession session = game_session()) {
    // The lock lasts for this statement only; the pids are copied out, and the suite hook runs
    // without it.
    facts.game_pids = session->control.lock()->game_pids;
    if (session->hooks.suite) facts.suite = session->hooks.suite(list);
  }
  facts.foreground_pid = core::foreground_pid().value_or(0);
  facts.own_pid = core::current_process_id();
  facts.keep = keep;
  return never_touched(list, facts);
}

std::set<std::string> gsession_keep_set() {
  const SharedGameSession session = game_session();
  if (!session) return {};
  return keep_set(gsession_settings(*session->view));
}

}  // namespace vq::gamemode
