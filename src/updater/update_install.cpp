#include "updater/update_install.h"

#include <algorithm>
#include <chrono>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "base/file_path.h"
#include "base/unicode.h"
#include "core/data_folder.h"
#include "core/detached_process.h"
#include "core/file_move.h"
#include "core/folder_tree.h"
#include "core/http_client.h"
#include "core/output_file.h"
#include "core/own_process.h"
#include "update/canonical_json.h"
#include "update/sha2.h"
#include "update/zip_package.h"
#include "updater/update_check.h"

namespace vq::updater {

namespace fs = std::filesystem;
using base::Json;

namespace {

constexpr int kDownloadTimeoutMs = 30'000;
constexpr auto kExitDelay = std::chrono::milliseconds(1500);
constexpr std::uint16_t kNotFoundStatus = 404;
constexpr std::uint16_t kFirstErrorStatus = 400;
constexpr std::string_view kPackageGone =
    "el paquete ya no está en el servidor (salió una versión más nueva). Pulsa «Buscar actualizaciones» y "
    "vuelve a intentar.";

std::string error_text(const std::error_code& error) { return error.message(); }

void fail_install(UpdaterState& state, const fs::path& part_file, const std::string& text) {
  std::error_code ignored;
  fs::remove(part_file, ignored);
  set_update_phase(state, "error", 0, "No se pudo actualizar: " + text);
}

// The offer to install: only one whose signature verified in this run, never one read back from
// estado.json, which anyone who can write the data folder could have changed.
std::optional<Json> confirm_signed_offer(UpdaterState& state, std::string& refusal) {
  update::UpdateCheckResult result = fetch_update_offer(state);
  if (result.fetched) {
    auto fields = state.fields.lock();
    fields->last_check = unix_now();
    if (result.status == "uptodate") {
      fields->phase = "uptodate";
      fields->msg = result.msg;
      return std::nullopt;
    }
    if (result.status == "available" && result.latest) fields->latest = *result.latest;
  }
  if (result.status == "available" && result.latest) return std::move(*result.latest);
  refusal = "no se pudo confirmar la versión firmada en el servidor (" + result.msg + ")";
  return std::nullopt;
}

std::uint64_t published_size(const Json& offer) {
  const auto it = offer.find("size");
  if (it == offer.end()) return 0;
  if (it->is_number_unsigned()) return it->get<std::uint64_t>();
  if (it->is_number_integer() && it->get<std::int64_t>() >= 0)
    return static_cast<std::uint64_t>(it->get<std::int64_t>());
  return 0;
}

// Streams the package into the part file; its SHA-256 digest, or the failure.
std::optional<std::string> download_package(UpdaterState& state, const std::string& url, std::uint64_t size,
                                            const fs::path& part_file, std::string& failure) {
  base::Result<core::OutputFile> out = core::OutputFile::create(part_file);
  if (!out) {
    failure = out.error();
    return std::nullopt;
  }
  update::Sha256 hasher;
  std::uint64_t received = 0;
  std::optional<std::string> write_error;
  const core::HttpHeaders headers{{"User-Agent", "VQControl/" + state.version + " (actualizaciones)"},
                                  {"Cache-Control", "no-cache"}};
  const auto sink = [&](std::string_view piece) {
    if (base::Status written = out->write(piece); !written) {
      write_error = written.error();
      return false;
    }
    hasher.update(piece);
    received += piece.size();
    if (size > 0) update_progress(state, download_pct(received, size));
    return true;
  };
  base::Result<core::HttpResponse> reply =
      core::http_request("GET", url, headers, std::nullopt, kDownloadTimeoutMs, sink);
  out->close();
  if (!reply) {
    failure = reply.error();
  } else if (write_error) {
    failure = *write_error;
  } else if (reply->status == kNotFoundStatus) {
    failure = std::string{kPackageGone};
  } else if (reply->status >= kFirstErrorStatus) {
    failure = "HTTP Error " + std::to_string(reply->status);
  } else if (reply->cut_short()) {
    // The connection ended before the length the server announced; a whole file of another size
    // than the published one is the digest's to refuse.
    failure = "la descarga se cortó (" + std::to_string(reply->received) + " de " +
              std::to_string(*reply->announced_length) + " bytes)";
  }
  if (!failure.empty()) return std::nullopt;
  return update::digest_hex(hasher.finish());
}

void run_install(UpdaterState& state, fs::path& part_file) {
  std::string refusal;
  std::optional<Json> offer = confirm_signed_offer(state, refusal);
  if (!offer && refusal.empty()) {  // nothing newer after all
    save_update_state(state);
    return;
  }
  save_update_state(state);
  if (!offer) return fail_install(state, part_file, refusal);

  const fs::path folder = state.update_folder();
  std::error_code ignored;
  fs::create_directories(folder, ignored);
  const auto version_it = offer->find("version");
  const std::string version_text =
      update::py_str_update(version_it == offer->end() ? Json(nullptr) : *version_it);
  const fs::path package = folder / base::path_from_utf8(package_file_name(version_text));
  part_file = package;
  part_file += ".part";

  const auto url = offer->find("url");
  if (url == offer->end() || !url->is_string()) return fail_install(state, part_file, "URL no válida");
  std::string failure;
  const std::optional<std::string> digest =
      download_package(state, url->get<std::string>(), published_size(*offer), part_file, failure);
  if (!digest) return fail_install(state, part_file, failure);

  set_update_phase(state, "verifying", std::nullopt, "Comprobando el archivo…");
  const auto published = offer->find("sha256");
  if (!digest_matches(*digest, published == offer->end() ? Json(nullptr) : *published)) {
    return fail_install(state, part_file,
                        "el archivo descargado no coincide con el publicado (SHA-256 distinto)");
  }
  // The package of an earlier try at the same version is replaced.
  if (const std::optional<core::MoveFailure> failure = core::move_path(part_file, package)) {
    return fail_install(state, part_file, failure->text);
  }
  const fs::path staging = folder / "nuevo";
  base::Result<std::size_t> extracted = update::extract_update_zip(package, staging, core::remove_tree);
  if (!extracted) return fail_install(state, part_file, extracted.error());

  set_update_phase(state, "installing", 100,
                   "Instalando: VQ Control se cerrará y volverá a abrir en unos segundos…");
  if (state.dry_run) return;
  const bool quiet = state.view && common::is_game_running(*state.view);
  if (std::optional<std::string> start_error =
          launch_update_applier(state.program_folder, staging, version_text, state.version, quiet)) {
    return fail_install(state, part_file, *start_error);
  }
  std::this_thread::sleep_for(kExitDelay);
  if (state.exit_program) state.exit_program();
}

}  // namespace

std::string package_file_name(std::string_view version_text) {
  return "VQControl_v" + std::string{version_text} + ".zip";
}

std::uint32_t download_pct(std::uint64_t received, std::uint64_t size) {
  if (size == 0) return 0;
  constexpr std::uint64_t kLastDownloadPct = 99;  // 100 belongs to "installing"
  const std::uint64_t share = received >= size ? 100 : received * 100 / size;
  return static_cast<std::uint32_t>(std::min(share, kLastDownloadPct));
}

bool digest_matches(std::string_view digest_hex, const base::Json& published) {
  const std::string expected = published.is_string() ? base::to_lower_utf8(published.get<std::string>()) : "";
  return expected == digest_hex;
}

void install_update_thread(SharedUpdater state) {
  fs::path part_file;
  run_install(*state, part_file);
}

std::optional<std::string> launch_update_applier(const fs::path& program_folder, const fs::path& new_folder,
                                                 std::string_view new_version,
                                                 std::string_view running_version, bool quiet) {
  const fs::path folder = program_folder / "data" / kUpdateFolderName;
  std::error_code error;
  fs::create_directories(folder, error);
  if (error) return error_text(error);
  const fs::path running = core::executable_path();
  if (running.empty()) return "no se encontró la ruta del programa en marcha";
  const fs::path applier = folder / kProgramFileName;
  // The copy of an earlier update is still there; the library's overwriting copy refuses it here.
  fs::remove(applier, error);
  fs::copy_file(running, applier, error);
  if (error) return error_text(error);
  std::vector<std::string> args{"--apply-update",
                                base::path_to_utf8(new_folder),
                                base::path_to_utf8(program_folder),
                                std::to_string(core::current_process_id()),
                                "--version",
                                std::string{new_version},
                                "--from-version",
                                std::string{running_version}};
  if (quiet) args.emplace_back("--quiet");
  return core::start_detached_process(applier, args, folder);
}

}  // namespace vq::updater
