// The status sentences of the frame capture that the engine itself decides.
#include <fmt/format.h>

#include <algorithm>
#include <array>

#include "base/unicode.h"
#include "engine/capture_control.h"
#include "frames/presentmon_sessions.h"

namespace vq::engine {
namespace {

constexpr std::string_view kBf6NoCapture =
    "Battlefield 6 no deja que programas externos midan sus FPS. Para verlos usa el contador de Steam o el "
    "medidor de rendimiento del juego; aquí siguen CPU, GPU, temperaturas y red.";
constexpr std::string_view kBf6RestartPc =
    "Para medir Battlefield 6: Windows todavía no deja preparar la medición de FPS. Si cerraste el juego "
    "hace "
    "poco, espera unos segundos; si sigue así, reinicia la PC antes de abrir Battlefield 6.";
// The {} takes the labels of the blockers found running. The text passes through fmt at run time,
// so a literal brace added here would have to be doubled.
constexpr std::string_view kBf6CloseFirst =
    "Para medir Battlefield 6, cierra antes de abrir el juego: {}. Mientras sigan abiertos, Windows no deja "
    "preparar la medición de FPS.";
constexpr std::string_view kNoPresentMon = "PresentMon no instalado: ejecuta Instalar.bat";
constexpr std::string_view kWaitingForGame =
    "Esperando al juego (Black Ops 7, Modern Warfare 4 o Battlefield 6) o a una app al frente…";
constexpr std::string_view kRivalWait =
    "Esperando turno para leer los FPS: Windows deja que solo unos cuantos programas lean a la vez los "
    "eventos "
    "de la tarjeta gráfica y ahora los usan otros: {}. Algunos son servicios que siguen aunque cierres la "
    "app: "
    "pulsa «Liberar ahora».";

// The exe is matched against the process list; the label is what the user reads.
struct Blocker {
  std::string_view exe;
  std::string_view label;
};

// What keeps Battlefield 6's anticheat from letting a frame capture start, in the order they are named.
constexpr std::array kBf6Blockers{
    Blocker{"EAAntiCheat.GameService.exe", "el anticheat de EA (EAAntiCheat.GameService.exe)"},
    Blocker{"steam.exe", "Steam"},
    Blocker{"EADesktop.exe", "EA app"},
    Blocker{"EABackgroundService.exe", "el servicio de EA app (EABackgroundService.exe)"},
};

// The separator goes between texts and never after the last, so an empty list gives an empty text
// and a single one stands alone.
std::string joined(const std::vector<std::string>& texts, std::string_view separator) {
  std::string out;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    if (i > 0) out += separator;
    out += texts[i];
  }
  return out;
}

// Compares whole names with ASCII case ignored on both sides: STEAM.EXE counts as steam.exe, while
// a longer name that merely contains it does not.
bool runs(const std::vector<std::string>& process_names, std::string_view exe) {
  const std::string wanted = base::ascii_lower(exe);
  return std::any_of(process_names.begin(), process_names.end(),
                     [&](const std::string& name) { return base::ascii_lower(name) == wanted; });
}

// A label as a quoted text with backslash escapes.
std::string escaped_label(std::string_view label) {
  // Escaping line breaks keeps a label on one log line, and escaping quotes and backslashes keeps
  // its end recognisable. Other characters, including the bytes of accented letters, pass through
  // unchanged.
  std::string out = "\"";
  for (const char c : label) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        out += c;
    }
  }
  out += '"';
  return out;
}

// The labels Steam and EA app give ["Steam", "EA app"], and an empty list gives []. Because each
// item is quoted, a comma inside a label cannot be taken for a separator.
std::string bracketed(const std::vector<std::string>& labels) {
  std::vector<std::string> items;
  items.reserve(labels.size());
  for (const std::string& label : labels) items.push_back(escaped_label(label));
  std::string out = "[";
  out += joined(items, ", ");
  out += ']';
  return out;
}

}  // namespace

std::string idle_capture_text(const IdleFacts& facts) {
  // This test comes first, so a Battlefield 6 target gets this sentence whether or not PresentMon
  // is installed.
  if (facts.game_exe && base::ascii_lower(*facts.game_exe) == "bf6.exe") return std::string(kBf6NoCapture);
  // The advice on preparing a measurement applies only while no game is targeted yet. Without
  // PresentMon closing programs would not help, so that case falls through to the install text
  // below.
  if (!facts.game_exe && facts.presentmon_known && facts.bf6_present && facts.ea_anticheat_running) {
    std::vector<std::string> open;
    // Walking the blocker table instead of the process list fixes the order of the names and lists
    // a blocker once even when several of its processes run.
    for (const Blocker& blocker : kBf6Blockers) {
      if (runs(facts.process_names, blocker.exe)) open.emplace_back(blocker.label);
    }
    // The anticheat flag is set, yet no blocker appears in the process list, so there is nothing
    // to ask the user to close.
    if (open.empty()) return std::string(kBf6RestartPc);
    return fmt::format(fmt::runtime(kBf6CloseFirst), joined(open, ", "));
  }
  return std::string(facts.presentmon_known ? kWaitingForGame : kNoPresentMon);
}

std::string rival_wait_text(const std::vector<std::string>& labels) {
  // The watchdog also lands here after a silence restart that found no other tool.
  if (labels.empty()) return std::string(frames::kStatusReconnecting);
  return fmt::format(fmt::runtime(kRivalWait), joined(labels, ", "));
}

std::vector<std::string> rival_labels_of(const std::vector<std::string>& sessions) {
  std::vector<std::string> labels;
  for (const frames::RivalSession& session : frames::rival_tool_label(sessions)) {
    // Several sessions can carry the same label. Searching the result so far, rather than using a
    // sorted set, preserves the order; the comparison is exact, case included.
    if (std::find(labels.begin(), labels.end(), session.label) == labels.end())
      labels.push_back(session.label);
  }
  return labels;
}

// With Steam freed and nothing failed the line ends in liberadas=["Steam"], fallidas=[].
std::string rival_free_line(const std::vector<std::string>& freed, const std::vector<std::string>& failed) {
  return fmt::format("auto-liberar sesiones rivales: liberadas={}, fallidas={}", bracketed(freed),
                     bracketed(failed));
}

}  // namespace vq::engine
