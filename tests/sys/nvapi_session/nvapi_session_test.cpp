// The driver-settings session against the test PC's driver stand-in beside this program.
#include "sys/nvapi_session.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "test_folder.h"

namespace vq::sys {
namespace {

namespace fs = std::filesystem;

class NvapiSessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = test::fresh_test_folder("vq_nvapi_session");
    _putenv_s("VQ_NVAPI_STANDIN_FILE", profiles().string().c_str());
    _putenv_s("VQ_NVAPI_STANDIN", "");
  }
  void TearDown() override {
    _putenv_s("VQ_NVAPI_STANDIN_FILE", "");
    _putenv_s("VQ_NVAPI_STANDIN", "");
    fs::remove_all(folder_);
  }

  fs::path profiles() const { return folder_ / "profiles.txt"; }
  void store(const std::string& text) { std::ofstream(profiles(), std::ios::binary) << text; }
  std::string stored() const {
    std::ifstream in(profiles(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::string calls() const {
    std::ifstream in(folder_ / "calls.log", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  static void tell(const char* options) { _putenv_s("VQ_NVAPI_STANDIN", options); }

  DriverSession open(std::vector<std::string> exes = {"cod25-cod.exe"}) {
    base::Result<DriverSession> session = nvapi_open_session(exes);
    EXPECT_TRUE(session.ok()) << session.error();
    return std::move(session).value();
  }

  fs::path folder_;
};

TEST_F(NvapiSessionTest, ReadsTellWhereTheValueComesFrom) {
  store("global 0x1057EB71 1\nbase 0x00AC8497 8192\nglobal 0x10E41DF3 7 2\n");
  DriverSession session = open();
  const SettingSource own = session.read_setting_source(0x1057EB71);
  EXPECT_EQ(own.value, 1u);
  EXPECT_EQ(own.source, "global");
  const SettingSource inherited = session.read_setting_source(0x00AC8497);
  EXPECT_EQ(inherited.value, 8192u);
  EXPECT_EQ(inherited.source, "predeterminado");
  // Not held anywhere: the driver's default, or nothing for an unknown id.
  EXPECT_EQ(session.read_setting_source(0x20D690F8).value, 2u);
  EXPECT_EQ(session.read_setting_source(0x12345678).value, std::nullopt);
  // Of another type than DWORD.
  EXPECT_EQ(session.get_setting(DriverProfile::global, 0x10E41DF3), std::nullopt);
  // No application profile: application reads give nothing.
  EXPECT_EQ(session.app_exe(), std::nullopt);
  EXPECT_EQ(session.get_setting(DriverProfile::application, 0x1057EB71), std::nullopt);
}

TEST_F(NvapiSessionTest, ApplicationProfileOfTheFirstNameThatHasOneWithOlderRecords) {
  store("app:COD.exe 0x10835002 141\napp:cod24-cod.exe\n");
  tell("app_version=2");
  DriverSession session = open({"cod25-cod.exe", "cod24-cod.exe", "cod.exe"});
  EXPECT_EQ(session.app_exe(), "cod24-cod.exe");
  const std::string log = calls();
  EXPECT_NE(log.find("FindApplicationByName cod25-cod.exe v4\nFindApplicationByName cod25-cod.exe v3\n"
                     "FindApplicationByName cod25-cod.exe v2\nFindApplicationByName cod24-cod.exe v4"),
            std::string::npos)
      << log;
  EXPECT_EQ(log.find("FindApplicationByName cod.exe"), std::string::npos)
      << "the search stops at the first profile";
}

TEST_F(NvapiSessionTest, WritesAreSavedAndRefusalsTold) {
  store("global 0x1057EB71 5\n");
  tell("refuse=0x007BA09E,unsupported=0x10835000,fail_set=0x0005F543");
  DriverSession session = open();
  EXPECT_EQ(session.set_dword(DriverProfile::global, 0x1057EB71, 1), std::nullopt);
  EXPECT_EQ(session.save(), std::nullopt);
  EXPECT_NE(stored().find("global 0x1057EB71 1 0"), std::string::npos) << stored();

  struct Case {
    std::uint32_t id;
    DriverWriteError::Kind kind;
    const char* message;
  };
  for (const Case& c :
       {Case{0x007BA09E, DriverWriteError::Kind::refused,
             "NvAPI_DRS_SetSetting devolvió -160 (el driver no permite cambiarlo desde fuera)"},
        Case{0x10835000, DriverWriteError::Kind::refused,
             "NvAPI_DRS_SetSetting devolvió -104 (el driver no permite cambiarlo desde fuera)"},
        Case{0x0005F543, DriverWriteError::Kind::failed, "NvAPI_DRS_SetSetting devolvió -5"}}) {
    const std::optional<DriverWriteError> error = session.set_dword(DriverProfile::global, c.id, 1);
    ASSERT_TRUE(error) << c.message;
    EXPECT_EQ(error->kind, c.kind);
    EXPECT_EQ(error->message, c.message);
  }
  tell("fail_save");
  EXPECT_EQ(session.save()->message, "NvAPI_DRS_SaveSettings devolvió -1");
}

TEST_F(NvapiSessionTest, RestoringWritesBackOrDeletes) {
  store("global 0x1057EB71 1\nglobal 0x00AC8497 0\napp:cod25-cod.exe\n");
  DriverSession session = open();
  // Held by the global profile before: written back.
  EXPECT_EQ(session.restore_setting(0x1057EB71, 5, true, std::nullopt), std::nullopt);
  // Not held before (or no known value): deleted, also when it is not there any more.
  EXPECT_EQ(session.restore_setting(0x00AC8497, 4096, false, std::nullopt), std::nullopt);
  EXPECT_EQ(session.restore_setting(0x00AC8497, std::nullopt, true, std::nullopt), std::nullopt);
  EXPECT_EQ(session.restore_setting(0x10835002, std::nullopt, false, 60u), std::nullopt);
  EXPECT_EQ(stored(), "global 0x1057EB71 5 0\napp:cod25-cod.exe\napp:cod25-cod.exe 0x10835002 60 0\n");
  // A delete that fails is a failure, not a revert.
  store("global 0x00AC8497 0\n");
  DriverSession second = open();
  tell("fail_delete");
  const std::optional<DriverWriteError> error = second.restore_setting(0x00AC8497, 0, false, std::nullopt);
  ASSERT_TRUE(error);
  EXPECT_EQ(error->message, "NvAPI_DRS_DeleteProfileSetting devolvió -5");
}

TEST_F(NvapiSessionTest, WithoutDeleteTheGlobalProfileStaysAndStillSaves) {
  store("global 0x00AC8497 0\n");
  tell("missing=0xE4A26362");
  DriverSession session = open();
  EXPECT_EQ(session.restore_setting(0x00AC8497, std::nullopt, false, std::nullopt), std::nullopt);
  EXPECT_EQ(stored(), "global 0x00AC8497 0 0\n");
  EXPECT_NE(calls().find("SaveSettings"), std::string::npos);
}

TEST_F(NvapiSessionTest, OpenFailuresAreTold) {
  struct Case {
    const char* options;
    const char* message;
  };
  for (const Case& c : {Case{"missing=0x73BF8338", "NVAPI no expone la función 0x73bf8338"},
                        Case{"missing=0x0150E828", "NVAPI no expone la función 0x150e828"},
                        Case{"init=-6", "NvAPI_Initialize devolvió -6"},
                        Case{"fail=create", "No se pudo abrir la sesión de perfiles del driver"},
                        Case{"fail=load", "No se pudieron cargar los perfiles del driver"}}) {
    tell(c.options);
    std::vector<std::string> exes;
    base::Result<DriverSession> session = nvapi_open_session(exes);
    ASSERT_FALSE(session.ok()) << c.options;
    EXPECT_EQ(session.error(), c.message);
  }
  // The session whose settings failed to load is destroyed.
  EXPECT_NE(calls().rfind("LoadSettings\nDestroySession"), std::string::npos) << calls();
}

TEST_F(NvapiSessionTest, SessionIsDestroyedOnce) {
  {
    DriverSession session = open();
    session.close();
    EXPECT_FALSE(session.is_open());
    DriverSession moved = std::move(session);
  }
  const std::string log = calls();
  std::size_t count = 0;
  for (std::size_t at = log.find("DestroySession"); at != std::string::npos;
       at = log.find("DestroySession", at + 1))
    ++count;
  EXPECT_EQ(count, 1u);
}

}  // namespace
}  // namespace vq::sys
