/*
 * Follows the stored polling results from control.json through loading, scanning, selecting and
 * testing, and back to the file. Most tests write a file, build a state whose enumeration or
 * polling operation is a lambda, call one function and compare both its reply and the file. The
 * operations are given by position, enumeration first and the polling test second. The later tests
 * use threads to check that only one polling test runs at a time, that a status never reports the
 * end of a test before its results, and that simultaneous updates all survive.
 */
#include "controller/pad_results.h"

#include <thread>
#include <vector>

#include "controller/pad_poll_test.h"
#include "state_fixture.h"

namespace vq::controller {
namespace {

using base::Json;
using PadResults = StateTest;

// Two stored controllers, the first with a rate and the second without, and no selection. The
// difference decides which of them can serve for the input lag.
const char* kTwoStored = R"j({"devices":[
    {"name":"Pad One","brand":"Microsoft","vid":1118,"pid":2834,"method":"XInput","slot":1,"conn":"usb",
     "key":"XInput:1:045e:0b12","hz":1000,"measured_hz":1000},
    {"name":"DualSense","brand":"Sony","vid":1356,"pid":3302,"method":"HID","conn":"bt","key":"HID::054c:0ce6",
     "hz":null}],"date":"2026-01-01 10:00","t":1.5,"selected":null})j";

// Asking for the status must not create the file, and without a scan the reply has no detected
// list at all.
TEST_F(PadResults, NothingStoredAndNoScanYet) {
  auto state = make_state();
  EXPECT_EQ(pad_status_json(*state, false),
            json_of(R"({"last":null,"running":false,"selected":null,"latency_key":null})"));
  EXPECT_EQ(read_file("control.json"), "<missing>");
}

// Valid JSON of the wrong kind, broken JSON and an empty file all end as an empty object, so
// callers can look up fields without checking the kind first.
TEST_F(PadResults, AFileThatIsNoObjectReadsAsEmpty) {
  for (const char* text : {"[1,2]", "42", "{broken", ""}) {
    write_file("control.json", text);
    auto state = make_state();
    EXPECT_EQ(load_pad_data(*state), Json::object()) << text;
    EXPECT_TRUE(pad_status_json(*state, false)["last"].is_null());
  }
}

TEST_F(PadResults, DetectedListsFoundThenStoredOnesNotPluggedIn) {
  write_file("control.json", kTwoStored);
  Json found = Json::array();
  // The list is captured by reference, so assigning to it later changes what the next scan finds.
  auto state = make_state({[&] { return found; }});
  const Json none = pad_status_json(*state, true);
  ASSERT_EQ(none["detected"].size(), 2u);
  // A stored controller that was not found is reduced to the fields a list needs: its ids and rate
  // are dropped, and the slot it never had is given as null.
  EXPECT_EQ(none["detected"][1], json_of(R"j({"key":"HID::054c:0ce6","name":"DualSense","brand":"Sony",
      "method":"HID","conn":"bt","slot":null,"connected":false})j"));

  found = json_of(R"j([{"name":"Pad One","method":"XInput","slot":1,"key":"XInput:1:045e:0b12"}])j");
  const Json one = pad_status_json(*state, true);
  // Pad One is both found and stored, yet appears once, matched by its key. The found version
  // keeps its own fields and gains connected.
  ASSERT_EQ(one["detected"].size(), 2u);
  EXPECT_EQ(one["detected"][0], json_of(R"j({"name":"Pad One","method":"XInput","slot":1,
      "key":"XInput:1:045e:0b12","connected":true})j"));
  EXPECT_EQ(one["detected"][1]["key"], "HID::054c:0ce6");
  EXPECT_EQ(one["last"]["devices"][0]["hz"], 1000);

  // Without scan the last list is kept.
  found = Json::array();
  EXPECT_EQ(pad_status_json(*state, false)["detected"].size(), 2u);
}

// The key is built from method, slot and ids: 1118 and 2835 give 045e:0b13, with an empty part for
// the missing slot. Loading must leave the file exactly as it was, byte for byte.
TEST_F(PadResults, AStoredDeviceWithoutKeyGetsOneInMemoryOnly) {
  const std::string text = R"j({"devices":[{"name":"Old","method":"HID","vid":1118,"pid":2835}]})j";
  write_file("control.json", text);
  auto state = make_state();
  EXPECT_EQ(load_pad_data(*state)["devices"][0]["key"], "HID::045e:0b13");
  EXPECT_EQ(read_file("control.json"), text);
}

