#include "gamesettings/dlss_play_tick.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "base/json_lookup.h"
#include "base/unicode.h"
#include "gamesettings/dlss_recommendation.h"
#include "gamesettings/dlss_state_file.h"

namespace vq::gamesettings {
namespace {

constexpr double kServerSettleSecs = 45.0;
constexpr double kStretchCutSecs = 900.0;
constexpr double kCloseMinMs = 90000.0;
constexpr std::uint64_t kCloseMinFrames = 3000;
constexpr std::uint32_t kProgressTargetSecs = 90;
constexpr std::uint8_t kFailsToStop = 3;

struct NoticeText {
  const char* title_es;
  std::vector<const char*> lines_es;
  const char* title_en;
  std::vector<const char*> lines_en;
  const char* colour;
  double seconds;
};

const NoticeText kAnalysed{"PARTIDA ANALIZADA", {"Ya se terminó de analizar tu partida."},
                           "MATCH ANALYZED",    {"Your match has been analyzed."},
                           "#6BF59A",           6};
const NoticeText kIncompleteCut{"ANÁLISIS INCOMPLETO",
                                {"No se grabó suficiente partida:", "se intentará en la siguiente."},
                                "ANALYSIS NOT FINISHED",
                                {"Not enough gameplay was recorded:", "it will try again in the next match."},
                                "#FFB627",
                                6};
const NoticeText kIncompleteShort{"ANÁLISIS INCOMPLETO",
                                  {"La partida fue muy corta:", "se seguirá analizando en la siguiente."},
                                  "ANALYSIS NOT FINISHED",
                                  {"The match was too short:", "it will keep analyzing in the next one."},
                                  "#FFB627",
                                  6};
const NoticeText kStopped{
    "ANÁLISIS DETENIDO",
    {"3 partidas seguidas sin completarlo.", "Para reintentar: «Analizar mi partida» en VQ Control."},
    "ANALYSIS STOPPED",
    {"3 matches in a row without finishing it.", "To retry: «Analyze my match» in VQ Control."},
    "#FFB627",
    8};
const NoticeText kRecommendation{"RECOMENDACIONES DE OPTIMIZACIÓN",
                                 {"Existen recomendaciones de optimización,", "revísalas en VQ Control."},
                                 "OPTIMIZATION TIPS AVAILABLE",
                                 {"There are optimization recommendations,", "check them in VQ Control."},
                                 "#FFD23F",
                                 12};

DlssNotice notice(const NoticeText& text, bool english) {
  DlssNotice out{english ? text.title_en : text.title_es, {}, text.colour, text.seconds};
  for (const char* line : english ? text.lines_en : text.lines_es) out.lines.emplace_back(line);
  return out;
}

std::uint64_t whole_seconds(double ms) { return static_cast<std::uint64_t>(std::max(ms / 1000.0, 0.0)); }

class Tick {
 public:
  Tick(DlssState& state, const DlssTickInputs& in, const DlssFrameSource& frames)
      : state_(state), in_(in), frames_(frames) {}

  DlssTickResult run() {
    track_server();
    decide_recording();
    cut_long_stretch();
    const std::string status = decide_record();
    log_status(status);
    take_frames();
    const bool active = in_.playing && recording_;
    if (state_.was_active && !active) end_stretch();
    state_.was_active = active;
    return std::move(result_);
  }

 private:
  void log(std::string line) {
    if (state_.state_path) result_.log_lines.push_back(std::move(line));
  }

  void track_server() {
    if (in_.server != state_.current_server) {
      state_.current_server = in_.server;
      state_.server_since.reset();
      changed_ = true;
    }
    if (in_.server.empty())
      state_.server_since.reset();
    else if (!state_.server_since)
      state_.server_since = in_.now;
    if (!state_.cut_server.empty() && state_.cut_server != in_.server) state_.cut_server.clear();
  }

  void decide_recording() {
    const bool left_server = changed_ && state_.was_active;
    const bool not_cut = in_.server != state_.cut_server;
    if (in_.match_analysis_on) {
      recording_ = !left_server && (in_.server.empty() || not_cut);
    } else {
      recording_ = !in_.server.empty() && state_.server_since &&
                   in_.now - *state_.server_since >= kServerSettleSecs && !left_server && not_cut;
    }
  }

  void cut_long_stretch() {
    if (state_.was_active && state_.started_at && in_.now - *state_.started_at >= kStretchCutSecs) {
      state_.cut_server = in_.server;
      cut_ = true;
      log("dlss: 15 minutos de análisis: se calcula con lo grabado");
      recording_ = false;
    }
  }

