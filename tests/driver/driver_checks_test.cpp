/*
 * Judges the rows built from driver settings, with the settings held in a map instead of a driver.
 * A test fills the driver, facts, refused keys and inputs of a ChecksRun, then calls it with a row
 * id; that rebuilds the whole list and picks one row. The checks also write into facts, so some
 * tests read facts after the call. Row texts are compared literally, which ties these tests to the
 * wording, the spacing and the number formatting of the rows.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "driver/dlss_preset_row.h"
#include "driver/driver_check_item.h"
#include "driver/driver_profile_checks.h"
#include "fake_driver.h"

namespace vq::driver {
namespace {

using base::Json;
using common::CheckStatus;

Json json(std::string_view text) { return base::parse_json(text).value(); }

// Returns a reference into rows, so it lasts only as long as that vector is left alone. A missing
// id records a failure without ending the test, and a static null row is returned because the
// caller still needs something to refer to.
const Json& row_of(const std::vector<Json>& rows, std::string_view id) {
  for (const Json& row : rows) {
    if (row["id"] == id) return row;
  }
  static const Json kNone;
  ADD_FAILURE() << "no row " << id;
  return kNone;
}

// One set of inputs together with the rows last built from them. Values set on the driver and in
// facts stay between calls, so a test that needs a clean start makes a new ChecksRun.
struct ChecksRun {
  FakeDriver driver;
  Json facts = Json::object();
  std::set<std::string> refused;
  DriverCheckInputs inputs;
  std::vector<Json> rows;

  // Replaces rows on each call, which invalidates the reference from the call before. Tests that
  // look at a row after another call, or keep it for several checks, copy it into a Json first.
  const Json& operator()(std::string_view id) {
    rows = driver_profile_checks(driver, facts, refused, inputs);
    return row_of(rows, id);
  }
};

// The eighth field of an item is its fix key. The six items cross the status with a key that is
// refused, unknown, absent or usable, and the source with its suffix in the value text.
TEST(DriverCheckItemTest, ActionFollowsStatusAndRefusal) {
  const std::set<std::string> refused = {"nv_lowlat"};
  DriverItemContext context{{}, refused};
  // Green gives no action even though the fix key is on the refused list, and the detail stays as
  // it was given.
  nvdrs_check_item(context, {"a", "A", CheckStatus::green, "Ultra", "global", "r", "d.", "nv_lowlat"});
  // Yellow with a refused key offers to open something instead of a fix, and the manual
  // instructions are appended to the detail.
  nvdrs_check_item(context, {"b", "B", CheckStatus::yellow, "x", "predeterminado", "r", "d.", "nv_lowlat"});
  nvdrs_check_item(context, {"c", "C", CheckStatus::manual, "x", std::nullopt, "r", "d.", "nv_lowlat"});
  // This key is neither refused nor in the fix table, so the confirm text has nothing between
  // "NVIDIA: " and the question mark.
  nvdrs_check_item(context, {"d", "D", CheckStatus::yellow, "x", "otra", "r", "d.", "nv_inexistente"});
  nvdrs_check_item(context, {"e", "E", CheckStatus::manual, "x", std::nullopt, "r", "d.", std::nullopt});
  // A known key that was not refused gives a real fix action, and the detail gains the sentence
  // about reverting.
  nvdrs_check_item(context, {"f", "F", CheckStatus::red, "x", "vequara", "r", "d.", "nv_power"});
  const std::vector<Json>& rows = context.rows;
  EXPECT_EQ(rows[0]["action"], nullptr);
  EXPECT_EQ(rows[0]["detail"], "d.");
  // The source "global" is translated for the suffix and so is "predeterminado"; another name,
  // such as "otra", is shown as it is, and no source means no suffix.
  EXPECT_EQ(rows[0]["value"], "Ultra  (configuración global)");
  EXPECT_EQ(rows[1]["action"]["type"], "open");
  EXPECT_EQ(rows[1]["detail"], "d. " + std::string(driver_manual_text("nv_lowlat")));
  EXPECT_EQ(rows[1]["value"], "x  (valor de fábrica)");
  EXPECT_EQ(rows[2]["action"], nullptr);
  EXPECT_EQ(rows[2]["value"], "x");
  EXPECT_EQ(rows[3]["action"]["confirm"], "¿Cambiar en la configuración global de NVIDIA: ?");
  EXPECT_EQ(rows[3]["value"], "x  (otra)");
  EXPECT_EQ(rows[4]["action"], nullptr);
  EXPECT_EQ(rows[5]["action"], json(R"({"type": "fix", "label": "Aplicar",
      "confirm": "¿Cambiar en la configuración global de NVIDIA: Modo de control de energía → Preferir rendimiento máximo?",
      "reboot": false})"));
  EXPECT_EQ(rows[5]["detail"], "d. La corrección se guarda en la configuración global y se puede revertir.");
  EXPECT_EQ(rows[5]["cat"], "Panel de control de NVIDIA (configuración 3D)");
}

TEST(DriverCheckItemTest, PresetValueTexts) {
  // Presets 1 to 26 map to the letters A to Z, so 27 is the first value shown in hex. 0xFFFEFF and
  // 0xFFFF00 sit on either side of the point where the recommended text begins.
  const std::pair<std::uint32_t, const char*> cases[] = {{0, "Use 3D app setting (Default)"},
                                                         {1, "Preset A"},
                                                         {26, "Preset Z"},
                                                         {27, "Valor 0x1b"},
                                                         {0xFFFEFF, "Valor 0xfffeff"},
                                                         {0xFFFF00, "Recommended / Latest"},
                                                         {0xFFFFFF, "Recommended / Latest"}};
  for (const auto& [value, text] : cases) EXPECT_EQ(dlss_preset_value_text(value), text) << value;
}

TEST(DriverProfileChecksTest, SilentDriverShowsDefaults) {
  ChecksRun run;
  // Facts that are not an object must not stop the checks; the reads of run.facts further down
  // need it to have become one.
  run.facts = Json("not an object");
  // Called only to fill run.rows; the returned row is not used.
  run("nv_power");
  // An assertion, because the test goes on to index up to rows[34].
  ASSERT_EQ(run.rows.size(), 35u);
  struct Expect {
    const char* id;
    const char* value;
    const char* status;
  };
  for (const Expect& e :
       {Expect{"nv_power", "Normal  (valor de fábrica)", "yellow"},
        Expect{"nv_shader", "4 GB  (valor de fábrica)", "yellow"},
        Expect{"nv_vsync", "Usar la configuración de la aplicación 3D  (valor de fábrica)", "yellow"},
        Expect{"nv_gamma", "Activada  (valor de fábrica)", "yellow"},
        Expect{"nv_refresh", "Controlada por la aplicación  (valor de fábrica)", "yellow"},
        Expect{"nv_dlss_srmode", "Usar la configuración de la aplicación 3D  (valor de fábrica)", "green"},
        Expect{"nv_trilin", "Activado  (valor de fábrica)", "green"},
        Expect{"nv_photo", "Activado  (valor de fábrica)", "yellow"},
        Expect{"nv_other", "Revisa en la NVIDIA App", "manual"}}) {
    const Json& row = row_of(run.rows, e.id);
    EXPECT_EQ(row["value"], e.value) << e.id;
    EXPECT_EQ(row["status"], e.status) << e.id;
  }
  EXPECT_EQ(run.rows[0]["id"], "nv_dlss_fg");
  EXPECT_EQ(run.rows[1]["id"], "nv_dlss_sr");
  EXPECT_EQ(run.rows[34]["id"], "nv_photo");
  // The general notice about the global profile is put in front of the first row's own detail.
  EXPECT_TRUE(run.rows[0]["detail"].get<std::string>().starts_with(
      "Se revisa y se corrige solo la configuración global del driver (NVIDIA App → Gráficos → Configuración "
      "global); la configuración de programa de Call of Duty no se revisa ni se modifica. Frame Generation"));
  EXPECT_EQ(run.facts["frl"], nullptr);
  // With nothing stored for vertical sync the fact is an explicit false, not a missing key.
  EXPECT_EQ(run.facts["vsync_forced"], false);
  const Json& frl = row_of(run.rows, "nv_frl");
  EXPECT_EQ(frl["capped"], false);
  EXPECT_EQ(frl["cap_fps"], nullptr);
}

TEST(DriverProfileChecksTest, FrameLimitAgainstTheMonitor) {
  ChecksRun run;
  run.facts = json(R"({"max_hz": 144})");
  // The driver cap of 120 lies under the monitor's 144 Hz, which gives the warning about lost
  // smoothness.
  run.driver.set(0x10835002, 120);
  const Json row = run("nv_frl");
  EXPECT_EQ(row["value"], "120 FPS  (configuración global)");
  EXPECT_EQ(row["status"], "yellow");
  EXPECT_EQ(row["detail"].get<std::string>().rfind(
                "Limita por debajo de los 144 Hz de tu monitor: pierdes fluidez.", 0),
            0u);
  // The cap is published twice, in the row and in facts, and both hold the plain number without
  // the unit.
  EXPECT_EQ(row["cap_fps"], 120u);
  EXPECT_EQ(run.facts["frl"], 120u);
  run.facts = json(R"({"max_hz": 144.0})");
  // 141 is also under 144 but close enough to get the ordinary text, so the warning does not start
  // right at the refresh rate.
  run.driver.set(0x10835002, 141);
  EXPECT_EQ(run("nv_frl")["detail"].get<std::string>().rfind("El tope del driver se suma", 0), 0u);
  run.driver.set(0x10835002, 100);
  // The rate is printed as it came in: 144 gives "144 Hz" above, while 144.0 keeps its decimal.
  EXPECT_NE(run("nv_frl")["detail"].get<std::string>().find("los 144.0 Hz"), std::string::npos);
}

TEST(DriverProfileChecksTest, ValueTables) {
  struct Case {
    const char* id;
    std::uint32_t setting;
    std::uint32_t value;
    const char* shown;
    const char* status;
  };
  // Besides the known values, several cases use one the row has no name for. It is then shown as a
  // number and judged yellow, in decimal for some rows (5 gives "5") and in hex for others (7
  // gives "0x7").
  for (const Case& c :
       {Case{"nv_texq", 0x00CE2691, 0xFFFFFFF6, "Alta calidad", "yellow"},
        Case{"nv_texq", 0x00CE2691, 5, "5", "yellow"}, Case{"nv_shader", 0x00AC8497, 512, "512 MB", "yellow"},
        Case{"nv_shader", 0x00AC8497, 0, "Desactivada", "red"},
        Case{"nv_shader", 0x00AC8497, 0xFFFFFFFF, "Ilimitado", "green"},
        Case{"nv_vsync", 0x00A879CF, 0x08416747, "Desactivado", "green"},
        Case{"nv_vsync", 0x00A879CF, 7, "0x7", "yellow"},
        Case{"nv_lowlat", 0x007BA09E, 3, "3 cuadros", "yellow"},
        Case{"nv_dlss_srmode", 0x10AFB768, 5, "Ultra rendimiento", "yellow"},
        Case{"nv_dlss_fgmode", 0x104D6667, 2, "Forzado a 3x", "yellow"},
        Case{"nv_vrr", 0x10A879CF, 9, "0x9", "yellow"},
        Case{"nv_power", 0x1057EB71, 4, "Preferir consumo mínimo", "red"},
        Case{"nv_threaded", 0x20C1221E, 9, "9", "yellow"},
        Case{"nv_aniso", 0x10D2BB16, 1, "Forzado", "yellow"},
        Case{"nv_dlss_fg", 0x10E41E03, 5, "Preset E", "yellow"}}) {
    // A new run per case, so that a setting stored for one row cannot affect the next.
    ChecksRun run;
    run.driver.set(c.setting, c.value);
    const Json row = run(c.id);
    EXPECT_EQ(row["value"], std::string(c.shown) + "  (configuración global)") << c.id << " " << c.value;
    EXPECT_EQ(row["status"], c.status) << c.id << " " << c.value;
  }
  // Forcing vertical sync is also reported through facts, not only in the row.
  ChecksRun vsync;
  vsync.driver.set(0x00A879CF, 0x47814940);
  vsync("nv_vsync");
  EXPECT_EQ(vsync.facts["vsync_forced"], true);
}

TEST(DriverProfileChecksTest, LowLatencyModes) {
  struct Case {
    std::optional<std::uint32_t> a, b;
    const char* shown;
  };
  // The first setting is 1 in each case, and the other two tell the modes apart: a at 1 means
  // Ultra, while with a at 0 it is b that decides, 2 for Ultra and 1 for Activado. With neither
  // stored the two modes cannot be distinguished, so both are named.
  for (const Case& c : {Case{1, std::nullopt, "Ultra"}, Case{0, 2, "Ultra"}, Case{0, 1, "Activado"},
                        Case{std::nullopt, std::nullopt, "Activado / Ultra"}}) {
    ChecksRun run;
    run.driver.set(0x007BA09E, 1);
    if (c.a) run.driver.set(0x10835000, *c.a);
    if (c.b) run.driver.set(0x0005F543, *c.b);
    const Json row = run("nv_lowlat");
    EXPECT_EQ(row["value"], std::string(c.shown) + "  (configuración global)");
    EXPECT_EQ(row["status"], "green");
  }
  ChecksRun reflex;
  // The fact is the number 1 instead of true, and it still counts as on.
  reflex.facts = json(R"({"reflex_on": 1})");
  EXPECT_EQ(reflex("nv_lowlat")["detail"].get<std::string>().rfind("Con NVIDIA Reflex activo", 0), 0u);
}

TEST(DriverProfileChecksTest, RayReconstructionReadsItsOwnPreset) {
  ChecksRun run;
  // Three nearby settings are filled with different values, so reading the wrong one would change
  // the text: 11 is the eleventh letter, K.
  run.driver.set(0x10E41E02, 1);
  run.driver.set(0x10E41DF7, 11);
  run.driver.set(0x10BD9423, 0);  // the Ray Reconstruction quality mode, not its preset
  const Json row = run("nv_dlss_rr");
  EXPECT_EQ(row["value"], "Preset K  (configuración global)");
  EXPECT_EQ(row["status"], "yellow");
}

TEST(DlssPresetRowTest, CurrentOptionAndChoice) {
  // Here a preset is stored but 0x10E41E01 is not set. The value still names preset K, yet the
  // selected choice is the one that leaves the decision to the game.
  ChecksRun off;
  off.driver.set(0x10E41DF3, 11);
  Json row = off("nv_dlss_sr");
  EXPECT_EQ(row["value"], "Preset K  (configuración global)");
  EXPECT_EQ(row["status"], "green");
  // Refers into the local copy of the row, so it stays valid while row is not reassigned.
  const Json& items = row["action"]["items"];
  ASSERT_EQ(items.size(), 8u);
  EXPECT_EQ(items[0], json(R"({"id": "", "label": "— Lo decide el juego (sin override) —", "sel": true})"));
  for (std::size_t i = 1; i < items.size(); ++i) EXPECT_EQ(items[i]["sel"], false);
  EXPECT_EQ(
      items[1]["confirm"],
      "¿Cambiar en la configuración global de NVIDIA: DLSS Override - Model Presets › Super Resolution → CNN "
      "(preset E)?");

  struct Case {
    std::uint32_t preset;
    const char* selected;  // nullptr: the game decides
  };
  // With 0x10E41E01 at 1 the stored preset picks the selected choice. Preset 1 has no choice of
  // its own to select and falls back to the first entry, whose id is empty.
  for (const Case& c : {Case{11, "nv_dlss_sr_k"}, Case{0xFFFFFF, "nv_dlss_sr_rec"}, Case{1, nullptr}}) {
    ChecksRun on;
    on.driver.set(0x10E41E01, 1);
    on.driver.set(0x10E41DF3, c.preset);
    const Json choice = on("nv_dlss_sr")["action"]["items"];
    // All selected ids are collected, so the comparison also fails when two choices are marked or
    // none is.
    std::vector<std::string> selected;
    for (const Json& item : choice) {
      if (item["sel"] == true) selected.push_back(item["id"].get<std::string>());
    }
    EXPECT_EQ(selected, std::vector<std::string>{c.selected ? c.selected : ""}) << c.preset;
  }
  ChecksRun k;
  k.driver.set(0x10E41E01, 1);
  k.driver.set(0x10E41DF3, 11);
  // The longer description of the preset appears only now that the override is on; the run named
  // off showed just "Preset K" for the same stored 11.
  EXPECT_EQ(k("nv_dlss_sr")["value"], "Preset K · DLSS 4 (transformer) · equilibrio  (configuración global)");
}

TEST(DlssPresetRowTest, RecommendationAndMeasurement) {
  ChecksRun run;
  // The fractions show that figures are cut, not rounded: 160.9 reads 160, 80.6 reads 80 and 20.7
  // reads 20. The sp list has two entries, and the third share in the sentence reads 0.
  run.inputs.dlss_status = json(R"({"rec": "K", "dlss": true, "preds": [1], "fps": 160.9, "low1": 99,
      "limit": "gpu", "gshare": 80.6, "confidence": "estimada", "spm": 0.5, "sp": [10, 20.7]})");
  // The text for the predictions is supplied from outside, so a fixed string is enough to see
  // where it lands in the detail.
  run.inputs.dlss_preds_text = [](const Json&) { return std::string("K 150"); };
  Json row = run("nv_dlss_sr");
  EXPECT_EQ(row["rec"], "Preset K (recomendado para tu PC)");
  std::vector<std::string> starred;
  // The recommended choice is recognised by its label suffix, and exactly one may carry it.
  for (const Json& item : row["action"]["items"]) {
    if (item["label"].get<std::string>().ends_with(" ★ recomendado para tu PC"))
      starred.push_back(item["id"].get<std::string>());
  }
  EXPECT_EQ(starred, std::vector<std::string>{"nv_dlss_sr_k"});
  const std::string detail = row["detail"].get<std::string>();
  EXPECT_NE(
      detail.find(
          " Medido en tu partida: 160 FPS de promedio, 1 % low 99 FPS; limita la tarjeta (GPU) en el 80 "
          "% de los cuadros. FPS estimados con cada preset: K 150."),
      std::string::npos);
  EXPECT_NE(detail.find(" Es una estimación"), std::string::npos);
  EXPECT_NE(detail.find(" Tirones: 0.5 por minuto (10 % de CPU, 20 % de GPU, 0 % del sistema"),
            std::string::npos);
  EXPECT_TRUE(detail.ends_with(" [valor leído: 0x0]"));

  // Once a preset was chosen by hand, the row goes back to the generic recommendation, although
  // rec still holds K.
  run.inputs.dlss_status["manual"] = "nv_dlss_sr_e";
  // 0.5 stutters per minute were mentioned above; 0.4 is too few and the sentence disappears.
  run.inputs.dlss_status["spm"] = 0.4;
  row = run("nv_dlss_sr");
  EXPECT_EQ(row["rec"], "E, J, K, M, L o Recomendado");
  EXPECT_EQ(row["detail"].get<std::string>().find("Tirones"), std::string::npos);

  ChecksRun capped;
  // When the limit is a frame cap, the detail says so and leaves out the estimates per preset,
  // even with preds present.
  capped.inputs.dlss_status = json(R"({"limit": "tope", "fps": 141.7, "rtx": true, "preds": [1]})");
  const std::string capped_detail = capped("nv_dlss_sr")["detail"].get<std::string>();
  EXPECT_NE(capped_detail.find(" Medido en tu partida: 141 FPS, pero con un tope"), std::string::npos);
  EXPECT_EQ(capped_detail.find("FPS estimados"), std::string::npos);
  EXPECT_EQ(capped_detail.find("Para que se te recomiende"), std::string::npos);

  ChecksRun no_dlss;
  // With DLSS off in the game, the stored K is not shown as a recommendation and the detail says
  // when it will be worked out.
  no_dlss.inputs.dlss_status = json(R"({"rec": "K", "dlss": false, "rtx": true})");
  const Json no_dlss_row = no_dlss("nv_dlss_sr");
  EXPECT_EQ(no_dlss_row["rec"], "E, J, K, M, L o Recomendado");
  EXPECT_NE(no_dlss_row["detail"].get<std::string>().find(
                " Tu juego no usa DLSS ahora: la recomendación se calcula cuando lo actives. [valor"),
            std::string::npos);
}

// The measurement changes between analyses (armed again, a match measured); the row brought up to date
// must read as one built from the measurement held now, with the preset the driver forces as it was read.
TEST(DlssPresetRowTest, RefreshFollowsTheMeasurementHeldNow) {
  const Json measured = json(R"({"rec": "M", "dlss": true, "rtx": true, "preds": [1], "fps": 160,
      "low1": 99, "limit": "cpu", "ceiling": 170})");
  const Json armed = json(R"({"rec": null, "manual": null, "dlss": true, "rtx": true, "preds": []})");
  // Both directions matter: one has to remove the sentences of a measurement that is gone, the
  // other has to add them to a row built without one.
  for (const auto& [before, after] : {std::pair{measured, armed}, std::pair{armed, measured}}) {
    ChecksRun run;
    run.driver.set(0x10E41E01, 1);
    run.driver.set(0x10E41DF3, 13);
    run.inputs.dlss_preds_text = [](const Json&) { return std::string("M 150"); };
    run.inputs.dlss_status = before;
    const Json shown_before = run("nv_dlss_sr");
    // A copy, because the later call replaces run.rows with the freshly built list it is compared
    // to.
    Json rows = run.rows;
    run.inputs.dlss_status = after;
    refresh_dlss_preset_row(rows, run.inputs);
    const Json built_now = run("nv_dlss_sr");
    // If both measurements gave the same row, a refresh that did nothing would pass the comparison
    // below.
    EXPECT_NE(shown_before, built_now);
    ASSERT_EQ(rows.size(), run.rows.size());
    // Comparing the whole list also shows that the refresh leaves the other rows untouched.
    for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i], run.rows[i]) << rows[i]["id"];
  }
}

TEST(NvidiaAppRowsTest, OverlayCaptureAndPhotoMode) {
  bool asked = false;
  ChecksRun run;
  // The callback records that it was asked, which tells a value taken from facts apart from one
  // found by looking for the process.
  run.inputs.overlay_process_running = [&asked] {
    asked = true;
    return false;
  };
  EXPECT_EQ(run("nv_overlay")["value"], "No activa");
  EXPECT_TRUE(asked);
  EXPECT_EQ(row_of(run.rows, "nv_capture")["status"], "manual");
  EXPECT_EQ(row_of(run.rows, "nv_capture")["action"]["items"][0]["id"], "nv_replay_off");

  asked = false;
  // With the overlay already in facts the process is not looked for. An empty enc_procs means
  // nothing is recording, whereas the missing one above could only be left for the user to check.
  run.facts = json(R"({"overlay": false, "enc_procs": []})");
  EXPECT_EQ(run("nv_overlay")["action"], nullptr);
  EXPECT_FALSE(asked);
  EXPECT_EQ(row_of(run.rows, "nv_capture")["value"], "Apagadas");

  // A score of 54.9 makes an active overlay yellow and 55, further down, makes it green, so the
  // limit itself belongs to the stronger cards.
  run.facts = json(R"({"overlay": true, "gpu_score": 54.9, "enc_procs": ["A.exe", "B.exe"]})");
  const Json overlay = run("nv_overlay");
  EXPECT_EQ(overlay["status"], "yellow");
  EXPECT_EQ(overlay["detail"].get<std::string>().rfind(
                "Con una tarjeta de gama media o de entrada la superposición", 0),
            0u);
  EXPECT_EQ(row_of(run.rows, "nv_capture")["value"], "Grabando (NVENC en uso: A.exe, B.exe)");

  // enc_procs is true instead of a list: it counts as recording, with no names to show. Without
  // gpu_score the detail has no opening about the card.
  run.facts = json(R"({"overlay": true, "enc_procs": true})");
  EXPECT_EQ(run("nv_overlay")["detail"].get<std::string>().rfind("la superposición", 0), 0u);
  EXPECT_EQ(row_of(run.rows, "nv_capture")["value"], "Grabando (NVENC en uso: )");

  run.facts = json(R"({"overlay": true, "gpu_score": 55})");
  EXPECT_EQ(run("nv_overlay")["status"], "green");
  // Photo mode on a high-end card: green, but offered all the same.
  const Json photo = row_of(run.rows, "nv_photo");
  EXPECT_EQ(photo["status"], "green");
  EXPECT_EQ(photo["action"]["label"], "Desactivar");
  EXPECT_EQ(photo["action"]["confirm"],
            "¿Cambiar en el driver de NVIDIA: Modo foto / filtros de juego → Desactivado?");

  ChecksRun refused;
  // The same row with its key refused: the direct change is replaced by opening something, with
  // the manual steps at the end of the detail.
  refused.refused = {"nv_photo"};
  const Json refused_photo = refused("nv_photo");
  EXPECT_EQ(refused_photo["status"], "yellow");
  EXPECT_EQ(refused_photo["action"]["type"], "open");
  EXPECT_TRUE(refused_photo["detail"].get<std::string>().ends_with(
      " " + std::string(driver_manual_text("nv_photo"))));

  ChecksRun off;
  // Already off in the global profile, so there is nothing left to offer.
  off.driver.set(0x1075D972, 0);
  const Json off_photo = off("nv_photo");
  EXPECT_EQ(off_photo["value"], "Desactivado  (configuración global)");
  EXPECT_EQ(off_photo["action"], nullptr);
}

}  // namespace
}  // namespace vq::driver
