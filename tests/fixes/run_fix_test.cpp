// Which family an id reaches, and what the fixes of other programs' settings write.
#include "fixes/run_fix.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/registry.h"
#include "fix_test_pc.h"
#include "fixes/app_fixes.h"

namespace vq::fixes::testing {
namespace {

using base::Json;
namespace fs = std::filesystem;

TEST_F(FixTest, IdsThatNameNoFixChangeNothingAndLeaveNoPoint) {
  const struct {
    const char* id;
    const char* msg;
  } cases[] = {{"MMCSS", "Corrección desconocida."}, {"bf6", "Corrección desconocida."},
               {"", "Corrección desconocida."},      {"nv_no_existe", "Corrección desconocida."},
               {"hwacc_opera", "App desconocida"},   {"hwacc_", "App desconocida"}};
  for (const auto& fix : cases) {
    SCOPED_TRACE(fix.id);
    history_->begin("x", "correccion");
    EXPECT_EQ(run_fix(context(), fix.id, ""), Json({{"ok", false}, {"msg", fix.msg}}));
    history_->commit();
  }
  EXPECT_TRUE(history_->document().snapshot()["events"].empty());
  EXPECT_TRUE(machine_.calls.empty());
}

TEST_F(FixTest, TheAmdSwitchesNeedTheAdapterKey) {
  EXPECT_EQ(run_fix(context(), "amd_antilag", "")["msg"],
            "Error: No se encontró la tarjeta AMD en el registro.");
}

class AppFileTest : public FixTest {
 protected:
  void SetUp() override {
    FixTest::SetUp();
    file_ = folder() / "settings.json";
    context().services.app_settings_file = [this](std::string_view) { return std::optional(file_.string()); };
    context().services.backup_app_file = [this](const std::string& file, std::string_view,
                                                std::string&) -> std::optional<std::string> {
      const fs::path copy = folder() / "copia";
      fs::copy_file(file, copy, fs::copy_options::overwrite_existing);
      return copy.string();
    };
  }
  void write(const std::string& text) { std::ofstream(file_, std::ios::binary) << text; }
  std::string read() {
    std::ifstream in(file_, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  fs::path file_;
};

TEST_F(AppFileTest, AnAppFileIsCopiedEditedAndPutBackByTheRevert) {
  const std::string original = R"({"a":1,"hardware_acceleration_mode":true,"z":[1]})";
  write(original);
  const Json reply = fix_point("hwacc_chrome");
  EXPECT_EQ(
      reply["msg"],
      "Aceleración por hardware de Google Chrome desactivada. Toma efecto la próxima vez que la abras.");
  EXPECT_EQ(read(), R"({"a":1,"hardware_acceleration_mode":{"enabled":false},"z":[1]})");
  revert_to(0);
  EXPECT_EQ(read(), original);
}

TEST_F(AppFileTest, AFileThatIsNotAJsonObjectIsNeverWritten) {
  for (const std::string text : {std::string("{roto"), std::string("[1,2]")}) {
    write(text);
    EXPECT_EQ(fix_point("hwacc_discord")["msg"], "La configuración de Discord no se pudo leer.");
    EXPECT_EQ(read(), text);
  }
  EXPECT_TRUE(history_->document().snapshot()["events"][0]["items"].empty());
}

TEST_F(FixTest, EdgeLosesItsPolicyAndTheRevertBringsItBack) {
  const std::string policy = "Software\\Policies\\Microsoft\\Edge";
  ASSERT_FALSE(core::reg_write_value("HKCU", policy, "HardwareAccelerationModeEnabled", core::RegDword{0}));
  context().services.edge_enable = [](const std::function<void(const Json&)>& before_write) {
    const Json item{{"k", "file"}, {"path", "x"}, {"backup", "y"}, {"label", "Microsoft Edge"}};
    before_write(item);
    return EdgeEnableOutcome{item, {}};
  };
  const Json reply = fix_point("hwacc_edge");
  EXPECT_EQ(reply["ok"], true);
  EXPECT_FALSE(core::reg_read_value("HKCU", policy, "HardwareAccelerationModeEnabled"));
  const Json items = history_->document().snapshot()["events"][0]["items"];
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0]["k"], "reg");
  EXPECT_EQ(items[1]["k"], "file");

  // The copy of Edge's file is missing here, so that item fails; the policy still comes back.
  const Json reverted = revert_to(0);
  EXPECT_EQ(reverted["errors"][0], "Corrección: hwacc_edge: falta el respaldo de Microsoft Edge");
  const auto value = core::reg_read_value("HKCU", policy, "HardwareAccelerationModeEnabled");
  ASSERT_TRUE(value);
  EXPECT_EQ(*value, core::RegValue(core::RegDword{0}));
}

TEST(AppFileText, EachFormatTurnsAccelerationOff) {
  const auto off = [](const char* id, std::string_view text) {
    return *hardware_acceleration_off(*find_hardware_acceleration_app(id), text);
  };
  EXPECT_EQ(off("hwacc_spotify", "a=1\r\n  ui.hardware_acceleration=true\nb=2"),
            "a=1\nb=2\nui.hardware_acceleration=false\n");
  EXPECT_EQ(off("hwacc_discord", R"({"x":true})"), R"({"x":true,"enableHardwareAcceleration":false})");
  EXPECT_EQ(off("hwacc_brave", R"({"hardware_acceleration_mode":{"enabled":true,"k":2}})"),
            R"({"hardware_acceleration_mode":{"enabled":false,"k":2}})");
}

}  // namespace
}  // namespace vq::fixes::testing