TEST_F(PadResults, SelectingNamesTheMeasuredControllerOrAsksForAMeasurement) {
  write_file("control.json", kTwoStored);
  auto state = make_state();
  const std::string unmeasured = "Control elegido: mídelo para que el input lag use su frecuencia real.";
  EXPECT_EQ(
      select_pad(json_of(R"({"key":"XInput:1:045e:0b12"})"), *state),
      json_of(R"j({"ok":true,"selected":"XInput:1:045e:0b12","msg":"Input lag con Pad One (1000 Hz)."})j"));
  // This controller is stored with a null rate, so it can be chosen but has no figure to offer
  // yet. The reply does not fall back to Pad One.
  EXPECT_EQ(select_pad(json_of(R"({"key":"HID::054c:0ce6"})"), *state)["msg"], unmeasured);
  // No key, or an empty one, clears the choice and falls back to the first measured controller.
  for (const char* body : {"{}", R"({"key":""})", "[]"}) {
    const Json reply = select_pad(json_of(body), *state);
    EXPECT_TRUE(reply["selected"].is_null()) << body;
    EXPECT_EQ(reply["msg"], "Input lag con Pad One (1000 Hz).") << body;
  }
  // Clearing the choice writes an explicit null and leaves both measured controllers in the file.
  const Json stored = json_of(read_file("control.json"));
  EXPECT_TRUE(stored["selected"].is_null());
  EXPECT_EQ(stored["devices"].size(), 2u);
}

// The page marks the controller the input-lag figure uses: the chosen one only when it has a rate,
// the first one with a rate when none is chosen.
TEST_F(PadResults, TheStatusNamesTheControllerTheInputLagUses) {
  write_file("control.json", kTwoStored);
  auto state = make_state();
  const struct {
    const char* chosen;
    Json used;
  } cases[] = {
      {"{}", "XInput:1:045e:0b12"},
      {R"({"key":"XInput:1:045e:0b12"})", "XInput:1:045e:0b12"},
      {R"({"key":"HID::054c:0ce6"})", nullptr},
      {R"({"key":"gone"})", nullptr},
  };
  // The state is shared, so each choice replaces the one before. A chosen key that is not stored
  // gives null rather than the first rated controller, just like a chosen one without a rate.
  for (const auto& c : cases) {
    (void)select_pad(json_of(c.chosen), *state);
    EXPECT_EQ(pad_status_json(*state, false)["latency_key"], c.used) << c.chosen;
  }
}

// The number keeps its kind from the file to the message: 1000.0 is shown with its decimal, while
// the integer 1000 in the other tests is shown without one.
TEST_F(PadResults, ARateStoredAsFloatReadsAsFloat) {
  write_file("control.json", R"j({"devices":[{"name":"Pad One","key":"k","hz":1000.0}]})j");
  auto state = make_state();
  EXPECT_EQ(select_pad(json_of(R"({"key":"k"})"), *state)["msg"], "Input lag con Pad One (1000.0 Hz).");
}

// A numeric key is turned into text before it is stored, so 7 is selected as "7". No temporary
// file may remain beside the saved one.
TEST_F(PadResults, ASelectionBeforeAnyTestCreatesTheFileWithOneBlankIndent) {
  auto state = make_state();
  const Json reply = select_pad(json_of(R"({"key":7})"), *state);
  EXPECT_EQ(reply["selected"], "7");
  EXPECT_EQ(reply["msg"], "Control elegido: mídelo para que el input lag use su frecuencia real.");
  EXPECT_EQ(read_file("control.json"), "{\n \"selected\": \"7\"\n}");
  EXPECT_FALSE(std::filesystem::exists(data_ / "control.tmp"));
  EXPECT_EQ(pad_status_json(*state, false)["last"], json_of(R"({"selected":"7"})"));
}

// Has the shape of a finished polling test with one device. It holds no selection, so whatever is
// selected afterwards comes from the route.
Json one_tested(const std::string& key, int hz) {
  Json result = Json::object();
  result["devices"] = Json::array({Json{{"name", "Tested"}, {"key", key}, {"hz", hz}}});
  result["date"] = "2026-03-03 12:00";
  result["t"] = 2.5;
  return result;
}

TEST_F(PadResults, ATestResultIsStoredWithTheControllersItDidNotReach) {
  write_file("control.json", kTwoStored);
  std::optional<std::string> asked;
  auto state = make_state({nullptr, [&](const std::optional<std::string>& key) {
                             asked = key;
                             return one_tested("HID::054c:0ce6", 250);
                           }});
  // The tested device replaces the stored one with the same key and moves to the front, and the
  // untouched Pad One follows it. The key in the request also becomes the selection.
  const Json reply = run_pad_test(json_of(R"({"key":"HID::054c:0ce6"})"), *state);
  EXPECT_EQ(asked, "HID::054c:0ce6");
  EXPECT_EQ(reply["ok"], true);
  EXPECT_EQ(reply["selected"], "HID::054c:0ce6");
  ASSERT_EQ(reply["last"]["devices"].size(), 2u);
  EXPECT_EQ(reply["last"]["devices"][0]["name"], "Tested");
  EXPECT_EQ(reply["last"]["devices"][1]["name"], "Pad One");
  EXPECT_EQ(reply["tested"], Json::array({"HID::054c:0ce6"}));
  EXPECT_EQ(json_of(read_file("control.json")), reply["last"]);
  EXPECT_FALSE(state->busy);
}

