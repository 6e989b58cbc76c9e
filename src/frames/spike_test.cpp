/*
 * Runs a staged experiment during a live game: spikes are measured with everything running, then
 * with parts of the program paused, then with everything running again, and the drop in spikes
 * decides what to blame. A start request fills the list of phases, and repeated ticks carry the
 * run through preparation, settling and measuring, returning the pauses that apply at that moment.
 * Each finished phase leaves one JSON result; after the last one the results become a conclusion
 * that status reports until it is cleared or a new run starts. The run's progress lives in one
 * locked state, which requests, ticks and status reads share.
 */
#include "frames/spike_test.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "base/json_lookup.h"
#include "base/rounding.h"
#include "core/thread.h"
#include "frames/frame_windows.h"
#include "frames/spike_detector.h"

namespace vq::frames {
namespace {

using base::Json;

// Each phase lasts 15 s and its first 3 s are discarded, so about 12 s are measured. The 9 s
// minimum therefore tolerates roughly 3 s lost to frames too long for the detector to count.
constexpr double kPrepSecs = 10;
constexpr double kSettleSecs = 3;
constexpr double kPhaseSecs = 15;
constexpr std::size_t kMinPhaseFrames = 120;
constexpr double kMinMeasuredSecs = 9;
// A phase must stay below this number, so one tick without frames while measuring is tolerated and
// a second one invalidates the phase.
constexpr double kMaxMisses = 2;
constexpr double kFewSpikesPer10s = 1.5;
// The start and the end disagree when they differ by more than this share of the higher one.
constexpr double kDriftShare = 0.6;
// A pause clears the spikes when it leaves at most these shares of the mean and of the lower baseline.
constexpr double kClearedShareOfMean = 0.35;
constexpr double kClearedShareOfLowest = 0.5;

const std::vector<Tone> kStartTone{{880, 120}};
const std::vector<Tone> kEndTones{{880, 120}, {1100, 160}};

// The views point at string literals, so they can be handed out freely. The first pause flag is
// set in every row of the table and also during preparation; the other three are what
// distinguishes one phase from another.
struct PhaseInfo {
  std::string_view id, label;
  SpikeTestPauses pauses;
};

// The ids are keys: start queues them, the conclusion looks results up by them, and kCauses
// repeats those of the paused phases. Renaming one here means renaming it in all those places.
constexpr std::array kPhases{
    PhaseInfo{"base", "Todo normal", {true, false, false, false}},
    PhaseInfo{"mon", "Sin lecturas de sensores y procesos de VQ Control", {true, true, false, false}},
    PhaseInfo{"net",
              "Sin las mediciones de red de VQ Control (pings y lectura de paquetes)",
              {true, false, true, false}},
    PhaseInfo{"ov", "Sin el overlay", {true, false, false, true}},
    PhaseInfo{
        "all", "Todo lo de VQ Control en pausa a la vez (solo siguen los FPS)", {true, true, true, true}},
    PhaseInfo{"base2", "Todo normal otra vez", {true, false, false, false}},
};

const PhaseInfo* phase_info(std::string_view id) {
  for (const PhaseInfo& p : kPhases) {
    if (p.id == id) return &p;
  }
  return nullptr;
}

// What to tell the user when the phase with this id cleared the spikes. The culprit is a
// machine-readable value in the result, while the title and sentence are shown as text.
struct Cause {
  std::string_view id, culprit, title, sentence;
};

// Every id that cleared_phases can return needs a row here, because own_cause uses the row it
// finds without a null check.
constexpr std::array kCauses{
    Cause{"mon", "light", "La causa son las lecturas de sensores de VQ Control",
          "Al pausar las lecturas de sensores y procesos (NVIDIA, temperaturas, contadores de Windows y la "
          "lista "
          "de procesos) los picos casi desaparecieron. Activa el «Modo ligero mientras juegas»: con el juego "
          "abierto esas lecturas se hacen cada 5 s en lugar de cada segundo. Los FPS, la gráfica de "
          "frametime y "
          "el ping siguen en vivo."},
    Cause{
        "net", "light", "La causa son las mediciones de red de VQ Control",
        "Al pausar los pings de cada segundo y la lectura de paquetes, los picos casi desaparecieron. Activa "
        "el «Modo ligero mientras juegas»: con el juego abierto se deja de hacer ping a Internet y al router "
        "cada segundo (el ping al servidor de VQ sigue)."},
    Cause{
        "ov", "overlay_off", "La causa es el overlay",
        "Al ocultar el overlay los picos casi desaparecieron. Apágalo mientras juegas, o muestra menos datos "
        "(la gráfica de frametime es la que más se redibuja)."},
    Cause{"all", "light", "La causa es el monitoreo de VQ Control en conjunto",
          "Ninguna parte sola los quitó, pero con todo el monitoreo de VQ Control en pausa los picos casi "
          "desaparecieron. Activa el «Modo ligero mientras juegas»: con el juego abierto se mide mucho menos "
          "seguido (los FPS, la gráfica de frametime y el ping al servidor siguen en vivo)."},
};

Json reply(bool ok, std::string_view msg) { return Json{{"ok", ok}, {"msg", msg}}; }

// A valid phase's spikes per 10 s, or nothing.
std::optional<double> phase_rate(const Json& phase) {
  // Results of failed phases may hold nothing but valid, id and label, so validity is tested
  // before the rate is looked up. The detector also writes a null rate when it counted no time,
  // hence the number check.
  if (!base::json_get_bool(phase, "valid", false)) return std::nullopt;
  const Json* rate = base::json_member(phase, "per_10s");
  if (!rate || !rate->is_number()) return std::nullopt;
  return rate->get<double>();
}

// The pointer refers to an element of the vector, so it lasts only while the vector is left
// unchanged. Null means that the phase has no result, which is normal for "ov" when the run
// started without the overlay.
const Json* phase_result(const std::vector<Json>& phases, std::string_view id) {
  for (const Json& p : phases) {
    if (base::json_get_text(p, "id") == id) return &p;
  }
  return nullptr;
}

// Judges only the frames that arrived after the cursor, which tick takes when settling ends. Too
// few frames give a bare invalid result; otherwise the detector's output is kept even if the phase
// turns out invalid, so its numbers still reach the report.
Json measure_phase(const FrameHub& hub, std::uint64_t cursor, double misses) {
  const std::optional<FrameSeries> frames = frame_times_since(hub, cursor);
  if (!frames || frames->ft.size() < kMinPhaseFrames) return Json{{"valid", false}};
  Json result = detect_spikes(frames->ft, frames->gb, frames->cb, frames->cw);
  double sum = 0;
  for (double v : frames->ft) sum += v;
  // Average FPS over all frames, including the long ones that dur leaves out: 1200 frames adding
  // up to 12000 ms give 1200 * 1000 / 12000 = 100.
  result["fps"] = base::json_number(round_to(static_cast<double>(frames->ft.size()) * 1000 / sum, 1));
  const double dur = base::json_get_double(result, "dur", 0);
  // The detector's dur adds up only frames below its ceiling, so a loading screen made of very
  // long frames shortens it. If 4 of 12 s go that way, 8 s remain and the phase is invalid.
  result["valid"] = misses < kMaxMisses && dur >= kMinMeasuredSecs;
  return result;
}

Json failure(std::string_view title, std::string_view text, Json phases) {
  return Json{{"ok", false}, {"title", title}, {"text", text}, {"phases", std::move(phases)}};
}

// The spikes per 10 s of the valid phases with everything running, at the start and at the end.
struct Baseline {
  // One or two entries, since an unmeasured phase adds none. With a single entry the mean, low and
  // high are equal.
  std::vector<double> rates;
  double mean = 0;
  double low = 0;
  double high = 0;
};

// One valid phase with everything running is enough to go on; nothing is returned only when both
// failed. The early return also keeps the minimum and maximum from being read from an empty list.
std::optional<Baseline> baseline_of(const std::vector<Json>& phases) {
  Baseline baseline;
  for (std::string_view id : {"base", "base2"}) {
    if (const Json* p = phase_result(phases, id)) {
      if (auto rate = phase_rate(*p)) baseline.rates.push_back(*rate);
    }
  }
  if (baseline.rates.empty()) return std::nullopt;
  baseline.mean = mean_of(baseline.rates);
  baseline.low = *std::min_element(baseline.rates.begin(), baseline.rates.end());
  baseline.high = *std::max_element(baseline.rates.begin(), baseline.rates.end());
  return baseline;
}

Json could_not_measure(Json phases) {
  return failure(
      "La prueba no pudo medir los cuadros",
      "El juego no estuvo dibujando cuadros durante la prueba (¿estabas en un menú, en otra ventana "
      "o en una pantalla de carga?). Repite la prueba quedándote dentro del juego.",
      std::move(phases));
}

// Unlike a failure this is an ok result: the measurement worked, but a null culprit says that
// there was too little to compare.
Json too_few_spikes(double mean, Json phases) {
  return Json{
      {"ok", true},
      {"culprit", nullptr},
      {"title", "Casi no hubo micro-picos durante la prueba"},
      {"text", fmt::format("Con todo normal hubo {:.1f} micro-picos cada 10 s: muy pocos para saber la "
                           "causa. Repite la prueba en el lugar del juego donde los ves (o mientras "
                           "grabas una captura, si ahí es donde aparecen).",
                           mean)},
      {"phases", std::move(phases)}};
}

// A warning when the spikes at the start and at the end of the test were far apart.
std::string_view drift_note(const Baseline& baseline) {
  // Needs both rates. With 10 and 3 the gap of 7 exceeds 0.6 * 10 = 6 and the note appears; with
  // 10 and 5 it does not.
  const bool drifted =
      baseline.rates.size() == 2 && baseline.high - baseline.low > kDriftShare * baseline.high;
  return drifted ? " Ojo: los picos cambiaron bastante entre el inicio y el final de la prueba; si puedes, "
                   "repítela para confirmar."
                 : "";
}

// How often the spikes came back, as the first phase with everything running measured it.
std::string period_note(const std::vector<Json>& phases) {
  // The last phase is consulted only when the first has no result at all. A first phase that found
  // no regular period gives an empty note, which drops out of the final sentence.
  const Json* source = phase_result(phases, "base");
  if (!source) source = phase_result(phases, "base2");
  if (!source) return {};
  const Json* period = base::json_member(*source, "period");
  if (!period || !period->is_number()) return {};
  return fmt::format(" (se repetían cada {:.2f} s)", period->get<double>());
}

struct Cleared {
  std::string_view id;
  double rate;
};

// The paused parts whose pause almost took the spikes away, the fewest spikes first; the whole pause
// only when no single part did it.
std::vector<Cleared> cleared_phases(const std::vector<Json>& phases, const Baseline& baseline) {
  // Gives the phase's rate if its pause cleared the spikes. A missing or invalid phase gives
  // nothing, so a pause during which the game stopped drawing is not mistaken for a cure.
  auto clears = [&](std::string_view id) -> std::optional<double> {
    const Json* p = phase_result(phases, id);
    if (!p) return std::nullopt;
    const std::optional<double> rate = phase_rate(*p);
    if (rate && *rate <= kClearedShareOfMean * baseline.mean && *rate <= kClearedShareOfLowest * baseline.low)
      return rate;
    return std::nullopt;
  };
  std::vector<Cleared> cleared;
  for (std::string_view id : {"mon", "net", "ov"}) {
    if (auto rate = clears(id)) cleared.push_back({id, *rate});
  }
  // The front element becomes the culprit. The stable sort settles equal rates by the order of the
  // list above: mon, then net, then ov.
  std::stable_sort(cleared.begin(), cleared.end(),
                   [](const Cleared& a, const Cleared& b) { return a.rate < b.rate; });
  if (cleared.empty()) {
    if (auto rate = clears("all")) cleared.push_back({"all", *rate});
  }
  return cleared;
}

// Tells "the pauses did not help" apart from "no pause could be measured"; the two phases with
// everything running do not count as evidence.
bool any_paused_phase_measured(const std::vector<Json>& phases) {
  return std::any_of(phases.begin(), phases.end(), [](const Json& p) {
    const std::string id = base::json_get_text(p, "id");
    return id != "base" && id != "base2" && phase_rate(p).has_value();
  });
}

// The part of the program to blame: the one whose pause cleared the most, and the others that helped.
Json own_cause(const std::vector<Cleared>& cleared, double mean, std::string_view period,
               std::string_view drift, Json phases) {
  // Expects a non-empty list. Its front selects the cause, and the rest, from index 1 on, are only
  // mentioned as having helped too.
  const Cause* cause = nullptr;
  for (const Cause& c : kCauses) {
    if (c.id == cleared.front().id) cause = &c;
  }
  std::string also_note;
  if (cleared.size() > 1) {
    std::string labels;
    for (std::size_t i = 1; i < cleared.size(); ++i) {
      if (i > 1) labels += "; ";
      labels += spiketest_phase_label(cleared[i].id);
    }
    also_note = fmt::format(" También bajaron con: {}.", labels);
  }
  return Json{{"ok", true},
              {"culprit", cause->culprit},
              {"title", cause->title},
              {"text", fmt::format("{} Con todo normal: {:.1f} picos cada 10 s{}; en pausa: {:.1f}.{}{}",
                                   cause->sentence, mean, period, cleared.front().rate, also_note, drift)},
              {"phases", std::move(phases)}};
}

}  // namespace

std::string_view spiketest_phase_label(std::string_view id) {
  const PhaseInfo* info = phase_info(id);
  return info ? info->label : std::string_view();
}

// The order of the checks matters: without a baseline there is nothing to compare with, and with a
// low one the cleared limits would be close to zero. For example, baselines of 4 and 4 give limits
// of 1.4 and 2.0, so a mon rate of 1.0 blames mon, while rates of 3 in every paused phase blame
// something external. Each outcome carries the phase results along.
Json spike_test_conclusion(const std::vector<Json>& phases) {
  const Json phase_array(phases);
  const std::optional<Baseline> baseline = baseline_of(phases);
  if (!baseline) return could_not_measure(phase_array);
  if (baseline->mean < kFewSpikesPer10s) return too_few_spikes(baseline->mean, phase_array);
  const std::string_view drift = drift_note(*baseline);
  const std::string period = period_note(phases);
  const std::vector<Cleared> cleared = cleared_phases(phases, *baseline);
  if (!cleared.empty()) return own_cause(cleared, baseline->mean, period, drift, phase_array);
  // Blaming another program needs at least one paused phase that was measured.
  if (!any_paused_phase_measured(phases)) return could_not_measure(phase_array);
  return Json{
      {"ok", true},
      {"culprit", "external"},
      {"title", "No es VQ Control"},
      {"text", fmt::format("Los micro-picos siguieron igual con cada parte de VQ Control en pausa, y "
                           "también con todo en pausa a la vez ({:.1f} cada 10 s{}). La causa es otro "
                           "programa o un driver. Revisa la lista de programas de monitoreo, RGB y "
                           "periféricos de abajo: ciérralos uno por uno y repite la prueba. Si siguen, "
                           "usa LatencyMon (gratis) con el juego abierto: dice qué driver tarda más.{}",
                           baseline->mean, period, drift)},
      {"phases", phase_array}};
}

SpikeTest::SpikeTest(TonePlayer play_tones) : play_tones_(std::move(play_tones)) {}

// tick calls this while holding the state lock, so playing happens on a separate thread and does
// not hold up status or action. The thread owns copies of the player and the tones, and so does
// not depend on this object's lifetime. An empty player means silence.
void SpikeTest::beep(std::vector<Tone> tones) const {
  if (!play_tones_) return;
  // The result does not depend on the sound: a thread that cannot start only loses the signal.
  core::start_detached_thread("pitido", [play = play_tones_, tones = std::move(tones)] { play(tones); });
}

Json SpikeTest::action(const Json& body, bool game_running, bool frames_arriving, bool overlay_on,
                       double now) {
  const std::string action = base::json_get_text(body, "action");
  // Held until the return, so the idle check and the filling of the new run are one step that no
  // tick can interrupt.
  auto s = state_.lock();
  if (action == "start") {
    if (s->stage != Stage::idle) return reply(false, "La prueba ya está en curso.");
    if (!game_running) return reply(false, "Abre el juego primero: la prueba mide sus cuadros.");
    if (!frames_arriving) {
      return reply(
          false,
          "Todavía no llegan los FPS del juego. Entra a una partida o al campo de práctica y vuelve a "
          "intentarlo.");
    }
    s->last_result.reset();
    // The phases with everything running enclose the paused ones, which lets drift over the run be
    // noticed. The overlay phase is queued only if there is an overlay to hide. Six phases take 10
    // + 6 * 15 = 100 s, five take 85 s.
    s->phase_ids = {"base", "mon", "net"};
    if (overlay_on) s->phase_ids.emplace_back("ov");
    s->phase_ids.emplace_back("all");
    s->phase_ids.emplace_back("base2");
    s->stage = Stage::settling;
    // A negative position marks the preparation time, during which phase_start is the start of the
    // countdown rather than of a phase.
    s->pos = -1;
    s->results.clear();
    s->phase_start = now;
    s->misses = 0;
    return reply(
        true,
        "Vuelve al juego en los próximos 10 s y quédate en el mismo lugar (por ejemplo, mirando una pared "
        "en el campo de práctica). La prueba dura alrededor de 1.5 minutos; al terminar oirás dos "
        "pitidos.");
  }
  // Also accepted when idle. The last result is left alone: after cancelling a run there is none,
  // as start removed it, while an idle cancel keeps the earlier one visible.
  if (action == "cancel") {
    s->phase_ids.clear();
    s->results.clear();
    s->stage = Stage::idle;
    return reply(true, "Prueba cancelada.");
  }
  if (action == "clear") {
    s->last_result.reset();
    return Json{{"ok", true}};
  }
  return reply(false, "Acción desconocida.");
}

// The caller holds the lock and guarantees that pos is a valid index. One result is added per
// phase, even an invalid one. Afterwards pos may equal the number of phases, which tick must check
// before indexing again.
void SpikeTest::finish_phase(State& s, const FrameHub& hub) const {
  Json result =
      s.stage == Stage::measuring ? measure_phase(hub, s.frame_cursor, s.misses) : Json{{"valid", false}};
  const std::string& id = s.phase_ids[static_cast<std::size_t>(s.pos)];
  result["id"] = id;
  result["label"] = spiketest_phase_label(id);
  s.results.push_back(std::move(result));
  s.pos += 1;
  s.stage = Stage::settling;
}

bool SpikeTest::running() const { return state_.lock()->stage != Stage::idle; }

SpikeTestPauses SpikeTest::tick(const FrameHub& hub, bool frames_arrived, bool game_running, double now) {
  auto s = state_.lock();
  if (s->stage == Stage::idle) return {};
  // Closing the game ends the run at any stage, and the partial results are dropped instead of
  // being judged.
  if (!game_running) {
    s->phase_ids.clear();
    s->results.clear();
    s->stage = Stage::idle;
    s->last_result = failure("Prueba interrumpida", "Se cerró el juego antes de terminar.", Json::array());
    return {};
  }
  const double elapsed = now - s->phase_start;
  // Ticks without frames are not counted yet, since the player may still be returning to the game.
  if (s->pos < 0) {
    if (elapsed >= kPrepSecs) {
      s->pos = 0;
      s->phase_start = now;
      s->stage = Stage::settling;
      s->misses = 0;
      beep(kStartTone);
    }
    return SpikeTestPauses{true, false, false, false};
  }
  if (!frames_arrived) s->misses += 1;
  // Frames from the first seconds may still reflect the previous phase's pauses, so the cursor is
  // set only now. Clearing misses here also forgets those of the settling time, including one
  // counted just above.
  if (elapsed >= kSettleSecs && s->stage == Stage::settling) {
    s->frame_cursor = frame_count_total(hub);
    s->stage = Stage::measuring;
    s->misses = 0;
  }
  // Finishing moves on to the next phase, and the code below then returns that phase's pauses in
  // the same call. The new phase starts at now, so a late tick lengthens the run but does not
  // shorten the next phase.
  if (elapsed >= kPhaseSecs) {
    finish_phase(*s, hub);
    s->phase_start = now;
    if (static_cast<std::size_t>(s->pos) >= s->phase_ids.size()) {
      // The conclusion must be drawn before the results are cleared. Going idle with it stored is
      // what makes status switch from progress to result.
      s->last_result = spike_test_conclusion(s->results);
      s->phase_ids.clear();
      s->results.clear();
      s->stage = Stage::idle;
      beep(kEndTones);
      return {};
    }
  }
  const PhaseInfo* info = phase_info(s->phase_ids[static_cast<std::size_t>(s->pos)]);
  return info ? info->pauses : SpikeTestPauses{true, false, false, false};
}

Json SpikeTest::status(double now) const {
  const auto s = state_.lock();
  if (s->stage == Stage::idle) {
    return Json{{"running", false}, {"result", s->last_result ? *s->last_result : Json(nullptr)}};
  }
  const auto steps = static_cast<std::int64_t>(s->phase_ids.size());
  if (s->pos < 0) {
    // Clamped because status can be asked after the deadline but before the tick that acts on it.
    const double left = std::max(s->phase_start + kPrepSecs - now, 0.0);
    return Json{{"running", true},
                {"phase", "prep"},
                {"label", "Vuelve al juego…"},
                {"step", 0},
                {"steps", steps},
                {"left", base::round_half_away(left)},
                {"total_left", static_cast<std::int64_t>(std::trunc(left)) + steps * 15}};
  }
  const std::string& id = s->phase_ids[static_cast<std::size_t>(s->pos)];
  // Adds the rest of this phase to the full length of those after it. In the second of six phases
  // (pos 1) with 7.4 s left, the total is 7.4 + 4 * 15 = 67.4, reported as 67.
  const double left = std::max(s->phase_start + kPhaseSecs - now, 0.0);
  return Json{
      {"running", true},
      {"phase", id},
      {"label", spiketest_phase_label(id)},
      {"step", s->pos + 1},
      {"steps", steps},
      {"left", base::round_half_away(left)},
      {"total_left", base::round_half_away(left + static_cast<double>(steps - s->pos - 1) * kPhaseSecs)}};
}

}  // namespace vq::frames
