/*
 * Checks how a match is paired with an earlier one and how the configurations of two matches are
 * compared. previous_match picks the partner, effective_config gives a match's stored full
 * configuration without the keys that change too often, and config_changes lists the differences
 * as key, old value and new value. The fixture fills the store's document, which lists matches
 * newest first, and each match points to its configuration through a signature.
 */
#include "matches/config_changes.h"

#include <gtest/gtest.h>

#include "matches/previous_match.h"
#include "store_fixture.h"

namespace vq::matches {
namespace {

using base::Json;
using testing::stored_match;

TEST(PreviousMatch, PrefersTheSameMapThenTheSameSizeThenTheNewest) {
  Json document = Json::object();
  document["matches"] =
      Json::array({stored_match(50, {{"map", "rebirth"}}), stored_match(40, {{"map", "verdansk"}}),
                   stored_match(30, {{"map", "rebirth"}}), stored_match(20, {{"map", nullptr}}),
                   stored_match(10, {{"game", "Modern Warfare 4"}})});
  // No partner becomes a null Json, which equals none of the numeric ids, so a missing partner
  // fails the comparison instead of reading an empty result.
  const auto previous = [&](const Json& match) {
    const auto found = previous_match(document, match);
    return found ? (*found)["id"] : Json();
  };
  EXPECT_EQ(previous(stored_match(60, {{"map", "rebirth"}})), 50);
  // 50 is later than 45 and drops out; among the earlier ones 30 shares the map and beats the
  // newer 40.
  EXPECT_EQ(previous(stored_match(45, {{"map", "rebirth"}})), 30);
  EXPECT_EQ(previous(stored_match(45, {{"map", "vondel"}})), 30);  // both small
  // With no map given, the newest earlier match wins, so the answer is 40 and not 20, whose map is
  // null.
  EXPECT_EQ(previous(stored_match(45)), 40);
  EXPECT_EQ(previous(stored_match(45, {{"map", "mystery"}})), 20);  // neither has a size
  EXPECT_EQ(previous(stored_match(50)), 40);                        // equal start is no candidate
  EXPECT_TRUE(previous(stored_match(10, {{"game", "Modern Warfare 4"}})).is_null());
}

class ConfigChanges : public testing::StoreTest {
 protected:
  // Matches of one game, oldest last, each with its full configuration.
  void add_matches(const std::vector<Json>& configurations) {
    auto state = store().main.lock();
    for (std::size_t i = 0; i < configurations.size(); ++i) {
      // Signatures restart at f0 on each call, so a second call overwrites configurations stored
      // by the first. The noisy-key test relies on its added configuration being equal to the
      // first one, which leaves the oldest match as it was.
      const std::string fsig = "f" + std::to_string(i);
      state->document["fconfigs"][fsig] = configurations[i];
      state->document["matches"].insert(state->document["matches"].begin(),
                                        stored_match(100.0 + static_cast<double>(i), {{"fsig", fsig}}));
    }
  }
  Json effective(std::size_t newest_index) {
    auto state = store().main.lock();
    const auto config = effective_config(*state, state->document["matches"][newest_index]);
    return config ? *config : Json();
  }
};

TEST_F(ConfigChanges, AKeyChangingInSixtyPercentOfPairsIsNoisy) {
  add_matches({{{"a", 1}, {"n", 0}}, {{"a", 1}, {"n", 1}}, {{"a", 1}, {"n", 0}}, {{"a", 1}, {"n", 1}}});
  EXPECT_EQ(effective(0), (Json{{"a", 1}, {"n", 1}}));  // 3 pairs: nothing is noisy yet
  // The fifth match makes four pairs and "n" changed in all of them, so it is dropped; "a" never
  // changed and stays.
  add_matches({{{"a", 1}, {"n", 0}}});
  EXPECT_EQ(effective(0), (Json{{"a", 1}}));

  // Store and file both go, so that the matches above do not count in the pairs below. remove_all
  // does not fail when the file does not exist.
  store_.reset();
  std::filesystem::remove_all(dir_ / "partidas.json");
  add_matches({{{"k", 1}}, {{"k", 2}}, {{"k", 2}}, {{"k", 3}}, {{"k", 3}}});  // 2 of 4 pairs
  EXPECT_EQ(effective(0), (Json{{"k", 3}}));
}

TEST_F(ConfigChanges, MatchesWithoutAStoredFullConfigurationHaveNone) {
  add_matches({{{"a", 1}}});
  auto state = store().main.lock();
  // The three misses are a match without a signature, one whose signature is not stored, and a
  // null match.
  EXPECT_FALSE(effective_config(*state, stored_match(1)));
  EXPECT_FALSE(effective_config(*state, stored_match(1, {{"fsig", "nope"}})));
  EXPECT_FALSE(effective_config(*state, nullptr));
}

TEST_F(ConfigChanges, ChangesFollowTheKeyOrderAndTheLimit) {
  Json before = Json::object();
  Json after = Json::object();
  for (int i = 0; i < 20; ++i) {
    // Starting at 100 gives every key three digits, so text order and number order agree.
    before["k" + std::to_string(100 + i)] = i;
    after["k" + std::to_string(100 + i)] = i + 1;
  }
  before["b"] = 1;
  after["B"] = 1.0;
  before["a"] = 1;
  after["a"] = 1.0;  // equal by value
  add_matches({before, after});
  auto state = store().main.lock();
  const Json& matches = state->document["matches"];
  const Json all = config_changes(*state, matches[1], matches[0], false);
  // The 20 numbered keys differ, and "B" and "b" count as two keys, each present on one side only;
  // "a" is left out because 1 equals 1.0. With the last argument true the list stops at 12.
  ASSERT_EQ(all.size(), 22u);
  EXPECT_EQ(all[0], Json::array({"B", nullptr, 1.0}));
  EXPECT_EQ(all[1], Json::array({"b", 1, nullptr}));
  EXPECT_EQ(config_changes(*state, matches[1], matches[0], true).size(), 12u);
}

TEST_F(ConfigChanges, WithoutFullConfigurationsTheComparedPartsAreUsed) {
  auto state = store().main.lock();
  Json c = Json::object();
  Json d = Json::object();
  for (int i = 0; i < 15; ++i) d["k" + std::to_string(10 + i)] = i;
  c["a"] = 1;
  d["Z"] = 2;
  state->document["configs"] = Json{{"s1", c}, {"s2", d}};
  const Json changes =
      config_changes(*state, stored_match(1, {{"sig", "s1"}}), stored_match(2, {{"sig", "s2"}}), false);
  // 15 numbered keys plus "Z" and "a" make 17 differences, yet 12 come back although the last
  // argument is false: on this path the limit holds either way.
  ASSERT_EQ(changes.size(), 12u);
  EXPECT_EQ(changes[0], Json::array({"Z", nullptr, 2}));  // byte order: capitals first
  EXPECT_EQ(changes[1], Json::array({"a", 1, nullptr}));
  EXPECT_TRUE(
      config_changes(*state, stored_match(1, {{"sig", "s1"}}), stored_match(2, {{"sig", "s1"}}), false)
          .empty());
}

TEST(ConfigKeyOrder, LowerCaseFormFirstThenBytes) {
  EXPECT_TRUE(config_key_order("a", "B"));
  EXPECT_TRUE(config_key_order("B", "b"));
  EXPECT_FALSE(config_key_order("b", "B"));
  EXPECT_TRUE(config_key_order("ab", "abc"));
}

}  // namespace
}  // namespace vq::matches
