// Section 3 of the report: what game mode switches on while the game runs, and for which programs.
#include <array>
#include <functional>

#include "base/json_lookup.h"
#include "report/report_sections.h"
#include "report/report_text.h"

namespace vq::report {
namespace {

using base::Json;

constexpr std::string_view kOnBadge = "<span class=\"badge st-ok\">ENCENDIDO</span>";
constexpr std::string_view kOffBadge = "<span class=\"badge st-info\">APAGADO</span>";

struct Switch {
  std::string name;
  bool on;
  std::string detail;
};

// The standby clean-up as the live boost runs it: at game start, then in the periodic modes every
// 15 or 45 minutes while free memory is low.
std::string standby_detail(const Json& report) {
  const std::string mode = report_text(report, {"liveboost", "standby_mode"});
  if (mode == "15m") return "Modo: Al iniciar + cada 15 min si < 1.5 GB libres";
  if (mode == "45m") return "Modo: Al iniciar + cada 45 min si < 1.5 GB libres";
  return "Modo: Al iniciar el juego";
}

std::vector<Switch> play_switches(const Json& report) {
  return {
      {"Pausar servicios no esenciales mientras juegas", report_flag(report, {"slim", "pause_on"}, true),
       "Se detienen al abrir el juego y restauran su inicio original al salir"},
      {"Bajar prioridad y mover segundo plano a E-cores",
       report_flag(report, {"gsession", "cfg", "on"}, true),
       std::string("Recorte de RAM (Working Set): ") +
           (report_flag(report, {"gsession", "cfg", "trim"}, true) ? "Activo" : "Apagado")},
      {"Cerrar aplicaciones prescindibles al jugar", report_flag(report, {"slim", "close_on"}, true),
       std::string("Modo seleccionado: ") + (report_text(report, {"slim", "pause_mode"}) == "aggressive"
                                                 ? "Agresivo (cierra todo salvo lista sin cerrar)"
                                                 : "Normal (cierra solo las marcadas en Cerrar)")},
      {"Silenciar notificaciones (No molestar)", report_flag(report, {"notif_on"}, true),
       "Bloquea banners emergentes durante la partida"},
      {"Resolución del temporizador de Windows (0.5 ms)", report_flag(report, {"liveboost", "timer"}, false),
       "NtSetTimerResolution mientras el juego corre"},
      {"Limpiar memoria en espera (caché Standby)", report_flag(report, {"liveboost", "standby"}, false),
       standby_detail(report)},
  };
}

void append_switches(std::string& out, const Json& report) {
  out +=
      "<div class=\"sub-hd\"><span>3.1 Interruptores Globales de Modo Juego</span></div><table><thead><tr>"
      "<th>Función dinámica</th><th>Estado configurado</th><th>Modo / Detalle</th></tr></thead><tbody>";
  for (const auto& item : play_switches(report)) {
    out += "<tr><td><b>" + html_escape(item.name) + "</b></td><td>" +
           std::string(item.on ? kOnBadge : kOffBadge) + "</td><td>" + html_escape(item.detail) +
           "</td></tr>";
  }
  out += "</tbody></table>";
}

using AppFilter = bool (*)(const Json&);

bool is_companion_app(const Json& app) { return text_of(app, "category") == "companion"; }
bool is_closeable_app(const Json& app) { return text_of(app, "category") == "closeable"; }
bool is_custom_or_untouched_app(const Json& app) {
  const std::string category = text_of(app, "category");
  return category == "custom" || category == "untouched";
}

bool flag_of(const Json& object, std::string_view key) { return base::json_get_bool(object, key, false); }

void render_apps_table(std::string& out, const Json& apps, std::string_view title, AppFilter filter) {
  std::vector<const Json*> kept;
  for (const auto& app : apps)
    if (filter(app)) kept.push_back(&app);
  if (kept.empty()) return;
  out += "<div class=\"sub-hd\"><span>" + html_escape(title) + "</span><small class=\"mono\">" +
         std::to_string(kept.size()) + " detectadas</small></div>";
  out +=
      "<table><thead><tr><th style=\"width:26%\">Aplicación</th><th style=\"width:30%\">Ejecutables "
      "(.exe)</th>"
      "<th style=\"width:14%\">Estado actual</th><th>Acción configurada al jugar</th></tr></thead><tbody>";
  for (const Json* app : kept) {
    out += "<tr><td><b>" + html_escape(text_of(*app, "name")) + "</b><div class=\"muted\">" +
           html_escape(text_of(*app, "desc")) + "</div></td><td class=\"mono\">" +
           html_escape(join_texts(report_list(*app, {"exes"}), ", ")) + "</td><td>" +
           (flag_of(*app, "running") ? "<span class=\"badge st-ok\">ABIERTA AHORA</span>"
                                     : "Instalada / Inicio") +
           "</td><td>" +
           app_action_badges(flag_of(*app, "affinity"), flag_of(*app, "priority"), flag_of(*app, "close")) +
           "</td></tr>";
  }
  out += "</tbody></table>";
}

// The process groups explain themselves under `why`.
void append_groups(std::string& out, const Json& report) {
  const Json& cats = report_list(report, {"gsession", "cats"});
  if (cats.empty()) return;
  out +=
      "<div class=\"sub-hd\"><span>3.2.B Grupos generales de procesos en segundo plano</span><small "
      "class=\"mono\">" +
      std::to_string(cats.size()) + " grupos</small></div>";
  out +=
      "<table><thead><tr><th style=\"width:26%\">Grupo</th><th "
      "style=\"width:44%\">Descripción</th><th>Acción "
      "configurada al jugar</th></tr></thead><tbody>";
  for (const auto& group : cats) {
    out += "<tr><td><b>" + html_escape(text_of(group, "name")) + "</b></td><td class=\"muted\">" +
           html_escape(text_of(group, "why")) + "</td><td>" +
           app_action_badges(flag_of(group, "affinity"), flag_of(group, "priority"), false) + "</td></tr>";
  }
  out += "</tbody></table>";
}

// The pausable services carry no running flag: a service is shown stopped unless it is disabled.
void append_paused_services(std::string& out, const Json& report) {
  std::vector<const Json*> services;
  for (const auto& service : report_list(report, {"slim", "pausable"}))
    if (flag_of(service, "exists") && !flag_of(service, "app")) services.push_back(&service);
  if (services.empty()) return;
  out +=
      "<div class=\"sub-hd\"><span>3.3 Servicios de Windows en Pausa Temporal al Jugar</span><small "
      "class=\"mono\">" +
      std::to_string(services.size()) + " servicios</small></div>";
  out +=
      "<table><thead><tr><th style=\"width:28%\">Nombre</th><th style=\"width:20%\">Servicio Windows</th>"
      "<th>Estado actual / Descripción</th></tr></thead><tbody>";
  for (const Json* service : services) {
    const std::string state = flag_of(*service, "disabled")  ? "Deshabilitado permanentemente"
                              : flag_of(*service, "running") ? "En ejecución (se pausa al jugar)"
                                                             : "Detenido";
    out += "<tr><td><b>" + html_escape(text_of(*service, "name")) + "</b></td><td class=\"mono\">" +
           html_escape(text_of(*service, "tech")) + "</td><td><b>" + state + "</b> — <span class=\"muted\">" +
           html_escape(text_of(*service, "desc")) + "</span></td></tr>";
  }
  out += "</tbody></table>";
}

}  // namespace

std::string app_action_badges(bool affinity, bool priority, bool close) {
  if (close) return "<span class=\"badge st-err\">CERRAR AL JUGAR</span>";
  if (affinity && priority)
    return "<span class=\"badge st-ok\">E-CORES</span> <span class=\"badge st-warn\">BAJAR PRIORIDAD</span>";
  if (affinity) return "<span class=\"badge st-ok\">SOLO AFINIDAD E-CORES</span>";
  if (priority) return "<span class=\"badge st-warn\">SOLO BAJAR PRIORIDAD</span>";
  return "<span class=\"badge st-info\">NO TOCAR</span>";
}

void append_play_section(std::string& out, const Json& report, const PageFacts& facts) {
  const bool en = facts.english;
  out += "<section class=\"sec\"><div class=\"sec-hd\"><h2>3. " + std::string(report_word("s3_title", en)) +
         "</h2><span>" + std::string(report_word("s3_sub", en)) + "</span></div>";
  append_switches(out, report);
  const Json& apps = report_list(report, {"playapps", "apps"});
  render_apps_table(out, apps, "3.2.A Apps de interés para el juego (Stream, Ruta de Red y Voz)",
                    is_companion_app);
  append_groups(out, report);
  render_apps_table(out, apps, "3.2.C Apps prescindibles mientras juegas (Nube, Fabricantes, Asistentes)",
                    is_closeable_app);
  render_apps_table(out, apps, "3.2.D Controles, drivers y aplicaciones personalizadas",
                    is_custom_or_untouched_app);
  append_paused_services(out, report);
  out += "</section>";
}

}  // namespace vq::report
