// Closing an app for the game takes its update service with it, recorded first, and reopening
// starts the service again; sc.exe is the test PC's, beside this program, over its store of services.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>

#include "base/json.h"
#include "core/own_process.h"
#include "core/state_files.h"
#include "gamemode/close_apps.h"
#include "gamemode/closed_apps.h"
#include "gamemode/play_apps.h"
#include "gamemode/reopening.h"

namespace vq::gamemode {
namespace {

using namespace std::chrono_literals;

// This store lies outside the test's own folder and is shared by the whole test PC, which is why
// the fixture saves its content and puts it back.
const std::filesystem::path kStore = "C:\\ProgramData\\VQStandIns\\services\\services.txt";

// Binary mode keeps line endings as they are, so the saved text can be written back byte for byte.
std::string read_text(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class ServiceClose : public testing::Test {
 protected:
  void SetUp() override {
    folder_ =
        std::filesystem::temp_directory_path() / ("vq-svc-" + std::to_string(core::current_process_id()));
    std::filesystem::create_directories(folder_);
    std::filesystem::create_directories(kStore.parent_path());
    // Remembered apart from the text, because an empty store and a missing one have to be left
    // behind differently.
    had_store_ = std::filesystem::exists(kStore);
    if (had_store_) saved_ = read_text(kStore);
    // One tab-separated line per service: name, display name, executable and state. The stream is
    // a temporary, so the file is flushed and closed by the end of the statement, before sc.exe
    // reads it.
    std::ofstream(kStore, std::ios::binary) << "DbxSvc\tDropbox Update\tC:\\Dropbox\\DbxSvc.exe\tRUNNING\n";
  }
  void TearDown() override {
    if (had_store_) {
      std::ofstream(kStore, std::ios::binary) << saved_;
    } else {
      std::filesystem::remove(kStore);
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  std::filesystem::path folder_;
  bool had_store_ = false;
  std::string saved_;
};

TEST_F(ServiceClose, TheServiceIsRecordedStoppedAndStartedAgain) {
  base::Json choices = base::Json::object();
  ASSERT_TRUE(edit_play_apps(choices, base::Json{{"id", "dropbox"}, {"close", true}}).ok);
  // close_listed_apps is given only the folder, so the choices have to be on disk before it runs.
  ASSERT_FALSE(core::write_json_atomic(folder_ / kPlayAppsFile, choices));

  close_listed_apps(folder_, {});
  EXPECT_NE(read_text(kStore).find("STOPPED"), std::string::npos);
  const auto record = closed_record_from(*core::read_json_file(folder_ / kClosedAppsFile));
  // The record lists the service by name; without it the reopening would not know that it has to
  // start DbxSvc again.
  EXPECT_EQ(record.services, std::vector<std::string>{"DbxSvc"});

  closeapps_reopen(folder_);
  // Reopening goes on after closeapps_reopen returns. Reading the store before this wait ends
  // could still find the service stopped.
  ASSERT_TRUE(wait_for_reopen(30s));
  EXPECT_NE(read_text(kStore).find("RUNNING"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(folder_ / kClosedAppsFile));
}

// A service that was already stopped before the game must stay stopped after it. With no Dropbox
// process closed either, there is nothing to record, so the file itself must be absent.
TEST_F(ServiceClose, AStoppedServiceIsNeitherRecordedNorStartedLater) {
  std::ofstream(kStore, std::ios::binary) << "DbxSvc\tDropbox Update\tC:\\Dropbox\\DbxSvc.exe\tSTOPPED\n";
  base::Json choices = base::Json::object();
  ASSERT_TRUE(edit_play_apps(choices, base::Json{{"id", "dropbox"}, {"close", true}}).ok);
  ASSERT_FALSE(core::write_json_atomic(folder_ / kPlayAppsFile, choices));
  close_listed_apps(folder_, {});
  EXPECT_FALSE(std::filesystem::exists(folder_ / kClosedAppsFile));
}

}  // namespace
}  // namespace vq::gamemode
