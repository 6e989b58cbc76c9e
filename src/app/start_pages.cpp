#include "app/start_pages.h"

#include <fstream>
#include <iterator>
#include <system_error>

#include "app/app_info.h"
#include "base/file_path.h"

namespace vq::app {
namespace {

void replace_all(std::string& text, std::string_view from, std::string_view to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

}  // namespace

std::string prepare_index_page(std::string page, std::string_view token) {
  replace_all(page, "__TOKEN__", token);
  replace_all(page, "__VERSION__", kVersion);
  // The page is held for the whole run, and a replacement longer than its mark doubled the buffer.
  page.shrink_to_fit();
  return page;
}

std::string read_ui_file(const std::filesystem::path& program_dir, std::string_view name) {
  std::ifstream in(program_dir / "ui" / base::path_from_utf8(name), std::ios::binary);
  if (!in) return {};
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return in.bad() ? std::string() : text;
}

void clear_earlier_run_files(const std::filesystem::path& data_dir) {
  std::error_code error;
  for (const std::string_view name : kStaleStartFiles) std::filesystem::remove(data_dir / name, error);
  std::filesystem::create_directories(data_dir, error);
}

}  // namespace vq::app
