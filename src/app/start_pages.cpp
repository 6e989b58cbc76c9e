#include "app/start_pages.h"

#include <fstream>
#include <string>
#include <system_error>

#include "app/app_info.h"
#include "base/file_path.h"

namespace vq::app {
namespace {

// Written once into a buffer of the final size: the page is held for the whole run, and growing it in
// place doubled its buffer, a block of the C runtime's heap whose pages stayed resident after it was freed.
void replace_all(std::string& text, std::string_view from, std::string_view to) {
  std::size_t count = 0;
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + from.size()))
    ++count;
  if (count == 0) return;
  std::string out;
  out.reserve(text.size() - count * from.size() + count * to.size());
  std::size_t done = 0;
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, done)) {
    out.append(text, done, at - done).append(to);
    done = at + from.size();
  }
  out.append(text, done);
  text = std::move(out);
}

}  // namespace

std::string prepare_index_page(std::string page, std::string_view token) {
  replace_all(page, "__TOKEN__", token);
  replace_all(page, "__VERSION__", kVersion);
  return page;
}

// Read at its size in one piece: read a character at a time, the text grew by doubling to half a
// megabyte for a page of 340 KB.
std::string read_ui_file(const std::filesystem::path& program_dir, std::string_view name) {
  std::ifstream in(program_dir / "ui" / base::path_from_utf8(name), std::ios::binary | std::ios::ate);
  if (!in) return {};
  const std::streamoff size = in.tellg();
  if (size < 0) return {};
  in.seekg(0);
  std::string text(static_cast<std::size_t>(size), '\0');
  in.read(text.data(), size);
  text.resize(static_cast<std::size_t>(in.gcount()));
  return in.bad() ? std::string() : text;
}

void clear_earlier_run_files(const std::filesystem::path& data_dir) {
  std::error_code error;
  for (const std::string_view name : kStaleStartFiles) std::filesystem::remove(data_dir / name, error);
  std::filesystem::create_directories(data_dir, error);
}

}  // namespace vq::app
