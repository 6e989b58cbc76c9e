// The signed version document of the update server: reading it, checking its signature, and what
// it offers against the running version. The request itself is the caller's.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "base/json.h"
#include "base/result.h"

namespace vq::update {

// An encoded Ed25519 public key, 32 bytes.
using PublicKey = std::string;

// The most of the document that is read; the rest is dropped.
inline constexpr std::size_t kManifestMaxBytes = 200'000;

struct FetchedManifest {
  base::Json manifest = base::Json::object();
  bool signed_ok = false;  // a key was there and the signature verified over the canonical bytes
};

// The document from the reply of the request (its status and body): the manifest, and whether its
// signature verified under `key`. The failure is the reason, in the words of the diagnostics.
base::Result<FetchedManifest> read_update_document(std::uint16_t status, std::string_view body,
                                                   const std::optional<PublicKey>& key);

struct UpdateCheckResult {
  std::string status;  // "uptodate", "available" or "error"
  std::string msg;
  std::optional<base::Json> latest;  // {version, date, url, size, sha256, page, changes, signed}
  bool fetched = true;               // false when the document could not be had at all
};

// What one check comes to. `default_page` stands for a manifest without a `page`.
UpdateCheckResult parse_update_manifest(const base::Result<FetchedManifest>& fetched,
                                        std::string_view running_version, std::string_view default_page);

// The key that manifests are verified with: the built-in one when its text decodes to 32 bytes,
// else the first key file of the program folder (clave_actualizaciones.pub, then vq/ the same) that
// does.
std::optional<PublicKey> update_public_key(const std::filesystem::path& program_folder,
                                           std::string_view built_in_key_text);

}  // namespace vq::update
