/*
 * Finds which settings differ between two matches. A match refers by signature to a configuration
 * stored in the document; effective_config copies the one under its `fsig` and removes the keys
 * that change too often in that game, and config_changes compares two such copies. When either
 * match lacks a full configuration, the comparison falls back to the `sig` signatures and the
 * `configs` section. The noisy keys are worked out from the game's whole match history and kept in
 * the state, one game at a time.
 */
#include "matches/config_changes.h"

#include <algorithm>
#include <set>
#include <vector>

#include "base/json_tree.h"
#include "base/unicode.h"
#include "matches/match_numbers.h"

namespace vq::matches {
namespace {

// Four pairs take five matches with a signature; with fewer, no key is called noisy.
constexpr std::size_t kLeastPairsForNoise = 4;
constexpr double kNoisyShare = 0.6;

// Static, because callers keep a reference to the result.
const base::Json& empty_object() {
  static const base::Json empty = base::Json::object();
  return empty;
}

// The reference points into the document or to the shared empty object, so it must not be held
// while the document changes.
const base::Json& configuration_under(const base::Json& document, std::string_view section,
                                      const base::Json& signature) {
  if (!signature.is_string()) return empty_object();
  const base::Json& entries = member_or_null(document, section);
  const base::Json& entry = member_or_null(entries, signature.get_ref<const std::string&>());
  return entry.is_object() ? entry : empty_object();
}

// Every key of either object, each once, in first-seen order.
std::vector<std::string> keys_of_both(const base::Json& a, const base::Json& b) {
  std::vector<std::string> keys;
  std::set<std::string> seen;
  for (const base::Json* object : {&a, &b}) {
    if (!object->is_object()) continue;
    for (const auto& [key, value] : object->items()) {
      if (seen.insert(key).second) keys.push_back(key);
    }
  }
  return keys;
}

// Counts, for each key, the neighbouring pairs of matches in which its value differs. With six
// signatures there are five pairs: a key that changed in three reaches 0.6 and is noisy, one that
// changed in two is kept.
std::vector<std::string> noisy_keys_of(const base::Json& document, const std::vector<base::Json>& fsigs) {
  const std::size_t pairs = fsigs.empty() ? 0 : fsigs.size() - 1;
  if (pairs < kLeastPairsForNoise) return {};
  std::vector<std::pair<std::string, std::size_t>> counts;
  for (std::size_t i = 0; i < pairs; ++i) {
    const base::Json& a = configuration_under(document, "fconfigs", fsigs[i]);
    // Neighbours with the same signature still count as a pair without changes, which lowers the
    // share of every key.
    const base::Json& b = configuration_under(document, "fconfigs", fsigs[i + 1]);
    for (const std::string& key : keys_of_both(a, b)) {
      if (base::json_values_equal(member_or_null(a, key), member_or_null(b, key))) continue;
      auto found = std::find_if(counts.begin(), counts.end(), [&](const auto& c) { return c.first == key; });
      if (found == counts.end()) {
        counts.emplace_back(key, 1);
      } else {
        ++found->second;
      }
    }
  }
  std::vector<std::string> noisy;
  for (const auto& [key, count] : counts) {
    if (static_cast<double>(count) / static_cast<double>(pairs) >= kNoisyShare) noisy.push_back(key);
  }
  return noisy;
}

const std::vector<std::string>& noisy_keys(MainState& state, const base::Json& game) {
  std::vector<base::Json> fsigs;
  const base::Json& matches = member_or_null(state.document, "matches");
  if (matches.is_array()) {
    // Matches of other games or without a signature are skipped, so the matches on either side of
    // them become neighbours.
    for (auto it = matches.rbegin(); it != matches.rend(); ++it) {
      const base::Json& fsig = member_or_null(*it, "fsig");
      if (base::json_values_equal(member_or_null(*it, "game"), game) && base::json_truthy(fsig))
        fsigs.push_back(fsig);
    }
  }
  // The cache is checked by game and signature list, not by the configurations themselves; it
  // relies on a signature standing for content that does not change. A new match with a signature
  // alters the list and forces a recount.
  const bool cached = state.noisy_keys && base::json_values_equal(state.noisy_keys->game, game) &&
                      state.noisy_keys->fsigs == fsigs;
  if (!cached) {
    std::vector<std::string> keys = noisy_keys_of(state.document, fsigs);
    // Replaces the entry of any other game, so a reference returned earlier must not be kept
    // across calls.
    state.noisy_keys = NoisyKeyCache{game, std::move(fsigs), std::move(keys)};
  }
  return state.noisy_keys->keys;
}

base::Json differences(const base::Json& a, const base::Json& b, std::vector<std::string> keys,
                       std::size_t most) {
  base::Json changes = base::Json::array();
  for (const std::string& key : keys) {
    // The limit counts differences found, not keys looked at, so equal keys do not use it up.
    if (changes.size() >= most) break;
    const base::Json& before = member_or_null(a, key);
    const base::Json& after = member_or_null(b, key);
    if (!base::json_values_equal(before, after)) changes.push_back(base::Json::array({key, before, after}));
  }
  return changes;
}

}  // namespace

bool config_key_order(std::string_view a, std::string_view b) {
  const std::string lower_a = base::to_lower_utf8(a);
  const std::string lower_b = base::to_lower_utf8(b);
  // Without this second step, keys that differ only in case would tie and their order would be
  // left to the sort.
  if (lower_a != lower_b) return lower_a < lower_b;
  return a < b;
}

std::optional<base::Json> effective_config(MainState& state, const base::Json& match) {
  if (!base::json_truthy(match)) return std::nullopt;
  const base::Json& fsig = member_or_null(match, "fsig");
  if (!fsig.is_string()) return std::nullopt;
  const base::Json& stored =
      member_or_null(member_or_null(state.document, "fconfigs"), fsig.get_ref<const std::string&>());
  if (!stored.is_object()) return std::nullopt;
  // Erasing works on a copy; the stored configuration keeps its noisy keys.
  base::Json configuration = stored;
  for (const std::string& key : noisy_keys(state, member_or_null(match, "game"))) configuration.erase(key);
  return configuration;
}

base::Json config_changes(MainState& state, const base::Json& before, const base::Json& after, bool limited) {
  const std::optional<base::Json> a = effective_config(state, before);
  const std::optional<base::Json> b = effective_config(state, after);
  if (a && b) {
    std::vector<std::string> keys = keys_of_both(*a, *b);
    std::sort(keys.begin(), keys.end(),
              [](const std::string& x, const std::string& y) { return config_key_order(x, y); });
    // The number of keys can't be exceeded by the differences, so it means no limit. It is read
    // before the keys are moved away below.
    const std::size_t most = limited ? kLimitedChanges : keys.size();
    return differences(*a, *b, std::move(keys), most);
  }
  // This fallback leaves noisy keys in, sorts by bytes and stops at 12 entries whether or not
  // `limited` is set.
  const base::Json& sig_before = member_or_null(before, "sig");
  const base::Json& sig_after = member_or_null(after, "sig");
  const bool comparable = before.is_object() && !before.empty() && after.is_object() && !after.empty() &&
                          base::json_truthy(sig_before) && base::json_truthy(sig_after) &&
                          !base::json_values_equal(sig_before, sig_after);
  if (!comparable) return base::Json::array();
  const base::Json& c = configuration_under(state.document, "configs", sig_before);
  const base::Json& d = configuration_under(state.document, "configs", sig_after);
  std::vector<std::string> keys = keys_of_both(c, d);
  std::sort(keys.begin(), keys.end());
  return differences(c, d, std::move(keys), kLimitedChanges);
}

}  // namespace vq::matches
