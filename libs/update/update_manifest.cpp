/*
 * Turns a server reply into an update verdict in two stages. read_update_document() checks status,
 * encoding and JSON, then records whether the signature verified; parse_update_manifest() takes
 * that result, refuses an unsigned or foreign manifest, and compares versions. update_public_key()
 * supplies the key for the first stage. A missing key or signature is no failure in the first
 * stage, but leaves signed_ok false, which the second refuses. Several error texts follow the
 * wording of Python exceptions.
 */
#include "update/update_manifest.h"

#include <fmt/format.h>

#include <fstream>
#include <iterator>

#include "base/json_lookup.h"
#include "base/json_tree.h"
#include "base/unicode.h"
#include "base/utf8.h"
#include "update/canonical_json.h"
#include "update/ed25519.h"
#include "update/hex_decode.h"
#include "update/version_number.h"

namespace vq::update {
namespace {

using base::Json;

constexpr std::uint16_t kFirstErrorStatus = 400;
constexpr std::size_t kSignatureBytes = 64;
constexpr std::size_t kKeyBytes = 32;
constexpr std::size_t kMaxNotes = 12;
constexpr std::string_view kAppName = "vqcontrol";
constexpr std::string_view kCheckFailed = "No se pudo buscar actualizaciones: ";
constexpr std::string_view kKeyFile = "clave_actualizaciones.pub";

// The second and later bytes a UTF-8 sequence may hold after its lead byte (Unicode table 3-7).
struct SequenceRule {
  std::size_t continuation_bytes = 0;
  unsigned char second_low = 0x80;
  unsigned char second_high = 0xBF;
};

// The narrowed second bytes shut out overlong forms (after E0 and F0), surrogates (after ED) and
// values above U+10FFFF (after F4). ED must be tested before the E1 to EF range that contains it.
// Lead bytes 80 to C1 and F5 to FF start no valid sequence and give nothing.
std::optional<SequenceRule> sequence_rule(unsigned char lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return SequenceRule{1};
  if (lead == 0xE0) return SequenceRule{2, 0xA0, 0xBF};
  if (lead == 0xED) return SequenceRule{2, 0x80, 0x9F};
  if (lead >= 0xE1 && lead <= 0xEF) return SequenceRule{2};
  if (lead == 0xF0) return SequenceRule{3, 0x90, 0xBF};
  if (lead >= 0xF1 && lead <= 0xF3) return SequenceRule{3};
  if (lead == 0xF4) return SequenceRule{3, 0x80, 0x8F};
  return std::nullopt;
}

// Nothing for valid UTF-8; else where and how it breaks.
std::optional<std::string> utf8_problem(std::string_view text) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  std::size_t at = 0;
  while (at < text.size()) {
    if (bytes[at] < 0x80) {
      ++at;
      continue;
    }
    const std::optional<SequenceRule> rule = sequence_rule(bytes[at]);
    if (!rule) return fmt::format("invalid utf-8 sequence of 1 bytes from index {}", at);
    for (std::size_t k = 1; k <= rule->continuation_bytes; ++k) {
      // Tested before the byte is read, which keeps the access inside the text and tells a cut-off
      // sequence from a wrong one.
      if (at + k >= text.size()) return fmt::format("incomplete utf-8 byte sequence from index {}", at);
      const unsigned char low = k == 1 ? rule->second_low : 0x80;
      const unsigned char high = k == 1 ? rule->second_high : 0xBF;
      if (bytes[at + k] < low || bytes[at + k] > high) {
        // k counts the bytes that were acceptable before the bad one, lead included: E2 82 41
        // reports 2 bytes from index 0.
        return fmt::format("invalid utf-8 sequence of {} bytes from index {}", k, at);
      }
    }
    at += rule->continuation_bytes + 1;
  }
  return std::nullopt;
}

std::string no_attribute_get(const Json& value) {
  return fmt::format("'{}' object has no attribute 'get'", json_type_name(value));
}

// The member, or null when it is missing or empty.
const Json& present_member(const Json& object, std::string_view key) {
  static const Json kNull;
  const Json* member = base::json_member(object, key);
  return member && base::json_truthy(*member) ? *member : kNull;
}

// Has three outcomes: a failure when the signature is not a string or not hexadecimal, false when
// it has the wrong length or does not verify, and true. The signed message is what
// canonical_json() writes for the parsed manifest, not the bytes received, so a change to that
// output would invalidate signatures made over the earlier form.
base::Result<bool> signature_verifies(const Json& manifest, const Json& sig, const PublicKey& key) {
  if (!sig.is_string()) {
    return base::failure(fmt::format("fromhex() argument must be str, not {}", json_type_name(sig)));
  }
  std::string message;
  canonical_json(manifest, message);
  base::Result<std::string> signature = hex_decode_update(sig.get_ref<const std::string&>());
  if (!signature) return base::failure(signature.error());
  if (signature->size() != kSignatureBytes) return false;
  return ed25519_verify(key, message, *signature);
}

// For a document that arrived but is not accepted, hence the final true; a failed fetch is
// reported with false in parse_update_manifest().
UpdateCheckResult refusal(std::string_view reason) {
  return {"error", std::string{kCheckFailed} + std::string{reason}, std::nullopt, true};
}

// The notes of the versions newer than the running one, or the reason they cannot be read.
base::Result<Json> newer_notes(const Json& changes, const VersionNumber& running) {
  Json kept = Json::array();
  if (!base::json_truthy(changes)) return kept;
  // Iterating a Python dict yields its keys, which are strings, so an object gets the same message
  // as a string.
  if (changes.is_string() || changes.is_object()) return base::failure("'str' object has no attribute 'get'");
  if (!changes.is_array()) {
    return base::failure(fmt::format("'{}' object is not iterable", json_type_name(changes)));
  }
  for (const Json& entry : changes) {
    // One malformed entry fails the whole list, and with it the whole check, instead of being
    // skipped.
    if (!entry.is_object()) return base::failure(no_attribute_get(entry));
    const Json* version = base::json_member(entry, "version");
    // The strict comparison leaves out the notes of the running version itself. A version that
    // cannot be parsed counts as {0}.
    if (running < parse_version(py_str_update(version ? *version : Json()))) kept.push_back(entry);
  }
  // Keeps the first entries in the order of the manifest; nothing is sorted here, so which ones
  // survive the cut depends on that order.
  if (kept.size() > kMaxNotes) kept.erase(kept.begin() + kMaxNotes, kept.end());
  return kept;
}

Json copied(const Json& manifest, std::string_view key) {
  const Json* value = base::json_member(manifest, key);
  return value ? *value : Json();
}

// Accepts only text that decodes to exactly 32 bytes, that is 64 digits; whatever else it holds
// gives nothing, so that the caller can try its next source.
std::optional<PublicKey> key_of_text(std::string_view text) {
  if (!base::is_valid_utf8(text)) return std::nullopt;
  base::Result<std::string> key = hex_decode_update(base::trim_white_space(text));
  if (!key || key->size() != kKeyBytes) return std::nullopt;
  return std::move(*key);
}

std::optional<std::string> read_whole_file(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  if (file.bad()) return std::nullopt;
  return text;
}

}  // namespace

