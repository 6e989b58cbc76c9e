#include "gamesettings/settings_files.h"

#include <fmt/format.h>

#include <cerrno>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

#include "base/file_path.h"

namespace vq::gamesettings {
namespace {

base::Failure file_failure(const std::filesystem::path& file, std::string_view reason) {
  return base::failure(fmt::format("{}: {}", base::path_to_utf8(file), reason));
}

// The stream library gives no reason of its own; the C library's, when it left one, is the system's.
base::Failure stream_failure(const std::filesystem::path& file, std::string_view fallback) {
  const int code = errno;
  return file_failure(file, code != 0 ? std::generic_category().message(code) : std::string(fallback));
}

}  // namespace

base::Result<SettingsText> read_text_with_encoding(const std::filesystem::path& file) {
  errno = 0;
  std::ifstream in(file, std::ios::binary);
  if (!in) return stream_failure(file, "no se pudo abrir el archivo");
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return stream_failure(file, "no se pudo leer el archivo");
  return decode_settings_bytes(bytes);
}

base::Status replace_file_content(const std::filesystem::path& file, std::string_view bytes) {
  errno = 0;
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (!out) return stream_failure(file, "no se pudo abrir el archivo para escribir");
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) return stream_failure(file, "no se pudo escribir el archivo");
  return {};
}

}  // namespace vq::gamesettings
