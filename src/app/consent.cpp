#include "app/consent.h"

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>

#include "app/request_helpers.h"
#include "base/clock.h"

namespace vq::app {
namespace {

constexpr std::string_view kConsentFile = "aceptaciones.log";

// Two actions consented at once each append their own whole line.
std::mutex consent_file_mutex;

#ifdef _WIN32
// The variable as UTF-8, absent when it is not set or is not valid UTF-16.
std::optional<std::string> environment_text(const wchar_t* name) {
  const wchar_t* value = _wgetenv(name);
  if (value == nullptr) return std::nullopt;
  std::string text;
  for (const wchar_t* at = value; *at != 0; ++at) {
    char32_t code = static_cast<char16_t>(*at);
    if (code >= 0xD800 && code <= 0xDBFF) {
      const char32_t low = static_cast<char16_t>(at[1]);
      if (low < 0xDC00 || low > 0xDFFF) return std::nullopt;
      code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
      ++at;
    } else if (code >= 0xDC00 && code <= 0xDFFF) {
      return std::nullopt;
    }
    if (code < 0x80) {
      text += static_cast<char>(code);
    } else if (code < 0x800) {
      text += static_cast<char>(0xC0 | (code >> 6));
      text += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
      text += static_cast<char>(0xE0 | (code >> 12));
      text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      text += static_cast<char>(0x80 | (code & 0x3F));
    } else {
      text += static_cast<char>(0xF0 | (code >> 18));
      text += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
      text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      text += static_cast<char>(0x80 | (code & 0x3F));
    }
  }
  return text;
}
#define VQ_ENVIRONMENT_NAME(name) L##name
#else
std::optional<std::string> environment_text(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || !is_valid_utf8(value)) return std::nullopt;
  return std::string(value);
}
#define VQ_ENVIRONMENT_NAME(name) name
#endif

base::Json environment_value(std::optional<std::string> text) {
  return text ? base::Json(std::move(*text)) : base::Json(nullptr);
}

// "%Y-%m-%d %H:%M:%S" of the current local time; a clock before 1970 reads as 0.
std::string local_time_now() {
  const double now = base::now_unix_secs();
  const std::time_t seconds = now > 0 ? static_cast<std::time_t>(now) : 0;
  std::tm local{};
#ifdef _WIN32
  localtime_s(&local, &seconds);
#else
  localtime_r(&seconds, &local);
#endif
  char text[32];
  const std::size_t length = std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
  return std::string(text, length);
}

}  // namespace

bool accept_is_current(const base::Json& body) {
  if (!body.is_object()) return false;
  const auto accept = body.find("accept");
  if (accept == body.end() || !accept->is_string()) return false;
  const auto& date = accept->get_ref<const std::string&>();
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
  record["equipo"] = environment_value(environment_text(VQ_ENVIRONMENT_NAME("COMPUTERNAME")));
  record["usuario"] = environment_value(environment_text(VQ_ENVIRONMENT_NAME("USERNAME")));
  record["detalles"] = details;
  return record;
}

void log_acceptance(const std::filesystem::path& data_dir, std::string_view label,
                    const base::Json& details) {
  try {
    std::string line = base::json_compact(consent_record(local_time_now(), label, details));
    line += '\n';
    std::error_code ignored;
    std::filesystem::create_directories(data_dir, ignored);
    const std::lock_guard lock(consent_file_mutex);
    std::ofstream file(data_dir / kConsentFile, std::ios::binary | std::ios::app);
    if (file) file.write(line.data(), static_cast<std::streamsize>(line.size()));
  } catch (...) {
    // The consent check never depends on the log.
  }
}

}  // namespace vq::app