base::Result<FetchedManifest> read_update_document(std::uint16_t status, std::string_view body,
                                                   const std::optional<PublicKey>& key) {
  if (status >= kFirstErrorStatus) return base::failure(fmt::format("HTTP Error {}", status));
  // Cutting comes before the checks, so a character split at the limit is reported as an
  // incomplete sequence, and a longer document normally fails as broken JSON.
  body = body.substr(0, kManifestMaxBytes);
  if (const std::optional<std::string> problem = utf8_problem(body)) {
    return base::failure("'utf-8' codec can't decode bytes: " + *problem);
  }
  Json document;
  base::JsonParseError error;
  if (!base::read_json(body, document, &error)) {
    return base::failure(error.line == 0 ? error.kind : base::json_error_text(error));
  }
  if (!document.is_object()) return base::failure(no_attribute_get(document));

  FetchedManifest fetched;
  // A missing or empty manifest leaves the default empty object in place. One of another type is
  // passed on as it is and refused by parse_update_manifest().
  if (const Json& manifest = present_member(document, "manifest"); !manifest.is_null())
    fetched.manifest = manifest;
  const Json& sig = present_member(document, "sig");
  if (key && !sig.is_null()) {
    base::Result<bool> verified = signature_verifies(fetched.manifest, sig, *key);
    if (!verified) return base::failure(verified.error());
    fetched.signed_ok = *verified;
  }
  return fetched;
}

UpdateCheckResult parse_update_manifest(const base::Result<FetchedManifest>& fetched,
                                        std::string_view running_version, std::string_view default_page) {
  if (!fetched) return {"error", std::string{kCheckFailed} + fetched.error(), std::nullopt, false};
  const Json& manifest = fetched->manifest;
  if (!manifest.is_object()) return refusal(no_attribute_get(manifest));
  const Json& version = present_member(manifest, "version");
  // Comes before the signature check, so a reply without a version is reported as such even when
  // it is unsigned too.
  if (version.is_null()) return refusal("respuesta sin versión");
  // Everything below works on a manifest whose signature verified; code that uses its contents
  // belongs after this line.
  if (!fetched->signed_ok) return refusal("la firma de la actualización no es válida; no se instalará nada");
  // A manifest that names no app, or gives null, is accepted; one that names another app is
  // refused even though its signature verified.
  if (const Json* app = base::json_member(manifest, "app"); app && !app->is_null() && *app != kAppName) {
    return refusal("el archivo de versión es de otra app (VQ Tessane); no se instalará nada");
  }
  const VersionNumber running = parse_version(running_version);
  base::Result<Json> notes = newer_notes(copied(manifest, "changes"), running);
  if (!notes) return refusal(notes.error());

  const Json& page = present_member(manifest, "page");
  Json latest = Json::object();
  // Values are copied without a type check, and a missing member becomes null, so readers of
  // latest find each key but must check what it holds.
  for (const char* key : {"version", "date", "url", "size", "sha256"}) latest[key] = copied(manifest, key);
  latest["page"] = page.is_null() ? Json(std::string{default_page}) : page;
  latest["changes"] = std::move(*notes);
  latest["signed"] = true;

  const std::string offered = py_str_update(version);
  // An equal or older version counts as up to date, and so does one that parses to {0} when the
  // running version is 0 or higher.
  if (running < parse_version(offered)) {
    return {"available", "Hay una versión nueva: v" + offered, std::move(latest), true};
  }
  return {"uptodate", "Ya tienes la versión más reciente.", std::move(latest), true};
}

// A usable built-in key wins over the files, which are then not even opened. A file that is
// missing or holds no valid key is passed over for the next one. With no key at all, no manifest
// can be accepted.
std::optional<PublicKey> update_public_key(const std::filesystem::path& program_folder,
                                           std::string_view built_in_key_text) {
  if (std::optional<PublicKey> built_in = key_of_text(built_in_key_text)) return built_in;
  for (const std::filesystem::path& file : {program_folder / kKeyFile, program_folder / "vq" / kKeyFile}) {
    const std::optional<std::string> text = read_whole_file(file);
    if (!text) continue;
    if (std::optional<PublicKey> key = key_of_text(*text)) return key;
  }
  return std::nullopt;
}

}  // namespace vq::update