// A page that follows a test asks again and again; once it is told the test no longer runs it stops
// asking, so that reply must already hold the new results.
TEST_F(PadResults, AReplyThatSaysTheTestEndedCarriesItsResults) {
  write_file("control.json", kTwoStored);
  // Set from inside the operation, so the first status is asked when the test has surely begun.
  std::atomic<bool> started{false};
  auto state = make_state({nullptr, [&](const std::optional<std::string>&) {
                             started = true;
                             return one_tested("new", 500);
                           }});
  std::thread test([&] { (void)run_pad_test(Json::object(), *state); });
  while (!started) std::this_thread::yield();
  Json status;
  // The reply that ends the loop is the very one checked below, with no second request. If the
  // running mark were cleared before the results were stored, that reply could still show Pad One
  // first.
  do status = pad_status_json(*state, false);
  while (status["running"] == true);
  test.join();
  EXPECT_EQ(status["last"]["devices"][0]["key"], "new");
}

TEST_F(PadResults, AFailedTestStoresNothingAndSaysWhy) {
  write_file("control.json", kTwoStored);
  // Captured by reference, so the error added further down reaches the second call. Without an
  // error, an empty device list is explained as no controller detected.
  Json result = Json{{"devices", Json::array()}};
  auto state = make_state({nullptr, [&](const std::optional<std::string>&) { return result; }});
  const Json nothing = run_pad_test(Json::object(), *state);
  EXPECT_EQ(nothing["ok"], false);
  EXPECT_EQ(nothing["msg"], "No se detectó ningún control conectado.");
  EXPECT_EQ(nothing["last"]["devices"].size(), 2u);
  result["error"] = "El control elegido no está conectado. Conéctalo o elige otro de la lista.";
  EXPECT_EQ(run_pad_test(json_of(R"({"key":"x"})"), *state)["msg"], result["error"]);
  // Neither failure touches the file: the earlier results stay, and the key x of the second
  // request is not stored as the selection.
  EXPECT_EQ(read_file("control.json"), kTwoStored);
}

TEST_F(PadResults, ASecondTestWhileOneRunsIsRefused) {
  std::atomic<bool> inside{false};
  std::atomic<bool> release{false};
  // Holds the first test inside its operation until release is set, so the second request surely
  // meets a running one. It must be refused without calling the operation, which would not return
  // before release.
  auto state = make_state({nullptr, [&](const std::optional<std::string>&) {
                             inside = true;
                             while (!release) std::this_thread::yield();
                             return one_tested("k", 500);
                           }});
  std::thread first([&] { (void)run_pad_test(Json::object(), *state); });
  while (!inside) std::this_thread::yield();
  EXPECT_EQ(pad_status_json(*state, false)["running"], true);
  EXPECT_EQ(run_pad_test(Json::object(), *state),
            json_of(R"({"ok":false,"msg":"Ya hay una prueba en curso."})"));
  // Has to come before the join, or the first test would wait for ever.
  release = true;
  first.join();
  EXPECT_EQ(pad_status_json(*state, false)["running"], false);
}

// A selection and a test result stored at the same moment both survive, and the file always holds
// the whole of the last value.
TEST_F(PadResults, ConcurrentChangesAreNotLost) {
  auto state = make_state({nullptr, [](const std::optional<std::string>&) { return one_tested("k", 500); }});
  std::vector<std::thread> threads;
  for (int i = 0; i < 8; ++i) {
    // Each thread raises a counter of its own 20 times, 160 updates in all. If reading and storing
    // were not one step, a thread could write back old data and undo the others' counts, leaving
    // some below 20.
    threads.emplace_back([&, i] {
      for (int round = 0; round < 20; ++round) {
        (void)update_pad_data(*state, [&](Json data) {
          data[std::to_string(i)] = data.value(std::to_string(i), 0) + 1;
          return data;
        });
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  const Json data = load_pad_data(*state);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(data[std::to_string(i)], 20);
  EXPECT_EQ(json_of(read_file("control.json")), data);
}

}  // namespace
}  // namespace vq::controller