  std::string decide_record() {
    if (!in_.playing) return {};
    if (!state_.armed) return "ya hay análisis (pulsa «Analizar mi partida…» para repetir)";
    const bool rtx = base::ascii_lower(state_.gpu_name).find("rtx") != std::string::npos;
    record_ = dlss_applies(state_) && recording_;
    if (!rtx) return fmt::format("la tarjeta no es NVIDIA RTX ({})", state_.gpu_name);
    if (!dlss_applies(state_)) return fmt::format("el juego no usa DLSS (escalado: {})", *state_.upscaler);
    if (recording_)
      return fmt::format("grabando ({} s de partida)", whole_seconds(state_.running.frame_time_sum));
    if (!in_.server.empty() && in_.server == state_.cut_server)
      return "análisis cortado a los 15 min: esperando otro servidor";
    if (in_.server.empty()) return "esperando partida";
    return "servidor de partida detectado, esperando 45 s";
  }

  void log_status(const std::string& status) {
    const std::string key = status.substr(0, status.find(" ("));
    if (key == state_.last_status) return;
    state_.last_status = key;
    if (!status.empty()) log(fmt::format("dlss: {}", status));
  }

  void take_frames() {
    if (!record_) {
      state_.frame_cursor.reset();
      return;
    }
    if (state_.frame_cursor) {
      if (const auto series = frames_.since(*state_.frame_cursor)) {
        *state_.frame_cursor += series->ft.size();
        dlss_record_frames(state_, series->ft, series->gb, series->cb);
        DlssProgress progress;
        progress.action = DlssProgress::Action::update;
        progress.recorded_s = static_cast<std::uint32_t>(
            std::min<std::uint64_t>(whole_seconds(state_.running.frame_time_sum), 4294967295u));
        result_.progress.push_back(progress);
      } else {
        state_.frame_cursor = frames_.count_total();
      }
      return;
    }
    state_.frame_cursor = frames_.count_total();
    if (state_.started) return;
    state_.started = true;
    state_.started_at = in_.now;
    DlssProgress progress;
    progress.action = DlssProgress::Action::show;
    progress.title = in_.english ? "ANALYZING YOUR CPU AND GPU" : "ANALIZANDO TU CPU Y TU GPU";
    progress.text = in_.english ? "Measuring how your CPU and GPU behave in this match (no video is recorded)"
                                : "Se mide cómo trabajan tu CPU y tu GPU en esta partida (no se graba video)";
    progress.colour = "#5EC8FF";
    progress.target_s = kProgressTargetSecs;
    result_.progress.push_back(progress);
  }

  // Closes the measurement of the preset in force; true when a recommendation notice is due.
  bool close_measurement() {
    const auto [letter, assumed] = current_dlss_preset_letter(state_);
    state_.meas[letter] = dlss_close_measurement(state_, assumed, in_.now);
    state_.last = letter;
    state_.armed = false;
    state_.fails = 0;
    state_.umode.reset();
    state_.running.reset();
    state_.verify = false;
    dlss_revision_requested().store(true);
    bool recommend = false;
    const base::Json status = dlss_status_json(state_);
    if (const auto rec = base::json_text(base::json_member(status, "rec")); rec && !rec->empty()) {
      if (!state_.manual && (*rec)[0] != letter) {
        state_.notified = (*rec)[0];
        recommend = true;
      }
    }
    save_dlss_state(state_);
    return recommend;
  }

  void end_stretch() {
    const bool armed_at_end = state_.armed;
    if (armed_at_end)
      log(fmt::format("dlss: terminó la partida con {} s y {} cuadros grabados",
                      whole_seconds(state_.running.frame_time_sum), state_.running.frames));
    bool closed = false;
    bool recommend = false;
    if (state_.running.frame_time_sum >= kCloseMinMs && state_.running.frames >= kCloseMinFrames) {
      recommend = close_measurement();
      closed = true;
    }
    if (cut_ && state_.armed) state_.running.reset();
    if (state_.started) end_notices(armed_at_end, closed);
    if (recommend) result_.notices.push_back(notice(kRecommendation, in_.english));
    state_.started = false;
    state_.started_at.reset();
  }

  void end_notices(bool armed_at_end, bool closed) {
    result_.progress.push_back({DlssProgress::Action::hide});
    const NoticeText& incomplete = cut_ ? kIncompleteCut : kIncompleteShort;
    if (!armed_at_end) {
      result_.notices.push_back(notice(incomplete, in_.english));
    } else if (closed) {
      result_.notices.push_back(notice(kAnalysed, in_.english));
    } else {
      if (state_.fails < 255) ++state_.fails;
      if (state_.fails >= kFailsToStop) {
        state_.armed = false;
        state_.verify = false;
        log("dlss: 3 intentos sin completar: se deja de analizar");
        save_dlss_state(state_);
        result_.notices.push_back(notice(kStopped, in_.english));
      } else {
        save_dlss_state(state_);
        result_.notices.push_back(notice(incomplete, in_.english));
      }
    }
  }

  DlssState& state_;
  const DlssTickInputs& in_;
  const DlssFrameSource& frames_;
  DlssTickResult result_;
  bool changed_ = false;
  bool recording_ = false;
  bool cut_ = false;
  bool record_ = false;
};

}  // namespace

DlssTickResult dlss_engine_tick(DlssState& state, const DlssTickInputs& in, const DlssFrameSource& frames) {
  return Tick(state, in, frames).run();
}

}  // namespace vq::gamesettings
