/*
 * Checks how a list of report arrival times becomes a polling rate, and how that rate becomes the
 * entry shown to the user. Synthetic times from arrivals go through pad_interval_stats, hand-made
 * devices go through test_entry, and the remaining tests cover the order of entries and the lookup
 * of declared rates. Nothing here reads a controller or a clock, so the expected figures follow
 * from the inputs alone. The Spanish notes are compared as whole strings, so a change of wording
 * has to be made here too.
 */
#include "controller/poll_judging.h"

#include <gtest/gtest.h>

#include <vector>

#include "test_json.h"

namespace vq::controller {
namespace {

using base::Json;

// n arrival times `gap_ms` apart, every `long_every`-th gap 40 ms instead.
std::vector<double> arrivals(std::size_t n, double gap_ms, std::size_t long_every = 0) {
  // Times are in seconds while the gaps are given in milliseconds, hence the division by 1000. n
  // times make n−1 gaps, as the step added after the last time goes unused. arrivals(101, 1, 10)
  // therefore has 100 gaps: 90 of 1 ms and 10 of 40 ms.
  std::vector<double> times;
  double t = 1000;
  for (std::size_t i = 0; i < n; ++i) {
    times.push_back(t);
    t += (long_every != 0 && (i + 1) % long_every == 0 ? 40 : gap_ms) / 1000;
  }
  return times;
}

// 39 reports give no rate but are still counted, while 40 reports have 39 short gaps and pass both
// limits. With long_every at 1 each gap becomes 40 ms, so the report count suffices and the lack
// of short gaps alone withholds the rate.
TEST(IntervalStats, NeedsFortyReportsAndThirtyShortGaps) {
  EXPECT_FALSE(pad_interval_stats(arrivals(39, 1), false).hz);
  EXPECT_EQ(pad_interval_stats(arrivals(39, 1), false).reports, 39u);
  EXPECT_EQ(pad_interval_stats(arrivals(40, 1), false).hz, 1000);
  // Forty reports whose gaps are mostly long: too few short ones.
  EXPECT_FALSE(pad_interval_stats(arrivals(40, 1, 1), true).hz);
}

// A rate near a standard one takes its value: 130 Hz is 4 % above 125 and becomes 125. 700 is 30 %
// below 1000 and 40 % above 500, so it stays as measured, and so does 333, which is about a third
// away from both 250 and 500.
TEST(IntervalStats, SnapsToStandardRatesWithinTwelvePercent) {
  struct Case {
    double gap_ms;
    std::int64_t hz;
  };
  const Case cases[] = {{1000.0 / 1005, 1000}, {1000.0 / 700, 700}, {1000.0 / 130, 125}, {2, 500},
                        {0.125, 8000},         {1000.0 / 333, 333}};
  for (const Case& c : cases)
    EXPECT_EQ(pad_interval_stats(arrivals(200, c.gap_ms), false).hz, c.hz) << c.gap_ms;
}

TEST(IntervalStats, HidUsesTheSpanOnlyWhenNearlyAllGapsAreShort) {
  // Gaps alternating 1 ms and 3 ms: median 2 ms → 500; span (n−1)/2 ms each pair → 500 as well, so
  // use 1 ms gaps with one long gap in ten: the median says 1000, the span much less.
  const std::vector<double> ninety = arrivals(101, 1, 10);
  // The 100 gaps span 90 × 1 + 10 × 40 = 490 ms, which would give about 204 Hz. Only 90 % of them
  // are short, which is not enough for the span, so the median gap of 1 ms decides.
  EXPECT_EQ(pad_interval_stats(ninety, true).hz, 1000);
  std::vector<double> all_short = arrivals(101, 1);
  all_short.back() += 0.02;  // one late report, still under 30 ms: the span counts it
  // The last gap is now 21 ms, so 100 gaps take 120 ms and the span gives 833 Hz, too far from
  // 1000 to snap. The median ignores the late report, which is why the non-HID call below still
  // says 1000.
  const auto span = pad_interval_stats(all_short, true);
  EXPECT_EQ(span.hz, 833);
  EXPECT_EQ(pad_interval_stats(all_short, false).hz, 1000);
}

// The key stays the HID one whatever the method, so a test that wants a derived key must erase it
// first.
Json device(std::string_view conn, std::string_view method = "HID") {
  return Json{{"name", "Pad"},    {"brand", ""},  {"vid", 0x054C},          {"pid", 0x0CE6},
              {"method", method}, {"conn", conn}, {"key", "HID::054c:0ce6"}};
}

// Builds an HID entry with 100 reports and no read error, leaving the two rates and the connection
// as the inputs that vary.
Json entry_for(std::optional<std::int64_t> declared, std::optional<std::int64_t> measured,
               std::string_view conn = "usb") {
  return test_entry({device(conn), declared, {measured, 100}, true, std::nullopt}, "2026-01-02 03:04");
}

TEST(TestEntry, KeysInOrderAfterTheDevice) {
  const Json entry = entry_for(1000, 1000);
  std::vector<std::string> keys;
  for (const auto& item : entry.items()) keys.push_back(item.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"name", "brand", "vid", "pid", "method", "conn", "key",
                                            "declared_hz", "measured_hz", "reports", "err", "hz", "status",
                                            "note", "wait_ms", "date"}));
  EXPECT_EQ(entry["hz"], 1000);
  EXPECT_EQ(entry["wait_ms"], 0.5);
  // An XInput entry carries no err; a device without key gets one.
  Json pad = device("usb", "XInput");
  // Without a slot the middle part of the derived key is empty, and the ids are written as four
  // lowercase hex digits.
  pad.erase("key");
  const Json xinput = test_entry({pad, std::nullopt, {std::nullopt, 3}, false, std::nullopt}, "d");
  EXPECT_FALSE(xinput.contains("err"));
  EXPECT_EQ(xinput["key"], "XInput::054c:0ce6");
}

