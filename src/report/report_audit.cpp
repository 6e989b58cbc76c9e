// Section 2 of the report: every check row of the last analysis, by domain.
#include <algorithm>
#include <array>
#include <vector>

#include "report/report_sections.h"
#include "report/report_text.h"

namespace vq::report {
namespace {

using base::Json;

struct Domain {
  std::string_view title;
  std::array<std::string_view, 3> cats;  // empty ones unused
  bool takes_unmatched;
};

constexpr std::array kDomains{
    Domain{"2.1 Dominio Juego — Hilos de Render y Archivo de Configuración",
           {"VQ: hilos de render y archivo de configuración", "Configuración gráfica de VQ (archivo)",
            "Battlefield 6 / REDSEC: archivo de configuración"},
           false},
    Domain{"2.2 Dominio Driver GPU — Panel de Control NVIDIA / AMD Adrenalin",
           {"Panel de control de NVIDIA (configuración 3D)", "AMD Software: Adrenalin (configuración global)",
            ""},
           false},
    Domain{"2.3 Dominio Gráficos y Pantalla de Windows", {"Gráficos y pantalla", "", ""}, false},
    Domain{"2.4 Dominio Windows, Energía y Entrada", {"Windows y modo juego", "", ""}, false},
    Domain{"2.5 Dominio Red y Priorización de Paquetes (NIC / QoS)", {"Red", "", ""}, false},
    Domain{"2.6 Dominio Equipo, BIOS y Requisitos Anti-Cheat (Ricochet)",
           {"Requisitos de VQ (Ricochet)", "CPU, memoria y almacenamiento", ""},
           true},
};

struct StatusLook {
  std::string_view status;
  int rank;
  std::string_view badge_class;
  std::string_view word;  // a key of the page's texts, or the label itself
};

constexpr std::array kStatusLooks{
    StatusLook{"red", 0, "st-err", "st_red"},         StatusLook{"yellow", 1, "st-warn", "st_yellow"},
    StatusLook{"ignored", 2, "st-ign", "st_ignored"}, StatusLook{"manual", 3, "st-man", "MANUAL / BIOS"},
    StatusLook{"gray", 4, "st-info", "INFO"},         StatusLook{"green", 5, "st-ok", "st_green"},
};
constexpr StatusLook kOtherStatus{"", 6, "st-info", "INFO"};

const StatusLook& look_of(const Json& row) {
  const std::string status = text_of(row, "status");
  for (const auto& look : kStatusLooks)
    if (look.status == status) return look;
  return kOtherStatus;
}

bool in_domain(const Domain& domain, std::string_view cat) {
  return !cat.empty() && std::find(domain.cats.begin(), domain.cats.end(), cat) != domain.cats.end();
}

bool matches_any_domain(const std::string& cat) {
  return std::any_of(kDomains.begin(), kDomains.end(), [&](const Domain& d) { return in_domain(d, cat); });
}

std::string row_html(const Json& row, bool en) {
  const StatusLook& look = look_of(row);
  const std::string desc = text_of(row, "desc");
  return "<tr><td><span class=\"badge " + std::string(look.badge_class) + "\">" +
         std::string(report_word(look.word, en)) + "</span></td><td><b>" + html_escape(text_of(row, "name")) +
         "</b><div class=\"keytag\">[" + html_escape(text_of(row, "id")) + "] · " +
         html_escape(desc.empty() ? text_of(row, "cat") : desc) + "</div></td><td class=\"mono\">" +
         html_escape(text_of(row, "value")) + "</td><td class=\"mono\">" + html_escape(text_of(row, "rec")) +
         "</td><td class=\"muted\">" + html_escape(text_of(row, "detail")) + "</td></tr>";
}

void append_domain(std::string& out, const Domain& domain, std::vector<const Json*> rows, bool en) {
  if (rows.empty()) return;
  std::stable_sort(rows.begin(), rows.end(),
                   [](const Json* a, const Json* b) { return look_of(*a).rank < look_of(*b).rank; });
  int ready = 0, review = 0;
  for (const Json* row : rows) {
    const std::string status = text_of(*row, "status");
    if (status == "green" || status == "ignored") ++ready;
    if (status == "red" || status == "yellow") ++review;
  }
  out += "<div class=\"sub-hd\"><span>" + html_escape(domain.title) + "</span><small class=\"mono\">" +
         std::to_string(ready) + " listos · " + std::to_string(review) + " por revisar · " +
         std::to_string(rows.size()) + " total</small></div>";
  out +=
      "<table><thead><tr><th style=\"width:92px\">Estado</th><th style=\"width:28%\">Parámetro / "
      "Categoría</th>"
      "<th style=\"width:18%\">Valor actual</th><th style=\"width:18%\">Recomendado</th><th>Detalle "
      "técnico</th>"
      "</tr></thead><tbody>";
  for (const Json* row : rows) out += row_html(*row, en);
  out += "</tbody></table>";
}

}  // namespace

void append_audit_section(std::string& out, const Json& report, const PageFacts& facts) {
  const bool en = facts.english;
  const Json& rows = report_list(report, {"checks", "checks"});
  out += "<section class=\"sec\"><div class=\"sec-hd\"><h2>2. " + std::string(report_word("s2_title", en)) +
         "</h2><span>" + std::string(report_word("s2_sub", en)) + " (" + std::to_string(rows.size()) + " " +
         std::string(report_word("s2_count", en)) + ")</span></div>";
  for (const auto& domain : kDomains) {
    std::vector<const Json*> members;
    for (const auto& row : rows) {
      const std::string cat = text_of(row, "cat");
      if (in_domain(domain, cat) || (domain.takes_unmatched && !matches_any_domain(cat)))
        members.push_back(&row);
    }
    append_domain(out, domain, std::move(members), en);
  }
  out += "</section>";
}

}  // namespace vq::report
