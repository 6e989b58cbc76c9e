#include "checks/device_queries.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <map>

namespace vq::checks {
namespace {

using core::RegDword;
using core::RegSz;

TEST(DeviceQueries, AdaptersMatchTheirDriverKeysInKeyOrder) {
  const auto adapters = parse_adapter_lines(
      "{BBBB-2}|Wi-Fi\r\n  {AAAA-1} | Ethernet  \r\nsin barra\r\n|{CCCC}\r\n{DDDD}|Lejano\r\n");
  ASSERT_EQ(adapters.size(), 3u);
  EXPECT_EQ(adapters[1], (std::pair<std::string, std::string>{"{aaaa-1}", "Ethernet"}));

  const std::string k1 = fmt::format("{}\\0001", kNetClassKey);
  const std::string k12 = fmt::format("{}\\0012", kNetClassKey);
  const std::string k40 = fmt::format("{}\\0040", kNetClassKey);
  std::map<std::pair<std::string, std::string>, core::RegValue> registry{
      {{k1, "NetCfgInstanceId"}, RegSz{"{AAAA-1}"}},
      {{k1, "EEE"}, RegSz{"1"}},
      {{k1, "*EEE"}, RegDword{0}},
      {{k1, "GigaLite"}, RegSz{""}},
      {{k1, "*RSS"}, RegSz{"0"}},
      {{k12, "NetCfgInstanceId"}, RegSz{"{bbbb-2}"}},
      {{k12, "EnableGreenEthernet"}, RegDword{1}},
      {{k12, "*RSS"}, RegSz{"1"}},
      {{k40, "NetCfgInstanceId"}, RegSz{"{dddd}"}},
      {{k40, "EEE"}, RegSz{"1"}},
  };
  const NicPowerValues values =
      nic_values_of(adapters, [&](const std::string& key, std::string_view name) -> RegRead {
        const auto found = registry.find({key, std::string(name)});
        if (found == registry.end()) return std::nullopt;
        return found->second;
      });
  EXPECT_EQ(values.adapters, (std::vector<std::string>{"Ethernet", "Wi-Fi"}));
  ASSERT_EQ(values.items.size(), 4u);
  EXPECT_EQ(values.items[0].name, "EEE");
  EXPECT_EQ(values.items[0].current, "1");
  EXPECT_EQ(values.items[1].name, "GigaLite");
  EXPECT_EQ(values.items[1].current, "");
  EXPECT_EQ(values.items[2].name, "*RSS");
  EXPECT_EQ(values.items[2].want, "1");
  EXPECT_EQ(values.items[3].adapter, "Wi-Fi");
  EXPECT_EQ(values.items[3].current, "1");
  EXPECT_EQ(values.items[3].key, k12);
}

TEST(DeviceQueries, MsiLinesNeedFourFields) {
  const auto devices = parse_msi_device_lines(
      "Display|NVIDIA GeForce RTX 4070|SYSTEM\\CurrentControlSet\\Enum\\PCI\\VEN_10DE\\X|1\r\n"
      "Net|Intel(R) Ethernet I226-V|SYSTEM\\CurrentControlSet\\Enum\\PCI\\VEN_8086\\Y|0\r\n"
      "display|Tarjeta|K|1\r\n"
      "Net|Nombre|con barra|K|0\r\n");
  ASSERT_EQ(devices.size(), 3u);
  EXPECT_EQ(devices[0].label, "NVIDIA GeForce RTX 4070 (GPU)");
  EXPECT_TRUE(devices[0].enabled);
  EXPECT_EQ(devices[1].label, "Intel(R) Ethernet I226-V (Red)");
  EXPECT_FALSE(devices[1].enabled);
  EXPECT_EQ(devices[2].label, "Tarjeta (Red)");
}

}  // namespace
}  // namespace vq::checks
