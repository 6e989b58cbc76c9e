// Which change of the plan is under way and how the last one of each kind ended. The page asks
// for it whenever the player opens it, so a change started before the player left is still shown,
// and a change never starts beside another one: two would nest their change points into one.
#pragma once

#include <cstdint>
#include <functional>

#include "base/guarded.h"
#include "base/json.h"

namespace vq::home {

enum class PlanChangeKind { apply, reapply };

// Spanish; the English row is in this folder's table.
inline constexpr const char* kPlanChangeBusy =
    "VQ Control ya está aplicando cambios del plan: espera a que termine y vuelve a intentarlo.";

class PlanChangeRuns {
 public:
  // Runs `change` and keeps its reply as the kind's last result. While a change of either kind runs,
  // `change` is not called and `busy_reply` is answered instead, leaving the state as it was.
  base::Json run(PlanChangeKind kind, const std::function<base::Json()>& change, base::Json busy_reply);

  // {apply: {running, run, result}, reapply: {...}, since}: `run` counts the changes started, so the
  // page tells one result from the next; `result` is null until one ended. `since` is when this record
  // was made (Unix seconds): the counts start again with each run of the program, and a window opened
  // again tells by it whether a result it remembers having shown is this run's.
  base::Json status() const;

 private:
  struct Slot {
    bool running = false;
    std::uint64_t run = 0;
    base::Json result;
  };
  struct State {
    Slot apply;
    Slot reapply;
  };
  static Slot& slot(State& state, PlanChangeKind kind) {
    return kind == PlanChangeKind::apply ? state.apply : state.reapply;
  }

  base::Guarded<State> state_;
  const std::int64_t since_ = made_at();

  static std::int64_t made_at();
};

// The busy answers, each in the form of its request's reply.
base::Json apply_busy_reply();
base::Json reapply_busy_reply();

}  // namespace vq::home