// The cases sit on both sides of each limit: 900 and 480 change the note, 480 and 230 change the
// colour. Each limit belongs to the better band.
TEST(TestEntry, StatusAndNoteFollowTheRate) {
  struct Case {
    std::int64_t hz;
    std::string_view status;
    std::string_view note;
  };
  const Case cases[] = {
      {900, "green", "Muestreo excelente: la espera del control es de ~0.5 ms en promedio."},
      {899, "green", "Muestreo muy bueno."},
      {480, "green", "Muestreo muy bueno."},
      {479, "yellow",
       "Muestreo normal para un control (≈2 ms de espera promedio). Si tu control permite elegir el "
       "polling en la app del fabricante, súbelo a 1000 Hz."},
      {230, "yellow",
       "Muestreo normal para un control (≈2 ms de espera promedio). Si tu control permite elegir el "
       "polling en la app del fabricante, súbelo a 1000 Hz."},
      {229, "red",
       "Muestreo bajo (≈4 ms o más de espera promedio). Prueba otro cable o puerto USB directo a la "
       "placa, y si la app del fabricante lo permite, sube el polling a 500–1000 Hz."},
  };
  for (const Case& c : cases) {
    const Json entry = entry_for(std::nullopt, c.hz);
    EXPECT_EQ(entry["status"], c.status) << c.hz;
    EXPECT_EQ(entry["note"], c.note) << c.hz;
  }
  // The average wait is half the period, 500 / hz in milliseconds, rounded: 500 / 333 = 1.5015
  // becomes 1.5, and 500 / 125 is 4.
  EXPECT_EQ(entry_for(std::nullopt, 333)["wait_ms"], 1.5);
  EXPECT_EQ(entry_for(std::nullopt, 125)["wait_ms"], 4.0);
}

