/*
 * Lets one plan change run at a time and remembers how the last of each kind ended. run claims a
 * slot under the lock, calls the change with the lock released, and stores the result when it
 * leaves; status can therefore answer while a change is under way. The busy replies mirror the
 * fields of the normal ones.
 */
#include "home/plan_apply_state.h"

#include <chrono>

namespace vq::home {
namespace {

base::Json slot_json(bool running, std::uint64_t run, const base::Json& result) {
  base::Json slot = base::Json::object();
  slot["running"] = running;
  slot["run"] = run;
  slot["result"] = result;
  return slot;
}

// What both busy answers begin with: nothing done and nothing failed.
base::Json nothing_done() {
  base::Json reply = base::Json::object();
  reply["ok"] = false;
  reply["done"] = base::Json::array();
  reply["errors"] = base::Json::array();
  return reply;
}

}  // namespace

base::Json PlanChangeRuns::run(PlanChangeKind kind, const std::function<base::Json()>& change,
                               base::Json busy_reply) {
  {
    auto state = state_.lock();
    // Checked and claimed under the same lock, so two simultaneous calls cannot both pass.
    if (state->apply.running || state->reapply.running) return busy_reply;
    Slot& mine = slot(*state, kind);
    mine.running = true;
    ++mine.run;
  }
  // Whatever happens inside, the next change must be able to start.
  struct Finish {
    PlanChangeRuns& runs;
    PlanChangeKind kind;
    base::Json result;
    // Runs on a normal return and on an exception alike. If `change` throws, the stored result is
    // null.
    ~Finish() {
      auto state = runs.state_.lock();
      Slot& mine = slot(*state, kind);
      mine.running = false;
      mine.result = std::move(result);
    }
  } finish{*this, kind, base::Json()};
  base::Json reply = change();
  // A copy, because the destructor moves this one into the slot while the caller gets `reply`.
  finish.result = reply;
  return reply;
}

base::Json PlanChangeRuns::status() const {
  const auto state = state_.lock();
  base::Json reply = base::Json::object();
  reply["apply"] = slot_json(state->apply.running, state->apply.run, state->apply.result);
  reply["reapply"] = slot_json(state->reapply.running, state->reapply.run, state->reapply.result);
  reply["since"] = since_;
  return reply;
}

std::int64_t PlanChangeRuns::made_at() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

base::Json apply_busy_reply() {
  base::Json reply = nothing_done();
  reply["reboot"] = false;
  reply["manual"] = base::Json::array();
  reply["manual_how"] = base::Json::array();
  reply["msg"] = kPlanChangeBusy;
  reply["skipped_game"] = nullptr;
  return reply;
}

base::Json reapply_busy_reply() {
  base::Json reply = nothing_done();
  reply["msg"] = kPlanChangeBusy;
  return reply;
}

}  // namespace vq::home
