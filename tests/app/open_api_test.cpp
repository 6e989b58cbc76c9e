/*
 * Runs api_open against a fake PC and checks both the reply and what reached the shell or the
 * process starter. FakeOpening holds the answers a test sets and the lists of what was opened and
 * started, and its io() hands out callbacks that point back into it. The cases cover web
 * addresses, named targets, the order of attempts for the NVIDIA panel and the restart to the
 * firmware.
 */
#include "app/open_api.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/json.h"

namespace vq::app {
namespace {

using base::Json;

// A PC whose shell, programs and files the test sets, recording what was started.
struct FakeOpening {
  // The callbacks capture this, so the FakeOpening must outlive the OpenIo it gives out. Fields
  // are read when a callback runs, not when io() is called.
  OpenIo io() {
    OpenIo io;
    io.open_url = [this](const std::string& target) {
      opened.push_back(target);
      return shell_accepts;
    };
    io.spawn_hidden = [this](const std::string& program, const std::optional<std::string>& argument) {
      started.push_back(argument ? program + " " + *argument : program);
      // The start is recorded before the answer is chosen, so a failed attempt is in the list too.
      // The name must match exactly: the plain "explorer" used for the configuration folder is not
      // affected by explorer_starts.
      return program != "explorer.exe" || explorer_starts;
    };
    io.file_exists = [this](const std::string& path) {
      return std::find(files.begin(), files.end(), path) != files.end();
    };
    io.expand_env = [](std::string_view text) {
      std::string out(text);
      const std::size_t at = out.find("%ProgramFiles%");
      // 14 is the length of %ProgramFiles%. Only its first occurrence is replaced, and text
      // without it comes back unchanged.
      if (at != std::string::npos) out.replace(at, 14, "C:\\Program Files");
      return out;
    };
    io.start_hardware_monitor = [this] { started.push_back("lhm"); };
    io.restart_to_firmware = [this] { return shutdown; };
    io.analysis_info = [this] { return info; };
    io.find_bf6_profile = [this] { return bf6_profile; };
    return io;
  }
  bool shell_accepts = true;
  bool explorer_starts = true;
  std::vector<std::string> files;
  Json info = Json::object();
  std::optional<std::string> bf6_profile;
  std::pair<int, std::string> shutdown{0, ""};
  std::vector<std::string> opened;
  std::vector<std::string> started;
};

TEST(OpenApi, OnlyTheVendorSitesThePagesLinkToOpen) {
  struct Case {
    const char* target;
    bool allowed;
  };
  // The refused rows bend an address in different ways: a permitted name at the start of another
  // host, as its ending with no dot before it, as the user part before @, with an empty or
  // non-numeric port, and with a backslash, space, quote or tab inside. Upper case and port 443
  // are still accepted.
  const Case cases[] = {
      {"https://www.amd.com/en/support/download/drivers.html", true},
      {"https://AMD.com:443/x", true},
      {"https://www.msi.com/Motherboard/X/support#bios", true},
      {"https://www.google.com/search?q=B650+BIOS", true},
      {"https://www.asus.com/support/", true},
      {"https://www.gigabyte.com/Motherboard/B650-AORUS-ELITE/support#support-dl-bios", true},
      {"https://download.gigabyte.com/FileList/BIOS/x.zip", true},
      {"https://www.asrock.com/mb/AMD/B650M%20Pro%20RS/index.asp#BIOS", true},
      {"https://ASRock.com:443/", true},
      {"https://gigabyte.com.evil.test/", false},
      {"https://fakeasrock.com/", false},
      {"https://amd.com.evil.test/", false},
      {"https://notamd.com/", false},
      {"https://amd.com:x@evil.test/", false},
      {"https://evil.test\\.amd.com/", false},
      {"https://amd.com@evil.test/", false},
      {"https://amd.com:/x", false},
      {"https://amd.com:443x/", false},
      {"https://amd .com/", false},
      {"https://amd.com\"/", false},
      {"https://\tamd.com/", false},
      {"https://", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(allowed_web_address(c.target), c.allowed) << c.target;
    FakeOpening pc;
    const Json reply = api_open(pc.io(), c.target);
    EXPECT_EQ(reply["ok"], c.allowed) << c.target;
    if (!c.allowed) {
      EXPECT_EQ(reply["msg"], "Enlace no permitido.") << c.target;
      // The message is not enough: a refused address must not have reached open_url either.
      EXPECT_TRUE(pc.opened.empty()) << c.target;
    }
  }
  FakeOpening refused;
  refused.shell_accepts = false;
  EXPECT_EQ(api_open(refused.io(), "https://amd.com/"),
            Json({{"ok", false}, {"msg", "No se pudo abrir el navegador."}}));
  FakeOpening pc;
  // A plain http address gets the reply of an unknown name, not the one of a forbidden link.
  EXPECT_EQ(api_open(pc.io(), "http://amd.com/"), Json({{"ok", false}, {"msg", "Destino desconocido"}}));
}

TEST(OpenApi, NamedTargets) {
  FakeOpening pc;
  EXPECT_EQ(api_open(pc.io(), "gaming"), Json({{"ok", true}}));
  EXPECT_EQ(pc.opened, std::vector<std::string>{"ms-settings:gaming-gamemode"});
  EXPECT_EQ(api_open(pc.io(), "Display")["msg"], "Destino desconocido");
  pc.shell_accepts = false;
  EXPECT_EQ(api_open(pc.io(), "tpm"), Json({{"ok", false}, {"msg", "No se pudo abrir tpm.msc"}}));

  // info is still an empty object here, so no path is known. Once gamecfg.path is set below, the
  // same call selects that file in the explorer.
  EXPECT_EQ(api_open(pc.io(), "cfgdir"),
            Json({{"ok", false}, {"msg", "No se encontró el archivo de configuración."}}));
  pc.info = Json{{"gamecfg", Json{{"path", "C:\\cfg\\s.1.0.cod25.txt"}}}};
  EXPECT_EQ(api_open(pc.io(), "cfgdir"), Json({{"ok", true}}));
  EXPECT_EQ(pc.started.back(), "explorer /select,C:\\cfg\\s.1.0.cod25.txt");

  EXPECT_EQ(api_open(pc.io(), "bf6dir")["msg"],
            "No se encontró el archivo de configuración de Battlefield 6.");
  EXPECT_EQ(api_open(pc.io(), "amd")["msg"], "No se encontró AMD Software: Adrenalin.");
  EXPECT_EQ(api_open(pc.io(), "lhm"), Json({{"ok", true}}));
  EXPECT_EQ(pc.started.back(), "lhm");
}

TEST(OpenApi, TheNvidiaPanelOpensTheInstalledProgramFirst) {
  const std::string panel = "C:\\Program Files\\NVIDIA Corporation\\Control Panel Client\\nvcplui.exe";
  FakeOpening installed;
  installed.files = {panel};
  EXPECT_EQ(api_open(installed.io(), "nvcp"), Json({{"ok", true}}));
  EXPECT_EQ(installed.started, std::vector<std::string>{panel});

  // With no panel file present, the store app is tried through explorer.exe; only when that start
  // fails too does the not-found message come.
  FakeOpening store_app;
  EXPECT_EQ(api_open(store_app.io(), "nvcp"), Json({{"ok", true}}));
  ASSERT_EQ(store_app.started.size(), 1U);
  EXPECT_TRUE(store_app.started[0].starts_with("explorer.exe shell:AppsFolder\\NVIDIACorp"));

  FakeOpening nothing;
  nothing.explorer_starts = false;
  EXPECT_EQ(api_open(nothing.io(), "nvcp")["msg"], "No se encontró el Panel de control de NVIDIA.");
}

TEST(OpenApi, TheFirmwareRestartTellsWhyItFailed) {
  FakeOpening pc;
  EXPECT_EQ(api_open(pc.io(), "uefi"), Json({{"ok", true}, {"msg", "Reiniciando a la BIOS en 5 s…"}}));
  // The first value is the exit code, and anything but 0 here means failure. The text is trimmed
  // before it goes into the message, so its leading spaces and final line break are gone.
  pc.shutdown = {1, "  Acceso denegado.(5)\r\n"};
  EXPECT_EQ(api_open(pc.io(), "uefi")["msg"],
            "No se pudo: Acceso denegado.(5) (requiere administrador y arranque UEFI).");
}

}  // namespace
}  // namespace vq::app
