/*
 * Fixes the shape of check rows and their actions, and the way rows are ignored, ranked and
 * sorted. A row is a JSON object built by make_check_row with an optional action from one of the
 * builders; marking it as ignored changes its status, and the status alone decides its severity.
 * Key names and key order are compared exactly, so adding or moving a key shows up here.
 */
#include "common/check_rows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vq::common {
namespace {

// Returns the keys in the order in which the object stores them, so that a test can pin the order
// as well as the content.
std::vector<std::string> keys_of(const base::Json& object) {
  std::vector<std::string> keys;
  for (const auto& [key, value] : object.items()) keys.push_back(key);
  return keys;
}

// Gives a row in which only the id and status matter. No action is passed, so the default applies.
base::Json row_with(std::string_view id, CheckStatus status) {
  return make_check_row(id, "Cat", "Name", status, "v", "r", "d");
}

TEST(CheckRows, RowKeysInOrder) {
  const base::Json row =
      make_check_row("secure_boot", "Requisitos de VQ (Ricochet)", "Secure Boot", CheckStatus::green,
                     "Activado", "Activado", "Obligatorio para jugar VQ (anti-cheat Ricochet).", nullptr);
  EXPECT_EQ(keys_of(row),
            (std::vector<std::string>{"id", "cat", "name", "status", "value", "rec", "detail", "action"}));
  EXPECT_EQ(row["status"], "green");
  EXPECT_EQ(row["value"], "Activado");
  // A row without an action still has the key, set to null, so the number of keys does not vary.
  EXPECT_TRUE(row["action"].is_null());
}

TEST(CheckRows, ValuesMayBeAnyJson) {
  // Value and recommendation are stored as given: 16 stays a number and the list stays a list.
  const base::Json row = make_check_row("ram", "Sistema", "RAM", CheckStatus::yellow, 16,
                                        base::Json::array({32, "GB"}), "", nullptr);
  EXPECT_EQ(row["value"], 16);
  EXPECT_EQ(row["rec"], base::Json::array({32, "GB"}));
  EXPECT_EQ(row["status"], "yellow");
}

TEST(CheckRows, StatusWords) {
  EXPECT_EQ(status_word(CheckStatus::green), "green");
  EXPECT_EQ(status_word(CheckStatus::yellow), "yellow");
  EXPECT_EQ(status_word(CheckStatus::red), "red");
  EXPECT_EQ(status_word(CheckStatus::gray), "gray");
  EXPECT_EQ(status_word(CheckStatus::manual), "manual");
}

TEST(CheckActions, FourBuilders) {
  const base::Json guide = make_guide_action("secureboot");
  EXPECT_EQ(keys_of(guide), (std::vector<std::string>{"type", "label", "topic"}));
  EXPECT_EQ(guide["type"], "guide");
  EXPECT_EQ(guide["label"], "Ver instrucciones");
  EXPECT_EQ(guide["topic"], "secureboot");

  const base::Json info = make_info_action("Abre la BIOS.");
  EXPECT_EQ(keys_of(info), (std::vector<std::string>{"type", "label", "text"}));
  EXPECT_EQ(info["label"], "Cómo");
  // The label is fixed and does not depend on the text, so even an empty text gets one.
  EXPECT_EQ(make_info_action("")["label"], "Cómo");

  // An empty confirmation is kept as an empty string, so a fix action always has the same four
  // keys.
  const base::Json fix = make_fix_action("Activar", "", false);
  EXPECT_EQ(keys_of(fix), (std::vector<std::string>{"type", "label", "confirm", "reboot"}));
  EXPECT_EQ(fix["confirm"], "");
  EXPECT_EQ(fix["reboot"], false);
  EXPECT_EQ(make_fix_action("Activar", "¿Activar HAGS? Tendrás que reiniciar el PC.", true)["reboot"], true);

  const base::Json open = make_open_action("Abrir NVIDIA App", "nvidia");
  EXPECT_EQ(keys_of(open), (std::vector<std::string>{"type", "label", "target"}));
  EXPECT_EQ(open["target"], "nvidia");
}

TEST(CheckActions, MultiAndSelect) {
  // Multi items always carry confirm, even when it is empty, as in the second one.
  const std::vector<MultiItem> shortcuts{{"nv_replay_off", "Repetición", "¿Desactivar?"},
                                         {"nv_record_off", "Grabación", ""}};
  const base::Json multi = make_multi_action(shortcuts);
  EXPECT_EQ(keys_of(multi), (std::vector<std::string>{"type", "items"}));
  EXPECT_EQ(multi["type"], "multi");
  ASSERT_EQ(multi["items"].size(), 2u);
  EXPECT_EQ(keys_of(multi["items"][0]), (std::vector<std::string>{"id", "label", "confirm"}));
  EXPECT_EQ(multi["items"][1]["id"], "nv_record_off");

  // In a select item confirm is optional, and without one the key is left out altogether, so the
  // two items have three and four keys. The empty id is allowed and here belongs to the choice
  // that is currently selected.
  const std::vector<SelectItem> choices{{"", "— Lo decide el juego (sin override) —", true, std::nullopt},
                                        {"nv_dlss_sr_k", "Preset K", false, "¿Cambiar?"}};
  const base::Json select = make_select_action(choices);
  EXPECT_EQ(select["type"], "select");
  EXPECT_EQ(keys_of(select["items"][0]), (std::vector<std::string>{"id", "label", "sel"}));
  EXPECT_EQ(keys_of(select["items"][1]), (std::vector<std::string>{"id", "label", "sel", "confirm"}));
  EXPECT_EQ(select["items"][0]["sel"], true);
}

TEST(CheckRows, IgnoringAndUnignoring) {
  // Starts from a manual row with an action, to show that neither the original status nor the
  // action is lost on the way.
  base::Json row = make_check_row("x", "c", "n", CheckStatus::manual, "v", "r", "d", make_guide_action("t"));
  const base::Json before = row;
  // The old status is saved in status_orig before it is overwritten, and both new keys go at the
  // end. That is what allows unmarking to restore the row exactly, key order included.
  mark_ignored(row);
  EXPECT_EQ(row["status"], "ignored");
  EXPECT_EQ(row["status_orig"], "manual");
  EXPECT_EQ(row["ignored"], true);
  EXPECT_EQ(keys_of(row), (std::vector<std::string>{"id", "cat", "name", "status", "value", "rec", "detail",
                                                    "action", "status_orig", "ignored"}));
  // While ignored, the row ranks 2 and not 3, the rank of its original manual status.
  EXPECT_EQ(check_severity(row), 2);
  unmark_ignored(row);
  EXPECT_EQ(row, before);
  EXPECT_EQ(keys_of(row), keys_of(before));
}

// A green row has nothing to ignore. Marking it would move it from rank 5 up to rank 2, ahead of
// manual and gray rows.
TEST(CheckRows, GreenRowsAreNotMarked) {
  base::Json row = row_with("x", CheckStatus::green);
  const base::Json before = row;
  mark_ignored(row);
  EXPECT_EQ(row, before);
}

TEST(CheckSeverity, Ranks) {
  // Takes JSON and not text, so that a status of the wrong kind, such as the number 3, can be
  // tried too.
  const auto rank = [](const base::Json& status) {
    base::Json row = base::Json::object();
    row["status"] = status;
    return check_severity(row);
  };
  EXPECT_EQ(rank("red"), 0);
  EXPECT_EQ(rank("yellow"), 1);
  EXPECT_EQ(rank("ignored"), 2);
  EXPECT_EQ(rank("manual"), 3);
  EXPECT_EQ(rank("gray"), 4);
  EXPECT_EQ(rank("green"), 5);
  // Status words must match exactly, including letter case. Anything unknown, missing or not an
  // object ranks last and raises no error.
  EXPECT_EQ(rank("ignore"), 6);
  EXPECT_EQ(rank("RED"), 6);
  EXPECT_EQ(rank("info"), 6);
  EXPECT_EQ(rank(3), 6);
  EXPECT_EQ(check_severity(base::Json::object()), 6);
  EXPECT_EQ(check_severity(base::Json::array({"red"})), 6);
}

TEST(CheckSeverity, StableSort) {
  // The builder only accepts known statuses, so the unknown word is written over a finished row.
  base::Json unknown = row_with("E", CheckStatus::green);
  unknown["status"] = "unknown";
  // The ranks from A to F are 5, 0, 1, 0, 6 and 4, which sorts to B, D, C, F, A, E. B and D are
  // both red and must keep their original order.
  std::vector<base::Json> rows{row_with("A", CheckStatus::green),
                               row_with("B", CheckStatus::red),
                               row_with("C", CheckStatus::yellow),
                               row_with("D", CheckStatus::red),
                               unknown,
                               row_with("F", CheckStatus::gray)};
  // Copies the rows into a JSON array before any sorting, so each of the three forms starts from
  // the same unsorted order.
  base::Json array = rows;
  std::vector<const base::Json*> pointers;
  for (const auto& row : rows) pointers.push_back(&row);
  // The pointers lead into rows, so they are sorted and read out before rows itself is sorted.
  // Sorting rows first would change what each pointer shows.
  sort_by_severity(pointers);
  std::string pointer_order;
  for (const auto* row : pointers) pointer_order += (*row)["id"].get<std::string>();
  sort_by_severity(rows);
  sort_by_severity(array);
  std::string order;
  std::string array_order;
  for (const auto& row : rows) order += row["id"].get<std::string>();
  for (const auto& row : array) array_order += row["id"].get<std::string>();
  EXPECT_EQ(order, "BDCFAE");
  EXPECT_EQ(pointer_order, "BDCFAE");
  EXPECT_EQ(array_order, "BDCFAE");
}

}  // namespace
}  // namespace vq::common
