// Sections 4 to 6 of the report: the permanent Windows tweaks, the advice, the change history, the
// recorded play and the game's settings file as the last analysis read it.
#include "base/json_lookup.h"
#include "core/local_time.h"
#include "report/report_sections.h"
#include "report/report_text.h"

namespace vq::report {
namespace {

using base::Json;

constexpr std::size_t kHistoryRows = 25;
constexpr std::size_t kMatchRows = 15;
constexpr std::size_t kSessionRows = 10;
constexpr std::string_view kDot = " · ";

std::string section_head(std::string_view number, std::string_view title, std::string_view side) {
  return "<section class=\"sec\"><div class=\"sec-hd\"><h2>" + std::string(number) + ". " +
         std::string(title) + "</h2><span>" + std::string(side) + "</span></div>";
}

void append_uses_box(std::string& out, const Json& slim) {
  const Json* uses = base::json_object(base::json_member(slim, "uses"));
  const Json* names = base::json_object(base::json_member(slim, "use_names"));
  if (uses == nullptr || names == nullptr || names->empty()) return;
  std::string functions;
  for (const auto& [key, name] : names->items()) {
    if (!functions.empty()) functions += kDot;
    const bool used = base::json_get_bool(*uses, key, false);
    functions += (name.is_string() ? name.get<std::string>() : key) + ": " + (used ? "Sí (protegido)" : "No");
  }
  out +=
      "<div class=\"box\" style=\"margin-bottom:8px\"><h3>Funciones marcadas en «Lo que sí usas»</h3><div "
      "class=\"mono\" style=\"font-size:8pt\">" +
      html_escape(functions) + "</div></div>";
}

std::string item_notes(const Json& item) {
  return join_present(
      {base::json_get_bool(item, "changed", false) ? "Modificado por VQ Control" : "",
       base::json_get_bool(item, "used", false) ? "Protegido (Lo usas)" : "", text_of(item, "desc")},
      kDot);
}

void append_tweak_group(std::string& out, const Json& group, const Json& items) {
  const std::string id = text_of(group, "id");
  std::vector<const Json*> members;
  for (const auto& item : items)
    if (text_of(item, "group") == id) members.push_back(&item);
  if (members.empty()) return;
  int active = 0;
  for (const Json* item : members) active += text_of(*item, "state") == "on" ? 1 : 0;
  out += "<div class=\"sub-hd\"><span>" + html_escape(text_of(group, "name")) +
         "</span><small class=\"mono\">" + std::to_string(active) + " activos de " +
         std::to_string(members.size()) + "</small></div>";
  out +=
      "<table><thead><tr><th style=\"width:90px\">Estado</th><th style=\"width:30%\">Elemento</th><th "
      "style=\"width:22%\">Identificador técnico</th><th style=\"width:90px\">Nivel</th><th>Notas</th></tr>"
      "</thead><tbody>";
  for (const Json* item : members) {
    out += std::string("<tr><td>") +
           (text_of(*item, "state") == "on" ? "<span class=\"badge st-warn\">ACTIVO</span>"
                                            : "<span class=\"badge st-ok\">APAGADO</span>") +
           "</td><td><b>" + html_escape(text_of(*item, "name")) + "</b></td><td class=\"mono\">" +
           html_escape(text_of(*item, "tech")) + "</td><td>" + html_escape(text_of(*item, "level")) +
           "</td><td class=\"muted\">" + html_escape(item_notes(*item)) + "</td></tr>";
  }
  out += "</tbody></table>";
}

std::string impact_word(const Json& item) {
  const auto impact = base::json_int(base::json_member(item, "impact"));
  if (impact == 3) return "Alto";
  if (impact == 2) return "Medio";
  return "Bajo";
}

void append_advice(std::string& out, const Json& report) {
  const Json& items = report_list(report, {"asesor", "items"});
  if (items.empty()) return;
  out +=
      "<div class=\"sub-hd\"><span>5.1 Recomendaciones Físicas y de BIOS para este Equipo</span></div><table>"
      "<thead><tr><th style=\"width:26%\">Recomendación</th><th style=\"width:12%\">Impacto</th><th "
      "style=\"width:12%\">Costo</th><th>Diagnóstico específico</th></tr></thead><tbody>";
  for (const auto& item : items) {
    out += "<tr><td><b>" + html_escape(text_of(item, "title")) + "</b></td><td>" + impact_word(item) +
           "</td><td>" + html_escape(text_of(item, "cost")) + "</td><td class=\"muted\">" +
           html_escape(text_of(item, "why")) + "</td></tr>";
  }
  out += "</tbody></table>";
}

void append_history(std::string& out, const Json& report) {
  out += "<div class=\"sub-hd\"><span>5.2 Historial de Cambios Aplicados por VQ Control</span></div>";
  const Json& events = report_list(report, {"history", "events"});
  if (events.empty()) {
    out +=
        "<div class=\"box muted\">Todavía no se han registrado puntos de modificación en el historial de VQ "
        "Control (equipo en estado inicial).</div>";
    return;
  }
  out +=
      "<table><thead><tr><th style=\"width:140px\">Fecha</th><th style=\"width:110px\">Estado</th><th "
      "style=\"width:24%\">Acción / Origen</th><th>Parámetros modificados</th></tr></thead><tbody>";
  for (std::size_t i = 0; i < events.size() && i < kHistoryRows; ++i) {
    const Json& event = events[i];
    const double time = base::json_double(base::json_member(event, "time")).value_or(0.0);
    const double reverted = base::json_double(base::json_member(event, "reverted")).value_or(0.0);
    const std::string date =
        time > 0 ? core::format_local_time(time, "%Y-%m-%d %H:%M") : std::string(kPlaceholder);
    out += "<tr><td class=\"mono\">" + html_escape(date) + "</td><td>" +
           (reverted > 0 ? "<span class=\"badge st-info\">REVERTIDO</span>"
                         : "<span class=\"badge st-ok\">ACTIVO</span>") +
           "</td><td><b>" + html_escape(text_of(event, "title")) + "</b> <span class=\"muted\">(" +
           html_escape(text_of(event, "source")) + ")</span></td><td class=\"muted\">" +
           html_escape(join_texts(report_list(event, {"labels"}), kDot)) + "</td></tr>";
  }
  out += "</tbody></table>";
}

std::string cell(const Json& object, std::string_view key) { return html_escape(vt(object, key)); }

// The stored matches name their figures `map`, `fps_avg`, `e2e` and `ping`; they hold no fluidity or
// PC latency, which therefore read "–".
void append_matches(std::string& out, const Json& matches) {
  out +=
      "<div class=\"sub-hd\"><span>5.3 Últimas Partidas Registradas (Analizador)</span><small "
      "class=\"mono\">Mostrando hasta 15 de " +
      std::to_string(matches.size()) + "</small></div>";
  out +=
      "<table><thead><tr><th>Fecha</th><th>Juego / Mapa</th><th>FPS prom.</th><th>1% Low</th><th>Fluidez</th>"
      "<th>Latencia E2E / PC</th><th>Ping</th><th>CPU / GPU máx.</th><th>RWC</th></tr></thead><tbody>";
  for (std::size_t i = 0; i < matches.size() && i < kMatchRows; ++i) {
    const Json& match = matches[i];
    out += "<tr><td class=\"mono\">" + html_escape(text_of(match, "when")) + "</td><td><b>" +
           html_escape(text_of(match, "game")) + "</b> · " + html_escape(text_of(match, "map")) +
           "</td><td class=\"mono\">" + cell(match, "fps_avg") + "</td><td class=\"mono\">" +
           cell(match, "low1") + "</td><td class=\"mono\">" + cell(match, "fluidity") +
           "</td><td class=\"mono\">" + cell(match, "e2e") + " / " + cell(match, "pcl_avg") +
           " ms</td><td class=\"mono\">" + cell(match, "ping") + " ms</td><td class=\"mono\">" +
           cell(match, "cpu_t") + "° / " + cell(match, "gpu_t") + "°</td><td class=\"mono\">" +
           cell(match, "rwc") + "</td></tr>";
  }
  out += "</tbody></table>";
}

// The session list holds the newest session first.
void append_sessions(std::string& out, const Json& sessions) {
  out +=
      "<div class=\"sub-hd\"><span>5.3 Últimas Sesiones Registradas</span><small class=\"mono\">Mostrando "
      "hasta "
      "10 de " +
      std::to_string(sessions.size()) + "</small></div>";
  out +=
      "<table><thead><tr><th>Inicio</th><th>Duración</th><th>FPS prom.</th><th>1% Low</th><th>Ping prom.</th>"
      "<th>CPU / GPU máx.</th></tr></thead><tbody>";
  for (std::size_t i = 0; i < sessions.size() && i < kSessionRows; ++i) {
    const Json& session = sessions[i];
    out += "<tr><td class=\"mono\">" + html_escape(text_of(session, "start")) + "</td><td class=\"mono\">" +
           cell(session, "minutes") + " min</td><td class=\"mono\">" + cell(session, "avg_fps") +
           "</td><td class=\"mono\">" + cell(session, "low1") + "</td><td class=\"mono\">" +
           cell(session, "ping_avg") + " ms</td><td class=\"mono\">" + cell(session, "cpu_t_max") + "° / " +
           cell(session, "gpu_t_max") + "°</td></tr>";
  }
  out += "</tbody></table>";
}

std::string file_list(const Json& files) {
  std::string out;
  for (const auto& file : files) {
    if (!out.empty()) out += kDot;
    out += fill("{} ({})", {text_of(file, "name"), text_of(file, "mtime")});
  }
  return out;
}

}  // namespace

void append_tweaks_section(std::string& out, const Json& report, const PageFacts& facts) {
  const Json& items = report_list(report, {"slim", "items"});
  if (items.empty()) return;
  const bool en = facts.english;
  out += section_head("4", report_word("s4_title", en),
                      std::string(report_word("s4_sub", en)) + " (" + std::to_string(items.size()) + " " +
                          std::string(report_word("s4_count", en)) + ")");
  const Json& slim = base::json_get_object(report, "slim");
  append_uses_box(out, slim);
  for (const auto& group : report_list(slim, {"groups"})) append_tweak_group(out, group, items);
  out += "</section>";
}

void append_history_section(std::string& out, const Json& report, const PageFacts& facts) {
  const bool en = facts.english;
  out += section_head("5", report_word("s5_title", en), report_word("s5_sub", en));
  append_advice(out, report);
  append_history(out, report);
  const Json& matches = report_list(report, {"matches", "list"});
  const Json& sessions = report_list(report, {"sessions"});
  if (!matches.empty())
    append_matches(out, matches);
  else if (!sessions.empty())
    append_sessions(out, sessions);
  out += "</section>";
}

void append_game_config_section(std::string& out, const Json& report, const PageFacts& facts) {
  const Json& gamecfg = [&]() -> const Json& {
    static const Json empty = Json::object();
    const Json* found = base::json_object(report_at(report, {"checks", "info", "gamecfg"}));
    return found != nullptr ? *found : empty;
  }();
  const Json& entries = report_list(gamecfg, {"entries"});
  if (entries.empty()) return;
  const bool en = facts.english;
  out += section_head("6", report_word("s6_title", en),
                      std::to_string(entries.size()) + " " + std::string(report_word("s6_count", en)));
  out +=
      "<div class=\"box\" style=\"margin-bottom:8px\"><table class=\"kvt\"><tr><td class=\"k\">Ruta activa "
      "leída</td><td class=\"v\"><code>" +
      html_escape(text_of(gamecfg, "path")) + "</code></td></tr>" +
      report_kv_row("Última modificación", text_of(gamecfg, "mtime")) +
      report_kv_row("Archivos detectados", file_list(report_list(gamecfg, {"files"}))) + "</table></div>";
  out +=
      "<table><thead><tr><th style=\"width:34%\">Clave / Identificador en archivo</th><th "
      "style=\"width:20%\">Valor "
      "actual</th><th>Descripción</th></tr></thead><tbody>";
  for (const auto& entry : entries) {
    const std::string uid = text_of(entry, "uid");
    out += "<tr><td class=\"mono\">" + html_escape(uid.empty() ? text_of(entry, "key") : uid) +
           "</td><td class=\"mono\"><b>" + html_escape(text_of(entry, "value")) +
           "</b></td><td class=\"muted\">" + html_escape(text_of(entry, "desc")) + "</td></tr>";
  }
  out += "</tbody></table></section>";
}

}  // namespace vq::report
