/*
 * Runs real installs and recoveries inside a temporary folder and checks what is left on disk.
 * ApplyUpdateTest lays out an installed program in SetUp, stage_new_version puts a newer one
 * inside that program's own Data folder, and apply installs it and returns the result as JSON.
 * File contents show which side a file came from: "viejo" is the old program, "nuevo" the new one,
 * "mías" the user's. SetUp only works out the path of the new version, so a test must stage it
 * before applying it. LinkedFolderTest adds a user folder outside both trees, reached through
 * links.
 */
#include "updater/apply_update.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <future>
#include <thread>

#include "../core/folder_link.h"
#include "base/file_path.h"
#include "core/folder_tree.h"
#include "core/named_lock.h"
#include "updater_fixture.h"

namespace vq::updater {
namespace {

using base::Json;
namespace fs = std::filesystem;

class ApplyUpdateTest : public ProgramFolderTest {
 protected:
  // Besides the test framework, the cut-off install test calls this once per loop pass. That works
  // because the base class wipes the folder first, so each call starts from the same tree.
  void SetUp() override {
    ProgramFolderTest::SetUp();
    install_ = folder_ / "VQ Control";
    write(install_ / "vqcontrol.exe", "viejo");
    write(install_ / "ui" / "index.html", "viejo");
    write(install_ / "Data" / "ajustes.json", "{}");
    // Nothing staged later is called TOOLS, so this entry shows that an install leaves alone what
    // the new version does not replace.
    write(install_ / "TOOLS" / "x.exe", "t");
    write(install_ / "notas.md", "mías");
    write(install_ / "config.json", R"({"port":9000})");
    write(install_ / "clave_actualizaciones.pub", "clave");
    fresh_ = update_folder_of_install() / "nuevo";
  }
  // The working folder lies inside Data, which is why an install has to leave Data in place while
  // it swaps the program around it.
  fs::path update_folder_of_install() const { return install_ / "Data" / "actualizacion"; }

  // Stages five files, of which two must not reach the user: data/x.json, whose folder matches the
  // user's Data except for case, and notas.md, which the user already has. ui/app.js exists only
  // here, so its presence or absence in the install tells whether the new ui arrived.
  void stage_new_version() {
    write(fresh_ / "vqcontrol.exe", "nuevo");
    write(fresh_ / "ui" / "index.html", "nuevo");
    write(fresh_ / "ui" / "app.js", "nuevo");
    write(fresh_ / "data" / "x.json", "no");
    write(fresh_ / "notas.md", "suyas");
  }

  // The staged vqcontrol.exe is plain text, so the relaunch after the install is switched off.
  Json apply(const fs::path& source) {
    ApplyUpdateArgs args;
    args.new_version = source;
    args.install = install_;
    args.version = "2.3.108";
    args.from = "2.3.107";
    args.no_relaunch = true;
    return apply_update(args);
  }

  // Covers the program and the user's settings together, because a rollback that restores one and
  // loses the other is still a failure.
  void expect_old_version_intact() {
    EXPECT_EQ(read(install_ / "vqcontrol.exe"), "viejo");
    EXPECT_EQ(read(install_ / "ui" / "index.html"), "viejo");
    EXPECT_EQ(read(install_ / "Data" / "ajustes.json"), "{}");
    EXPECT_EQ(read(install_ / "config.json"), R"({"port":9000})");
  }

