// The browser of the test PC: msedge.exe printing a page to PDF. It asks the page of the last
// argument from the local server, as the browser would, and writes a small PDF that carries the
// page's title and size to the path of --print-to-pdf.
//
// Beside itself it appends each call's arguments to msedge.log, and reads msedge.mode when present:
//   small   writes a PDF of 1,500 bytes (a truncated print)
//   none    writes nothing and exits with code 1
//   hang    waits 120 s, past the caller's limit, and writes nothing
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "base/file_path.h"
#include "core/http_client.h"
#include "core/wide.h"

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kTruncatedBytes = 1500;
constexpr std::size_t kPaddingBytes = 4000;

fs::path own_folder(const wchar_t* argv0) { return fs::absolute(fs::path(argv0)).parent_path(); }

std::string read_mode(const fs::path& folder) {
  std::ifstream file(folder / "msedge.mode");
  std::string mode;
  file >> mode;
  return mode;
}

std::string title_of(const std::string& page) {
  const auto start = page.find("<title>");
  const auto end = page.find("</title>");
  if (start == std::string::npos || end == std::string::npos || end < start) return {};
  return page.substr(start + 7, end - start - 7);
}

// One page whose content stream names the title; a comment pads it to the size of a real print.
std::string tiny_pdf(const std::string& title, std::size_t page_bytes) {
  std::string safe;
  for (const char c : title) safe += (c == '(' || c == ')' || c == '\\') ? '_' : c;
  const std::string text =
      "BT /F1 12 Tf 40 760 Td (" + safe + " - " + std::to_string(page_bytes) + " bytes) Tj ET";
  std::string pdf = "%PDF-1.4\n";
  pdf += "1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n";
  pdf += "2 0 obj << /Type /Pages /Kids [3 0 R] /Count 1 >> endobj\n";
  pdf += "3 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R >> endobj\n";
  pdf += "4 0 obj << /Length " + std::to_string(text.size()) + " >> stream\n" + text + "\nendstream endobj\n";
  pdf += "%" + std::string(kPaddingBytes, 'x') + "\n";
  pdf += "trailer << /Root 1 0 R >>\n%%EOF\n";
  return pdf;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  const fs::path folder = own_folder(argv[0]);
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.push_back(vq::core::from_wide(argv[i]));
  {
    std::ofstream log(folder / "msedge.log", std::ios::app);
    for (const auto& arg : args) log << arg << '\t';
    log << '\n';
  }
  const std::string mode = read_mode(folder);
  if (mode == "hang") std::this_thread::sleep_for(std::chrono::seconds(120));
  if (mode == "none" || mode == "hang") return 1;

  std::string target;
  for (const auto& arg : args)
    if (arg.starts_with("--print-to-pdf=")) target = arg.substr(15);
  if (target.empty() || args.empty()) return 2;

  const auto reply = vq::core::http_request("GET", args.back(), {}, std::nullopt, 60000, {});
  if (!reply) return 3;
  const std::string page(reply->body.begin(), reply->body.end());
  std::string pdf = tiny_pdf(title_of(page), page.size());
  if (mode == "small") pdf.resize(kTruncatedBytes);
  std::ofstream(vq::base::path_from_utf8(target), std::ios::binary) << pdf;
  return 0;
}
