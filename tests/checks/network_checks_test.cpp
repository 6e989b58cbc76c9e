/*
 * Checks the rows about the network connection, adapter settings, QoS policies, peer-to-peer
 * updates, traffic-shaping suites and Wi-Fi power saving. Readings are passed in as plain values,
 * and a lambda stands in for the registry where services are looked up. A theme in several tests
 * is that a reading that failed gives a gray row, apart from a setting that was read and is wrong.
 */
#include "checks/network_checks.h"

#include <gtest/gtest.h>

#include <map>

namespace vq::checks {
namespace {

using base::Json;

TEST(NetworkChecks, ConnectionAndLinkSpeed) {
  struct Case {
    const char* speed;
    std::optional<double> mbps;
  };
  // Speeds come as text and are turned into Mbps, so 2.5 Gbps is 2500. A decimal comma is
  // accepted, as Windows writes numbers in the user's format. Text without a number, and zero,
  // count as unknown.
  const Case cases[] = {{"1 Gbps", 1000.0},   {"2.5 Gbps", 2500.0},     {"100 Mbps", 100.0},
                        {"1,5 Gbps", 1500.0}, {"rápido", std::nullopt}, {"0 Mbps", std::nullopt}};
  for (const Case& c : cases) EXPECT_EQ(link_speed_mbps(c.speed), c.mbps) << c.speed;

  const Json ethernet{{"Name", "Ethernet"},
                      {"Desc", "Realtek 2.5GbE"},
                      {"Media", "802.3"},
                      {"Ndis", "802.3"},
                      {"Speed", "100 Mbps"}};
  EXPECT_EQ(net_type_row(ethernet)["value"], "Ethernet (Ethernet)");
  EXPECT_EQ(net_type_row(ethernet)["detail"], "Realtek 2.5GbE");
  // 100 Mbps is a slow link even on a 2.5 GbE card, hence yellow; 866.7 Mbps below is green.
  EXPECT_EQ((*net_speed_row(ethernet))["status"], "yellow");

  const Json wifi{
      {"Name", "WLAN"}, {"Desc", "Adaptador"}, {"Media", "Native 802.11"}, {"Speed", "866.7 Mbps"}};
  EXPECT_EQ(net_type_row(wifi)["status"], "red");
  EXPECT_EQ((*net_speed_row(wifi))["status"], "green");
  // The description alone is enough to recognise Wi-Fi when the media fields are missing.
  EXPECT_TRUE(is_wifi(Json{{"Desc", "Intel Wireless-AC 9560"}}));

  EXPECT_EQ(net_type_row(Json::object())["value"], "No detectada");
  EXPECT_FALSE(net_speed_row(Json::object()));
  EXPECT_FALSE(net_speed_row(Json{{"Speed", "desconocida"}}));
}

TEST(NetworkChecks, NetworkCardAdjustments) {
  // Three outcomes are kept apart: read with no adapter, not readable at all (nullopt), and an
  // adapter with nothing to change.
  EXPECT_EQ(nic_tune_row(NicPowerValues{})["value"], "No se detectó adaptador físico activo");
  const Json unread = nic_tune_row(std::nullopt);
  EXPECT_EQ(unread["status"], "gray");
  EXPECT_EQ(unread["value"], "No se pudo leer");
  EXPECT_EQ(nic_tune_row(NicPowerValues{{"Ethernet"}, {}})["value"], "Óptimo (Ethernet)");
  const Json row = nic_tune_row(NicPowerValues{
      {"Ethernet", "Wi-Fi"},
      {NicValueChange{"Ethernet", "k", "EEE", "1", "0"}, NicValueChange{"Wi-Fi", "k2", "*RSS", "0", "1"}}});
  // The count is of changes and the names are the adapters; the detail then shows each change with
  // its old and new value.
  EXPECT_EQ(row["value"], "2 ajustes en Ethernet, Wi-Fi");
  EXPECT_NE(row["detail"].get<std::string>().find("Ethernet: EEE (1 → 0) · Wi-Fi: *RSS (0 → 1)"),
            std::string::npos);
  EXPECT_EQ(row["action"]["reboot"], true);
}

TEST(NetworkChecks, QosPoliciesMustAllBeThere) {
  // Four of the five policies, with BF6 missing, which is not enough for green.
  const std::string four = "VQControl_CoD\r\nVQControl_BO6\r\nVQControl_BO7\r\nVQControl_MW4\r\n";
  EXPECT_EQ(qos_row(0, four)["status"], "yellow");
  // Names match in any case, with spaces around them and with either line ending.
  EXPECT_EQ(
      qos_row(0,
              "  vqcontrol_cod \r\nVQCONTROL_BO6\nVQControl_BO7\nVQControl_MW4\nvqcontrol_bf6  ")["status"],
      "green");
  // All five names are there, but the first argument is 1 and not 0, so the list isn't accepted.
  EXPECT_EQ(qos_row(1, four + "VQControl_BF6")["status"], "yellow");
  EXPECT_EQ(qos_row(-1, "")["action"]["label"], "Activar QoS (DSCP 46)");
}

TEST(NetworkChecks, PeerToPeerUpdates) {
  // The first value decides when it is present: 0 is green even though the second is 3. Only when
  // it is absent does the second count. A text "0" isn't a number and doesn't pass.
  EXPECT_EQ(p2p_row(core::RegDword{0}, core::RegDword{3})["status"], "green");
  EXPECT_EQ(p2p_row(std::nullopt, core::RegDword{0})["status"], "green");
  EXPECT_EQ(p2p_row(std::nullopt, core::RegDword{1})["status"], "yellow");
  EXPECT_EQ(p2p_row(core::RegSz{"0"}, std::nullopt)["status"], "yellow");
}

TEST(NetworkChecks, GamerSuitesByProcessOrService) {
  // A start value of 3 means that the suite's service can run, and 4 is disabled in Windows. The
  // text "2" has the wrong type and isn't counted.
  std::map<std::string, RegRead> services{
      {"KNDBWM", core::RegDword{3}}, {"GameFirst", core::RegDword{4}}, {"cfosspeeds", core::RegSz{"2"}}};
  // Captures the map by reference, so the change to KNDBWM further down is seen by the next call.
  const auto start = [&](std::string_view service) -> RegRead {
    const auto found = services.find(std::string(service));
    return found == services.end() ? std::nullopt : found->second;
  };
  EXPECT_EQ(detected_suites({"explorer.exe"}, start),
            std::vector<std::string>{"Killer Network / Intelligence"});
  services["KNDBWM"] = core::RegDword{4};
  EXPECT_TRUE(detected_suites({"explorer.exe"}, start).empty());
  // The suites are named in a fixed order and not in that of the processes: GameFirst comes first
  // although its process is listed second. A running process counts even when the service is
  // disabled.
  const auto both = detected_suites({"smartbytetask.exe", "gamefirstv.exe"}, start);
  EXPECT_EQ(bloat_row(both)["value"], "ASUS GameFirst, SmartByte (Dell)");
  EXPECT_EQ(bloat_row({})["status"], "green");
}

TEST(NetworkChecks, WifiPowerSaving) {
  using Read = PlanSetting::Read;
  // A plan without this setting is different from a failed read. When a value was read, 0 is green
  // and 3 is yellow.
  EXPECT_EQ(wifi_power_row({Read::not_in_plan})["value"], "No disponible en este plan");
  const Json unread = wifi_power_row({Read::failed});
  EXPECT_EQ(unread["status"], "gray");
  EXPECT_EQ(unread["value"], "No se pudo leer");
  EXPECT_EQ(wifi_power_row({Read::value, 0})["status"], "green");
  EXPECT_EQ(wifi_power_row({Read::value, 3})["status"], "yellow");
}

}  // namespace
}  // namespace vq::checks