TEST(TestEntry, MismatchRadioAndMissingRates) {
  EXPECT_EQ(
      entry_for(1000, 700)["note"],
      "Muestreo muy bueno. El control pide 1000 Hz pero solo llegaron 700 Hz: mueve los sticks más rápido al "
      "medir o revisa el hub/cable.");
  // Three quarters of the declared rate is still accepted without a remark, while the 700 of 1000
  // above is not.
  EXPECT_EQ(entry_for(1000, 750)["note"], "Muestreo muy bueno.");
  EXPECT_EQ(entry_for(std::nullopt, 125, "bt")["note"],
            "Muestreo bajo (≈4 ms o más de espera promedio), habitual por Bluetooth: con cable USB el mismo "
            "control "
            "suele muestrear más rápido. Por Bluetooth se suma un retraso de radio que no se puede medir "
            "desde el PC; "
            "con cable o el receptor del fabricante suele ser menor.");
  EXPECT_EQ(entry_for(std::nullopt, 1000, "wireless")["note"],
            "Muestreo excelente: la espera del control es de ~0.5 ms en promedio. Inalámbrico con receptor: "
            "la cifra "
            "es la del receptor USB; la radio añade un retraso que no se mide aquí.");

  // Too few reports: the declared rate stands in; with neither, gray.
  const Json declared_only = entry_for(250, std::nullopt);
  EXPECT_EQ(declared_only["hz"], 250);
  EXPECT_EQ(declared_only["status"], "yellow");
  const Json nothing = entry_for(std::nullopt, std::nullopt);
  EXPECT_EQ(nothing["status"], "gray");
  EXPECT_TRUE(nothing["wait_ms"].is_null());
  EXPECT_EQ(nothing["note"],
            "No se recibieron suficientes reportes: repite la prueba moviendo los dos sticks en círculos sin "
            "parar.");

  const std::string busy = "No se pudo abrir el control para leerlo (otra app lo tiene en exclusiva).";
  // A read error takes the place of the usual advice in the note, and is kept in err as well.
  const Json unreadable = test_entry({device("usb"), std::nullopt, {std::nullopt, 0}, true, busy}, "d");
  EXPECT_EQ(unreadable["err"], busy);
  EXPECT_EQ(unreadable["note"], busy);
  EXPECT_EQ(unreadable["reports"], 0);
}

// Having a rate weighs more than the connection, and the connection more than the size of the
// rate: USB at 250 Hz comes before Bluetooth at 500 Hz, and the unrated USB pad comes last.
TEST(TestEntries, RatedFirstThenUsb) {
  Json entries = json_of(R"j([{"n":1,"method":"HID","conn":"bt","hz":500},
                              {"n":2,"method":"XInput","conn":"usb","hz":null},
                              {"n":3,"method":"HID","conn":"usb","hz":250}])j");
  sort_test_entries(entries);
  EXPECT_EQ(entries[0]["n"], 3);
  EXPECT_EQ(entries[1]["n"], 1);
  EXPECT_EQ(entries[2]["n"], 2);
}

// Both lookups find the rate by vendor and product id, and both refuse Bluetooth. A null vendor
// leaves nothing to look up, so the result is empty although the table holds an entry.
TEST(DeclaredRates, XInputNeedsAVendorAndNoBluetoothHidNeedsUsb) {
  const UsbRates rates{{{0x054C, 0x0CE6}, 1000}};
  EXPECT_EQ(declared_hid_rate(device("usb"), rates), 1000);
  EXPECT_FALSE(declared_hid_rate(device("bt"), rates));
  EXPECT_EQ(declared_xinput_rate(device("wireless", "XInput"), rates), 1000);
  EXPECT_FALSE(declared_xinput_rate(device("bt", "XInput"), rates));
  Json no_vendor = device("usb", "XInput");
  no_vendor["vid"] = nullptr;
  EXPECT_FALSE(declared_xinput_rate(no_vendor, rates));
}

}  // namespace
}  // namespace vq::controller