  fs::path install_;
  fs::path fresh_;
};

TEST_F(ApplyUpdateTest, ReplacesTheProgramAndKeepsTheUsersFiles) {
  stage_new_version();
  const Json result = apply(fresh_);
  std::vector<std::string> keys;
  for (const auto& [key, value] : result.items()) keys.push_back(key);
  // The order of the keys is part of the check: Json keeps them as inserted, and a vector
  // comparison fails if two swap places.
  EXPECT_EQ(keys, (std::vector<std::string>{"ok", "version", "from", "time", "files", "clean"}));
  EXPECT_EQ(result["ok"], true);
  // This is the number of files staged, not of those that took effect: data/x.json and the new
  // notas.md are included although the user's side wins.
  EXPECT_EQ(result["files"], 5);
  EXPECT_EQ(read(install_ / "vqcontrol.exe"), "nuevo");
  EXPECT_EQ(read(install_ / "ui" / "app.js"), "nuevo");
  EXPECT_EQ(read(install_ / "notas.md"), "mías");
  EXPECT_EQ(read(install_ / "TOOLS" / "x.exe"), "t");
  EXPECT_EQ(read(install_ / "Data" / "ajustes.json"), "{}");
  // Windows ignores case in file names, so this path looks inside the user's Data folder and shows
  // that the new version's data was not merged into it.
  EXPECT_FALSE(fs::exists(install_ / "data" / "x.json"));
  // The user's settings and key stay, as the new version brings neither.
  EXPECT_EQ(read(install_ / "config.json"), R"({"port":9000})");
  EXPECT_EQ(read(install_ / "clave_actualizaciones.pub"), "clave");
  // A finished install deletes both the staged source and the backup of the old version.
  EXPECT_FALSE(fs::exists(fresh_));
  EXPECT_FALSE(fs::exists(update_folder_of_install() / "respaldo"));
  // The returned result is also stored on disk, where the updater picks it up at its next start.
  EXPECT_EQ(core::read_json_file(update_folder_of_install() / "resultado.json").value_or(Json()), result);
  const std::string log = read(update_folder_of_install() / "actualizacion.log");
  EXPECT_NE(log.find(" Instalando v2.3.108 sobre v2.3.107 en "), std::string::npos) << log;
  // The two removed elements are the old vqcontrol.exe and ui, the only entries of the install
  // that were replaced.
  EXPECT_NE(
      log.find(
          " Listo: instalación limpia, 5 archivo(s); se quitaron 2 elemento(s) de la versión anterior.\n"),
      std::string::npos)
      << log;
}

// config.json and the key are decided separately: the first is staged here and gets overwritten,
// the second is not and stays.
TEST_F(ApplyUpdateTest, ANewVersionWithItsOwnSettingsReplacesThem) {
  stage_new_version();
  write(fresh_ / "config.json", "{}");
  EXPECT_EQ(apply(fresh_)["ok"], true);
  EXPECT_EQ(read(install_ / "config.json"), "{}");
  EXPECT_EQ(read(install_ / "clave_actualizaciones.pub"), "clave");
}

// Each of these would have emptied the program folder, or deleted its data, had it gone ahead.
TEST_F(ApplyUpdateTest, AnUnusableNewVersionMovesNothing) {
  fs::create_directories(fresh_);
  write(folder_ / "sin_programa" / "leeme.txt", "x");
  struct Case {
    fs::path source;
    const char* error_start;
  };
  // The source may not be the program folder, a parent of it, or its Data folder. Lying inside the
  // install is not in itself a reason to refuse: the usual staging folder is deeper in Data and is
  // accepted. Data itself is refused because a source is deleted after the install, and the user's
  // settings would go with it.
  for (const Case& c : {Case{fresh_, "la versión nueva no trae vqcontrol.exe"},
                        Case{folder_ / "sin_programa", "la versión nueva no trae vqcontrol.exe"},
                        Case{install_, "la carpeta de la versión nueva es la del programa"},
                        Case{folder_, "la carpeta de la versión nueva es la del programa"},
                        Case{install_ / "Data", "la carpeta de la versión nueva es la del programa"},
                        Case{folder_ / "no_existe", "no existe la carpeta de la versión nueva: "}}) {
    const Json result = apply(c.source);
    EXPECT_EQ(result["ok"], false);
    // rfind with position 0 only matches at the start, which lets the last case ignore the path
    // that follows its message.
    EXPECT_EQ(result["error"].get<std::string>().rfind(c.error_start, 0), 0u) << result["error"];
    expect_old_version_intact();
  }
  // A refused install records its result too, so the failure can be reported at the next start.
  EXPECT_TRUE(fs::exists(install_ / "Data" / "actualizacion" / "resultado.json"));
}

TEST_F(ApplyUpdateTest, ALockedFileRollsEverythingBack) {
  stage_new_version();
  // A file opened this way can still be read and copied by others, but Windows refuses to rename
  // or delete it until it is closed. The install therefore fails when it tries to replace the
  // program.
  std::FILE* locked = _wfopen((install_ / "vqcontrol.exe").wstring().c_str(), L"rb");
  ASSERT_NE(locked, nullptr);
  const Json result = apply(fresh_);
  // The handle has to be closed before TearDown, which could not delete the folder while the file
  // is open.
  std::fclose(locked);
  EXPECT_EQ(result["ok"], false);
  EXPECT_TRUE(result.contains("error"));
  expect_old_version_intact();
  EXPECT_EQ(read(install_ / "notas.md"), "mías");
  // This file comes only with the new version, so finding it would mean that the old ui was not
  // put back whole.
  EXPECT_FALSE(fs::exists(install_ / "ui" / "app.js"));
}

// The file begins with the letters PK, as zip files do, but holds no archive. No new version can
// come out of it, so apply must report a failure and leave the install as it was.
TEST_F(ApplyUpdateTest, AZipPackageIsExtractedFirst) {
  write(folder_ / "roto.zip", "PK no es un zip");
  const Json result = apply(folder_ / "roto.zip");
  EXPECT_EQ(result["ok"], false);
  expect_old_version_intact();
}

// An install cut off by the program's end, as a kill leaves the folders at three moments: while the old
// version goes aside, after the new program is in place, and while a failed install rolls back. The
// next start finishes the second and puts the old version back for the others.
TEST_F(ApplyUpdateTest, AnInstallCutOffIsFinishedOrRolledBackAtTheNextStart) {
  const fs::path backup = update_folder_of_install() / "respaldo";
  const fs::path journal = update_folder_of_install() / "en_curso.json";
  // A rename does not create missing folders, and the backup folder does not exist before the
  // first move.
  const auto move = [](const fs::path& from, const fs::path& to) {
    fs::create_directories(to.parent_path());
    fs::rename(from, to);
  };
  // What the install did before it was cut off: an entry moved aside, the program copied aside, the
  // new program renamed over the old one.
  struct Moment {
    const char* what;
    // The phase is written to the journal, while the steps are carried out on disk. The last two
    // moments have identical steps, so the phase alone decides whether recovery goes forward or
    // back.
    const char* phase;
    std::vector<std::pair<const char*, const char*>> steps;
    bool finished;
  } moments[] = {
      {"going aside", "install", {{"ui", "aside"}}, false},
      {"program in place",
       "install",
       {{"ui", "aside"}, {"vqcontrol.exe", "copy"}, {"vqcontrol.exe", "in"}},
       true},
      {"rolling back",
       "roll_back",
       {{"ui", "aside"}, {"vqcontrol.exe", "copy"}, {"vqcontrol.exe", "in"}},
       false},
  };
  for (const Moment& moment : moments) {
    SCOPED_TRACE(moment.what);
    // The framework runs SetUp once per test, so each further moment needs its own call to discard
    // the tree the previous one left.
    SetUp();
    stage_new_version();
    for (const auto& [name, step] : moment.steps) {
      if (std::string_view(step) == "aside") move(install_ / name, backup / name);
      if (std::string_view(step) == "copy") fs::copy_file(install_ / name, backup / name);
      if (std::string_view(step) == "in") {
        fs::remove(install_ / name);
        move(fresh_ / name, install_ / name);
      }
    }
    // The journal lists what the old version gives up and every top-level name of the new one.
    // data and notas.md appear under "new" although the user's own copies must survive, so
    // recovery has to apply the same exceptions as an install.
    core::write_json_atomic(journal, Json{{"version", "2.3.108"},
                                          {"from", "2.3.107"},
                                          {"phase", moment.phase},
                                          {"source", base::path_to_utf8(fresh_)},
                                          {"old", Json::array({"ui", "vqcontrol.exe"})},
                                          {"new", Json::array({"vqcontrol.exe", "data", "notas.md", "ui"})}});

    // True means an interrupted install was found and dealt with, whichever way it went; the
    // stored result tells which.
    EXPECT_TRUE(recover_interrupted_install(install_));
    const Json result = core::read_json_file(update_folder_of_install() / "resultado.json").value_or(Json());
    EXPECT_EQ(result["ok"], moment.finished);
    EXPECT_EQ(result["version"], "2.3.108");
    if (moment.finished) {
      EXPECT_EQ(read(install_ / "vqcontrol.exe"), "nuevo");
      // No step moved the new ui into place, so recovery itself must have brought it from the
      // staged folder.
      EXPECT_EQ(read(install_ / "ui" / "app.js"), "nuevo");
      EXPECT_EQ(read(install_ / "notas.md"), "mías");
    } else {
      EXPECT_EQ(result["error"], std::string(kInterruptedInstall));
      expect_old_version_intact();
      EXPECT_FALSE(fs::exists(install_ / "ui" / "app.js"));
    }
    EXPECT_FALSE(fs::exists(journal));
    EXPECT_FALSE(fs::exists(fresh_));
    EXPECT_FALSE(fs::exists(backup / "vqcontrol.exe"));
    EXPECT_FALSE(recover_interrupted_install(install_)) << "nothing is left to do at the start after";
  }
}

// A folder of the user's that links in the program's folder and in the new version point to.
class LinkedFolderTest : public ApplyUpdateTest {
 protected:
  void SetUp() override {
    ApplyUpdateTest::SetUp();
    users_ = folder_ / "Mis partidas";
    write(users_ / "captura.mp4", "mía");
    write(users_ / "sub" / "nota.txt", "mía");
  }
  // The links may have moved with the entries that held them: the folder goes without entering any.
  void TearDown() override { vq::testing::remove_test_tree(folder_); }
  // A failed ASSERT leaves only this helper, not the test that called it, which then goes on
  // without the link.
  void link(const fs::path& at, const fs::path& target) {
    fs::create_directories(at.parent_path());
    ASSERT_TRUE(vq::testing::make_folder_link(at, target)) << at;
  }
  void expect_users_folder_whole() {
    EXPECT_EQ(read(users_ / "captura.mp4"), "mía");
    EXPECT_EQ(read(users_ / "sub" / "nota.txt"), "mía");
  }
  fs::path users_;
};

// The user's folder can be reached from two trees that a successful install deletes, the backup
// and the source. Deleting them has to remove the link itself and not go through it.
TEST_F(LinkedFolderTest, AnUpdateNeverEmptiesAFolderALinkPointsTo) {
  // The old version's ui holds a link; the backup that takes it is deleted after the install.
  link(install_ / "ui" / "enlace", users_);
  stage_new_version();
  // The new version brings one too; the source goes at the end.
  link(fresh_ / "ui" / "otro", users_);
  EXPECT_EQ(apply(fresh_)["ok"], true);
  expect_users_folder_whole();
  EXPECT_EQ(read(install_ / "ui" / "app.js"), "nuevo");
}

// The link leads to a folder without vqcontrol.exe. Any failure will do here; what matters is that
// the target is not cleared out the way a used source is.
TEST_F(LinkedFolderTest, ANewVersionGivenAsALinkIsNotUsedNorEmptied) {
  link(folder_ / "nueva", users_);
  const Json result = apply(folder_ / "nueva");
  EXPECT_EQ(result["ok"], false);
  expect_users_folder_whole();
  expect_old_version_intact();
}

TEST_F(ApplyUpdateTest, AStartLeavesAnInstallerAtWorkAlone) {
  stage_new_version();
  const fs::path journal = update_folder_of_install() / "en_curso.json";
  // The record claims an install under way while nothing has moved yet, so the rollback at the end
  // of the test finds the old version already in place and must not damage it.
  const Json record{{"version", "2.3.108"},       {"from", "2.3.107"},
                    {"phase", "install"},         {"source", base::path_to_utf8(fresh_)},
                    {"old", Json::array({"ui"})}, {"new", Json::array({"vqcontrol.exe", "ui"})}};
  core::write_json_atomic(journal, record);
  // The installer holds the folder's lock from another thread, as another process would.
  std::promise<void> taken;
  std::promise<void> release;
  std::thread installer([&] {
    const auto lock = core::NamedLock::take(install_lock_name(install_), 0);
    // Signalled only after the lock is taken, so the recovery below cannot run before the
    // installer thread holds it.
    taken.set_value();
    release.get_future().wait();
  });
  taken.get_future().wait();
  EXPECT_FALSE(recover_interrupted_install(install_));
  EXPECT_TRUE(fs::exists(journal));
  EXPECT_TRUE(fs::exists(fresh_ / "ui" / "app.js"));
  expect_old_version_intact();
  release.set_value();
  // The lock lives until the thread's function returns, so it is the join, not the release alone,
  // that guarantees it is free for the next recovery.
  installer.join();

  // Once no installer holds it, the cut-off install is rolled back.
  EXPECT_TRUE(recover_interrupted_install(install_));
  EXPECT_FALSE(fs::exists(journal));
  expect_old_version_intact();
}

// Letter case, slash direction and a trailing slash must not change the name; otherwise two
// processes given different spellings of one folder would each hold a lock of their own.
TEST_F(ApplyUpdateTest, TheLockIsTheFoldersWhateverItsSpelling) {
  EXPECT_EQ(install_lock_name("C:\\Juegos\\VQ Control"), install_lock_name("c:/juegos/vq control/"));
  EXPECT_NE(install_lock_name("C:\\Juegos\\VQ Control"), install_lock_name("C:\\Juegos\\Otro"));
  // Windows gives the backslash a special meaning in the names of kernel objects, so the path
  // cannot be used as it is.
  EXPECT_EQ(install_lock_name("C:\\x").find('\\'), std::string::npos);
}

TEST_F(ApplyUpdateTest, AnInstallLeavesNoJournalAndAnUnreadableOneIsDropped) {
  stage_new_version();
  EXPECT_EQ(apply(fresh_)["ok"], true);
  const fs::path journal = update_folder_of_install() / "en_curso.json";
  EXPECT_FALSE(fs::exists(journal));
  // An empty file, one cut off in the middle, and valid JSON that is not an object. None says what
  // to undo, so each is deleted and the installed program is left untouched.
  for (const char* text : {"", "{\"source\": ", "[1]"}) {
    write(journal, text);
    EXPECT_FALSE(recover_interrupted_install(install_)) << text;
    EXPECT_FALSE(fs::exists(journal)) << text;
    EXPECT_EQ(read(install_ / "vqcontrol.exe"), "nuevo");
  }
}

TEST(PathContainment, SameOrAncestor) {
  EXPECT_TRUE(is_same_or_ancestor("C:/a/b", "C:/a/b"));
  EXPECT_TRUE(is_same_or_ancestor("C:/a", "C:/a/b/data"));
  EXPECT_TRUE(is_same_or_ancestor("c:/A/", "C:/a/b"));
  // Only the first path containing the second counts. The staged folder lies below the program
  // folder, so the usual source passes.
  EXPECT_FALSE(is_same_or_ancestor("C:/a/b/data/actualizacion/nuevo", "C:/a/b"));
  EXPECT_FALSE(is_same_or_ancestor("C:/a/bc", "C:/a/b"));
}

TEST_F(ApplyUpdateTest, CountsFilesThroughSubfolders) {
  stage_new_version();
  // One program, two files in ui, one in data and notas.md make five. A missing folder counts as
  // 0, whereas sorted_names returns no value for it, so its callers can tell a missing folder from
  // an empty one.
  EXPECT_EQ(count_files(fresh_), 5u);
  EXPECT_EQ(count_files(folder_ / "no_existe"), 0u);
  const auto names = sorted_names(fresh_);
  ASSERT_TRUE(names);
  EXPECT_EQ(*names, (std::vector<std::string>{"data", "notas.md", "ui", "vqcontrol.exe"}));
  EXPECT_FALSE(sorted_names(folder_ / "no_existe"));
}

}  // namespace
}  // namespace vq::updater
