/*
 * Decides whether a request carries an accepted terms date, and appends one JSON line for a
 * consented action. The check looks only at the body and never at the log, so a failed write
 * changes no decision. Writers in this process share one mutex, held from opening the file until
 * it is closed.
 */
#include "app/consent.h"

#include <algorithm>
#include <fstream>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>

#include "base/clock.h"
#include "base/utf8.h"
#include "core/environment.h"
#include "core/local_time.h"

namespace vq::app {
namespace {

constexpr std::string_view kConsentFile = "aceptaciones.log";

// Two actions consented at once each append their own whole line.
std::mutex consent_file_mutex;

// The variable as text, null when it is not set or is not valid text.
base::Json environment_value(std::string_view name) {
  // Bytes that are not UTF-8 cannot stand in a JSON text, so such a value becomes null and the
  // rest of the record is kept.
  auto text = core::env_var(name);
  if (!text || !base::is_valid_utf8(*text)) return base::Json(nullptr);
  return base::Json(std::move(*text));
}

constexpr std::string_view kConsentTimePattern = "%Y-%m-%d %H:%M:%S";

// Unix seconds of now; a clock set before 1970 counts as 1970.
double consent_time() { return std::max(0.0, base::now_unix_secs()); }

}  // namespace

bool accept_is_current(const base::Json& body) {
  if (!body.is_object()) return false;
  const auto accept = body.find("accept");
  // The kind is tested before get_ref, which throws when the value is not a string.
  if (accept == body.end() || !accept->is_string()) return false;
  const auto& date = accept->get_ref<const std::string&>();
  // The match is exact text: "2026-12-03" passes, "2026-12-3" does not.
  return date == kCurrentTermsDate || date == kPreviousTermsDate;
}

base::Json need_accept_reply() {
  base::Json reply = base::Json::object();
  reply["ok"] = false;
  reply["need_accept"] = true;
  reply["done"] = base::Json::array();
  reply["errors"] = base::Json::array();
  reply["manual"] = base::Json::array();
  reply["msg"] = "Confirma los cambios antes de aplicarlos.";
  return reply;
}

base::Json consent_record(std::string_view local_time, std::string_view label, const base::Json& details) {
  base::Json record = base::Json::object();
  record["fecha"] = std::string(local_time);
  record["aviso_version"] = std::string(kCurrentTermsDate);
  record["accion"] = std::string(label);
  record["equipo"] = environment_value("COMPUTERNAME");
  record["usuario"] = environment_value("USERNAME");
  record["detalles"] = details;
  return record;
}

void log_acceptance(const std::filesystem::path& data_dir, std::string_view label,
                    const base::Json& details) {
  try {
    // The line is complete, newline included, before the lock is taken, so other writers wait only
    // for the file work.
    std::string line = base::json_compact(
        consent_record(core::format_local_time(consent_time(), kConsentTimePattern), label, details));
    line += '\n';
    std::error_code ignored;
    // With an error code this call reports failure without throwing; if the folder is still
    // missing, the open below fails and the line is dropped.
    std::filesystem::create_directories(data_dir, ignored);
    const std::lock_guard lock(consent_file_mutex);
    // Binary mode keeps the newline a single byte on Windows. The stream is declared after the
    // lock, so it is destroyed first: the line is flushed and the file closed before another
    // writer enters.
    std::ofstream file(data_dir / kConsentFile, std::ios::binary | std::ios::app);
    if (file) file.write(line.data(), static_cast<std::streamsize>(line.size()));
  } catch (...) {
    // The consent check never depends on the log.
  }
}

}  // namespace vq::app
