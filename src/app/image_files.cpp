#include "app/image_files.h"

#include <array>
#include <optional>
#include <string>
#include <system_error>

#include "app/replies.h"
#include "app/request_helpers.h"
#include "base/file_path.h"
#include "base/unicode.h"
#include "base/utf8.h"
#include "core/state_files.h"

namespace vq::app {
namespace {

// Windows opens these as devices in any folder and with any extension: "img/CON.png" would read the
// console and hold the worker.
constexpr std::array<std::string_view, 6> kDeviceNames{"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"};
constexpr std::array<std::string_view, 2> kNumberedDevices{"COM", "LPT"};

bool is_device_name(std::string_view name) {
  std::string_view stem = name.substr(0, name.find('.'));
  while (!stem.empty() && stem.back() == ' ') stem.remove_suffix(1);
  for (const auto device : kDeviceNames) {
    if (base::ascii_iequals(stem, device)) return true;
  }
  if (stem.size() < 4) return false;
  const std::string_view number = stem.substr(3);
  const bool digit = number.size() == 1 && number[0] >= '0' && number[0] <= '9';
  const bool superscript = number == "\xC2\xB9" || number == "\xC2\xB2" || number == "\xC2\xB3";
  if (!digit && !superscript) return false;
  for (const auto device : kNumberedDevices) {
    if (base::ascii_iequals(stem.substr(0, 3), device)) return true;
  }
  return false;
}

// Only a plain file is served: a folder or anything else the name might reach is not found.
std::optional<std::string> read_image_file(const std::filesystem::path& path) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
  return core::read_file_bytes(path);
}

}  // namespace

bool image_name_allowed(std::string_view name) {
  if (name.empty() || name.find("..") != std::string_view::npos) return false;
  for (const char c : name) {
    if (c == '/' || c == '\\' || c == ':' || static_cast<unsigned char>(c) < 0x20) return false;
  }
  return base::is_valid_utf8(name) && !is_device_name(name);
}

HttpReply serve_image(const HttpRequest& request, const ServerContext& context, std::string_view name) {
  if (image_name_allowed(name)) {
    try {
      const auto path = context.program_dir / "ui" / "img" / base::path_from_utf8(name);
      if (auto bytes = read_image_file(path))
        return text_reply(std::move(*bytes), content_type_for(name), 200);
    } catch (const std::exception&) {
      // An unreadable name or file is answered as not found.
    }
  }
  return json_reply_status(request, context, not_found_reply(), 200);
}

}  // namespace vq::app
