// The update's folder swap with links in the tree. The bytes lay out an old and a new version, put
// links to a folder of the player's (or to the program's own data) anywhere in either, refuse some
// moves as files held open would, and may cut the install off after any move, as a kill would; the
// next start then finishes or rolls it back. Whatever they say: nothing outside the program's folder
// changes, the player's data stays, the folder always holds a program, and it ends as the old
// version when the outcome is a failure, or with every file of the new one when it is a success.
#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "base/json.h"
#include "bytes.h"
#include "fuzz_target.h"
#include "posix_files.h"
#include "updater/apply_update.h"

using namespace vq;
namespace fs = std::filesystem;

namespace {

constexpr std::array kNames{"ui",    "ui/img",    "ui/index.html", "ui/img/logo.png",
                            "tools", "notas.md",  "config.json",   "extra",
                            "Data",  "leeme.txt", "vqcontrol.exe", "clave_actualizaciones.pub"};

struct Bytes {
  std::string_view data;
  std::size_t at = 0;
  bool more() const { return at < data.size(); }
  std::uint8_t next() { return more() ? static_cast<std::uint8_t>(data[at++]) : 0; }
  const char* name() { return kNames[next() % kNames.size()]; }
};

std::string read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Whether an entry of the layout would lie inside a link: making it would write into what the link
// points to.
bool inside_a_link(const fs::path& version, const fs::path& name) {
  fs::path at = version;
  for (const fs::path& part : name.parent_path()) {
    at /= part;
    std::error_code error;
    if (fs::is_symlink(fs::symlink_status(at, error))) return true;
  }
  return false;
}

void write(const fs::path& version, const fs::path& name, std::string_view text) {
  if (inside_a_link(version, name)) return;
  std::error_code error;
  const fs::path file = version / name;
  if (fs::exists(fs::symlink_status(file, error))) return;
  fs::create_directories(file.parent_path(), error);
  std::ofstream(file, std::ios::binary) << text;
}

// Every entry below the folder by its path: a file's content, a link's target, a folder's mark.
// Links are recorded, never entered.
std::map<std::string, std::string> snapshot(const fs::path& folder, const fs::path& below = {}) {
  std::map<std::string, std::string> entries;
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder / below, error)) {
    const fs::path name = below / entry.path().filename();
    const fs::file_status status = fs::symlink_status(entry.path(), error);
    if (fs::is_symlink(status)) {
      entries[name.string()] = "-> " + fs::read_symlink(entry.path(), error).string();
    } else if (fs::is_directory(status)) {
      entries[name.string()] = "/";
      entries.merge(snapshot(folder, name));
    } else {
      entries[name.string()] = read(entry.path());
    }
  }
  return entries;
}

// Without the program's data and the entries a version never moves.
std::map<std::string, std::string> program_entries(const fs::path& install) {
  std::map<std::string, std::string> entries = snapshot(install);
  std::erase_if(entries, [](const auto& entry) {
    const std::string top = entry.first.substr(0, entry.first.find('/'));
    return top == "data" || top == "Data" || top == "tools" || top == "notas.md";
  });
  return entries;
}

struct Scratch {
  fs::path root = fs::temp_directory_path() / ("vq-fuzz-swap-" + std::to_string(getpid()));
  fs::path outside = root / "Mis fotos";
  fs::path install = root / "VQ Control";
  fs::path fresh = root / "nueva";
  ~Scratch() { reset(); }
  void reset() const {
    std::error_code ignored;
    fs::remove_all(root, ignored);
  }
};

void lay_out(Bytes& bytes, const Scratch& scratch) {
  write(scratch.outside, "partida.jpg", "mía");
  write(scratch.outside, "sub/nota.txt", "mía");
  write(scratch.install, "vqcontrol.exe", "viejo");
  write(scratch.install, "data/ajustes.json", "{}");
  write(scratch.fresh, "vqcontrol.exe", "nuevo");
  while (bytes.more()) {
    const std::uint8_t op = bytes.next() % 6;
    const char* name = bytes.name();
    const fs::path version = op % 2 == 0 ? scratch.install : scratch.fresh;
    std::error_code ignored;
    switch (op) {
      case 0:
      case 1:
        write(version, name, op == 0 ? "v" : "n");
        break;
      case 2:
      case 3: {
        const fs::path at = version / name;
        if (inside_a_link(version, name) || fs::exists(fs::symlink_status(at, ignored))) break;
        fs::create_directories(at.parent_path(), ignored);
        const bool to_data = bytes.next() % 4 == 0;
        fs::create_directory_symlink(to_data ? scratch.install / "data" : scratch.outside, at, ignored);
        break;
      }
      case 4:
        posix_files::moves().refused.insert(fs::path(name).filename().string());
        break;
      default:
        posix_files::moves().moves_until_cut = bytes.next() % 16;
    }
  }
}

base::Json outcome(const fs::path& install) {
  std::ifstream in(install / "data" / "actualizacion" / "resultado.json", std::ios::binary);
  const std::optional<base::Json> result =
      base::parse_json(std::string(std::istreambuf_iterator<char>(in), {}));
  return result && result->is_object() ? *result : base::Json::object();
}

}  // namespace

VQ_FUZZ_TARGET(folder_swap) {
  static const Scratch scratch;
  scratch.reset();
  posix_files::moves() = {};
  Bytes input{bytes};
  lay_out(input, scratch);
  const std::map<std::string, std::string> players = snapshot(scratch.outside);
  const std::map<std::string, std::string> old_version = program_entries(scratch.install);
  const std::map<std::string, std::string> new_version = program_entries(scratch.fresh);

  updater::ApplyUpdateArgs args;
  args.new_version = scratch.fresh;
  args.install = scratch.install;
  args.version = "2.3.108";
  args.from = "2.3.107";
  args.no_relaunch = true;
  try {
    (void)updater::apply_update(args);
  } catch (const posix_files::InstallCut&) {
    posix_files::moves() = {};
    (void)updater::recover_interrupted_install(scratch.install);
  }

  if (snapshot(scratch.outside) != players)
    fuzz::broken_promise("an update changed a folder a link points to");
  if (read(scratch.install / "data" / "ajustes.json") != "{}")
    fuzz::broken_promise("an update lost the data");
  const std::string program = read(scratch.install / "vqcontrol.exe");
  if (program != "viejo" && program != "nuevo") fuzz::broken_promise("the folder was left without a program");
  const base::Json result = outcome(scratch.install);
  const std::map<std::string, std::string> now = program_entries(scratch.install);
  if (result.value("ok", false)) {
    for (const auto& [name, content] : new_version) {
      const auto found = now.find(name);
      const std::string top = name.substr(0, name.find('/'));
      const bool users = top == "config.json" || top == "clave_actualizaciones.pub";
      if (!users && (found == now.end() || found->second != content))
        fuzz::broken_promise("a successful update lacks a file of the new version");
    }
  } else if (now != old_version) {
    fuzz::broken_promise("a failed update did not give the old version back");
  }
  scratch.reset();
}
