/*
 * Turns a fix id into registry changes, each recorded before the registry is touched so that it
 * can be undone. Tables hold the plain cases: a list of fixed values, one setting inside the
 * DirectX text, or one AMD driver switch; the two MPO ids have their own code because one of them
 * deletes values. An id is looked up table by table, and the matching runner takes the change
 * backup's lock, records, writes, saves the backup and builds the reply. A refusal by Windows ends
 * a run at once, but entries already written stay written and recorded.
 */
#include "fixes/registry_fixes.h"

#include <array>
#include <vector>

#include "core/input_settings.h"
#include "core/registry.h"
#include "core/registry_delete.h"

namespace vq::fixes {
namespace {

using core::RegDword;
using core::RegSz;

// The paths carry no hive; each write names its own next to them. RegWrite keeps only views of
// these texts, so they must be literals or other storage that lives as long as the program.
constexpr std::string_view kGraphicsDrivers = "SYSTEM\\CurrentControlSet\\Control\\GraphicsDrivers";
constexpr std::string_view kGameBar = "Software\\Microsoft\\GameBar";
constexpr std::string_view kGameDvr = "Software\\Microsoft\\Windows\\CurrentVersion\\GameDVR";
constexpr std::string_view kSystemProfile =
    "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Multimedia\\SystemProfile";
constexpr std::string_view kGamesTask =
    "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Multimedia\\SystemProfile\\Tasks\\Games";
constexpr std::string_view kDwm = "SOFTWARE\\Microsoft\\Windows\\Dwm";
constexpr std::string_view kDirectXPreferences = "Software\\Microsoft\\DirectX\\UserGpuPreferences";
constexpr std::string_view kDirectXGlobal = "DirectXUserGlobalSettings";
constexpr std::uint32_t kAllBits = 0xFFFFFFFFu;

// Each list is built on its first call and then lives until the program ends, so the returned
// reference and the views inside it stay valid.
const std::vector<RegWrite>& hags_writes() {
  static const std::vector<RegWrite> writes{{"HKLM", kGraphicsDrivers, "HwSchMode", RegDword{2}}};
  return writes;
}
const std::vector<RegWrite>& game_mode_writes() {
  static const std::vector<RegWrite> writes{{"HKCU", kGameBar, "AutoGameModeEnabled", RegDword{1}},
                                            {"HKCU", kGameBar, "AllowAutoGameMode", RegDword{1}}};
  return writes;
}
const std::vector<RegWrite>& game_dvr_writes() {
  static const std::vector<RegWrite> writes{
      {"HKCU", "System\\GameConfigStore", "GameDVR_Enabled", RegDword{0}},
      {"HKCU", kGameDvr, "AppCaptureEnabled", RegDword{0}},
      {"HKCU", kGameDvr, "HistoricalCaptureEnabled", RegDword{0}}};
  return writes;
}
// Covers two keys, the profile itself and its Games task below it. The entries are written in this
// order, so a refusal at "Priority" leaves the three before it changed and the two text values
// untouched.
const std::vector<RegWrite>& mmcss_writes() {
  static const std::vector<RegWrite> writes{
      {"HKLM", kSystemProfile, "SystemResponsiveness", RegDword{10}},
      {"HKLM", kSystemProfile, "NetworkThrottlingIndex", RegDword{kAllBits}},
      {"HKLM", kGamesTask, "GPU Priority", RegDword{8}},
      {"HKLM", kGamesTask, "Priority", RegDword{6}},
      {"HKLM", kGamesTask, "Scheduling Category", RegSz{"High"}},
      {"HKLM", kGamesTask, "SFIO Priority", RegSz{"High"}}};
  return writes;
}
const std::vector<RegWrite>& transparency_writes() {
  static const std::vector<RegWrite> writes{
      {"HKCU", "Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize", "EnableTransparency",
       RegDword{0}}};
  return writes;
}

// One fix that is nothing but a list of values. The list is reached through a function, so it is
// built when the fix first asks for it and not while the table itself is initialised.
struct ListFix {
  std::string_view id;
  const std::vector<RegWrite>& (*writes)();
  std::string_view msg;
  bool reboot;
};

// Copies the public span into a vector, because the table's function pointer must return a vector.
// The values keep a single definition, in delivery_optimization_writes().
const std::vector<RegWrite>& p2p_list() {
  static const std::vector<RegWrite> writes{delivery_optimization_writes().begin(),
                                            delivery_optimization_writes().end()};
  return writes;
}
const std::vector<RegWrite>& mouse_list() {
  static const std::vector<RegWrite> writes{mouse_acceleration_writes().begin(),
                                            mouse_acceleration_writes().end()};
  return writes;
}

// The position here also sets the order of registry_fix_ids(). An id must not appear again in
// another table: the lookup takes the first match, and this table is searched first.
const std::array kListFixes{
    ListFix{"hags", hags_writes, "HAGS activado. Reinicia el PC para que tome efecto.", true},
    ListFix{"game_mode", game_mode_writes, "Cambio aplicado.", false},
    ListFix{"game_dvr", game_dvr_writes, "Cambio aplicado.", false},
    ListFix{"mmcss", mmcss_writes,
            "Perfil «Games» de Windows (MMCSS) optimizado (con respaldo para deshacer).", false},
    ListFix{"wu_p2p", p2p_list,
            "Envío P2P de actualizaciones de Windows desactivado (solo descarga desde Microsoft).", false},
    ListFix{"mouse_raw", mouse_list, "Aceleración del puntero desactivada (movimiento 1:1 activo).", false},
    ListFix{"win_transp", transparency_writes, "Efectos de transparencia de Windows desactivados.", false},
};

// One setting inside the single text value that all these fixes share; only its own piece of that
// text is replaced.
struct DirectXFix {
  std::string_view id;
  std::string_view setting;
  std::string_view value;
  std::string_view msg;
};

constexpr std::array kDirectXFixes{
    DirectXFix{"auto_hdr", "AutoHDREnable", "0", "Auto HDR de Windows desactivado."},
    DirectXFix{"win_vrr", "VRROptimizeEnable", "1",
               "Frecuencia de actualización variable (VRR) activada en Windows."},
    DirectXFix{"windowed_opt", "SwapEffectUpgradeEnable", "1",
               "Optimizaciones para juegos en ventana activadas."},
};

// A switch of the driver, with its target as a number. The key is found at run time and the stored
// type depends on what the driver already has there.
struct AmdSwitch {
  std::string_view id;
  std::string_view value_name;
  std::uint32_t target;
};

constexpr std::array kAmdSwitches{
    AmdSwitch{"amd_antilag", "KMD_DeLagEnabled", 1},
    AmdSwitch{"amd_boost", "KMD_RadeonBoostEnabled", 0},
    AmdSwitch{"amd_chill", "KMD_ChillEnabled", 0},
    AmdSwitch{"amd_frtc", "KMD_FRTEnabled", 0},
};

constexpr std::string_view kAmdDone =
    "Cambio aplicado en el driver de AMD. Reinicia el juego (y AMD Software si está abierto) para que tome "
    "efecto.";

// The list fixes name the restart after their message.
base::Json list_reply(const ListFix& fix) {
  base::Json reply = fix_reply(true, fix.msg);
  if (fix.reboot) reply["reboot"] = true;
  return reply;
}

// apply_reg_list takes the backup's lock and saves the backup itself, so nothing is locked here.
// The pointer call comes after the error check: a refused write must not change the running
// session.
FixOutcome run_list_fix(FixContext& context, const ListFix& fix) {
  const std::vector<RegWrite>& writes = fix.writes();
  if (auto error = apply_reg_list(context, writes)) return base::failure(*error);
  // The session gets the new pointer settings at once; the registry already holds them.
  if (fix.id == "mouse_raw") core::apply_pointer_acceleration_off();
  return list_reply(fix);
}

// With `off` both values are written; without it both are deleted, which brings back the state in
// which Windows has no override. Both directions are recorded, so turning MPO on can be undone as
// well.
FixOutcome run_mpo(FixContext& context, bool off) {
  std::optional<std::string> error;
  {
    // The lock covers both values and the save, as hold_reg_backup requires. Failures leave the
    // loop with a break and not a return, so the save still runs and keeps the record of a first
    // value that did change.
    auto backup = context.backup.lock();
    for (const auto& [name, data] : {std::pair<std::string_view, std::uint32_t>{"OverlayTestMode", 5},
                                     std::pair<std::string_view, std::uint32_t>{"DisableOverlays", 1}}) {
      if (off) {
        error = backed_up_write(context, *backup, "HKLM", kDwm, name, RegDword{data});
        if (error) break;
        continue;
      }
      // backed_up_write only covers writes, so a deletion does the same steps by hand: read and
      // record the value, delete it, and take the record back if Windows refuses.
      const HeldRecord held = hold_reg_backup(context, *backup, reg_backup_record("HKLM", kDwm, name));
      // A value that is not there counts as deleted; a refusal is said.
      if (const auto refused = core::reg_delete_value_reported("HKLM", kDwm, name)) {
        withdraw_reg_backup(context, *backup, held);
        error = reg_write_error_text(*refused);
        break;
      }
    }
    (void)history::save_change_backup(*backup);
  }
  if (error) return base::failure(*error);
  if (off) {
    return fix_reply_reboot(
        true,
        "MPO apagado. Reinicia la PC para que tome efecto. Si notas algo raro, pulsa «Encender "
        "MPO (de fábrica)» o deshazlo desde el historial.");
  }
  return fix_reply_reboot(true, "MPO encendido (como viene Windows). Reinicia la PC para que tome efecto.");
}

// A missing value gives an empty text, and so does one that is neither of the two text types. The
// caller then builds the settings text from nothing.
std::string text_of(const std::optional<core::RegValue>& value) {
  if (!value) return {};
  if (const auto* sz = std::get_if<core::RegSz>(&*value)) return sz->text;
  if (const auto* expand = std::get_if<core::RegExpandSz>(&*value)) return expand->text;
  return {};
}

// Reads, edits and writes back one shared text. All of it happens under the backup's lock, so two
// of these fixes running at once cannot each start from the same old text and lose the other's
// setting.
FixOutcome run_directx(FixContext& context, const DirectXFix& fix) {
  std::optional<std::string> error;
  {
    auto backup = context.backup.lock();
    const HeldRecord held =
        hold_reg_backup(context, *backup, reg_backup_record("HKCU", kDirectXPreferences, kDirectXGlobal));
    const std::string now = text_of(core::reg_read_value("HKCU", kDirectXPreferences, kDirectXGlobal));
    // The null type makes the write follow the data's own kind, which is text here.
    error = reg_write_json_value("HKCU", kDirectXPreferences, kDirectXGlobal,
                                 directx_settings_with(now, fix.setting, fix.value), nullptr);
    if (error) withdraw_reg_backup(context, *backup, held);
    (void)history::save_change_backup(*backup);
  }
  if (error) return base::failure(*error);
  return fix_reply(true, fix.msg);
}

// The switch written in the form the driver already keeps it in.
core::RegValue amd_switch_value(const std::optional<core::RegValue>& now, std::uint32_t target) {
  const std::string digits = std::to_string(target);
  // A driver that keeps the switch as text gets text back: target 1 becomes "1".
  if (now && std::holds_alternative<core::RegSz>(*now)) return core::RegSz{digits};
  // The binary form is the digits as UTF-16 little-endian with a two-byte terminator: target 1
  // gives 31 00 00 00. Target digits are ASCII, so the high byte is 0.
  if (now && std::holds_alternative<core::RegBinary>(*now)) {
    std::vector<std::uint8_t> bytes;
    for (const char digit : digits) {
      bytes.push_back(static_cast<std::uint8_t>(digit));
      bytes.push_back(0);
    }
    bytes.push_back(0);
    bytes.push_back(0);
    return core::RegBinary{std::move(bytes)};
  }
  // A missing value, or one of another type, is written as a DWORD.
  return core::RegDword{target};
}

// Without a lookup service, or when it finds no adapter, the fix fails before anything is locked
// or recorded. The present value is read under the lock, just before the write that copies its
// type.
FixOutcome run_amd(FixContext& context, const AmdSwitch& fix) {
  const std::optional<std::string> key =
      context.services.amd_adapter_key ? context.services.amd_adapter_key() : std::nullopt;
  if (!key) return base::failure("No se encontró la tarjeta AMD en el registro.");
  std::optional<std::string> error;
  {
    auto backup = context.backup.lock();
    const core::RegValue value =
        amd_switch_value(core::reg_read_value("HKLM", *key, fix.value_name), fix.target);
    error = backed_up_write(context, *backup, "HKLM", *key, fix.value_name, value);
    (void)history::save_change_backup(*backup);
  }
  if (error) return base::failure(*error);
  return fix_reply(true, kAmdDone);
}

}  // namespace

std::span<const RegWrite> delivery_optimization_writes() {
  static const std::array writes{
      RegWrite{"HKLM", "SOFTWARE\\Policies\\Microsoft\\Windows\\DeliveryOptimization", "DODownloadMode",
               RegDword{0}},
      RegWrite{"HKLM", "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\DeliveryOptimization\\Config",
               "DODownloadMode", RegDword{0}},
  };
  return writes;
}

// The values are texts, not numbers, although they hold digits. run_list_fix makes the running
// session follow once they are written.
std::span<const RegWrite> mouse_acceleration_writes() {
  static const std::array writes{
      RegWrite{"HKCU", "Control Panel\\Mouse", "MouseSpeed", RegSz{"0"}},
      RegWrite{"HKCU", "Control Panel\\Mouse", "MouseThreshold1", RegSz{"0"}},
      RegWrite{"HKCU", "Control Panel\\Mouse", "MouseThreshold2", RegSz{"0"}},
  };
  return writes;
}

std::string directx_settings_with(std::string_view text, std::string_view setting, std::string_view value) {
  // The "=" belongs to the prefix, so a setting whose name merely begins with this one is kept.
  const std::string prefix = std::string(setting) + "=";
  std::string result;
  std::size_t start = 0;
  // For "VRROptimizeEnable=0;AutoHDREnable=1;" and VRROptimizeEnable set to 1, the first piece is
  // dropped, the second kept, and the result is "AutoHDREnable=1;VRROptimizeEnable=1;". The last
  // round starts at the end of the text and sees an empty piece, which is skipped; an empty text
  // takes that round only.
  while (start <= text.size()) {
    const std::size_t end = std::min(text.find(';', start), text.size());
    const std::string_view piece = text.substr(start, end - start);
    if (!piece.empty() && !piece.starts_with(prefix)) {
      result.append(piece);
      result.push_back(';');
    }
    start = end + 1;
  }
  result.append(prefix).append(value).push_back(';');
  return result;
}

std::vector<std::string> registry_fix_ids() {
  std::vector<std::string> ids;
  for (const ListFix& fix : kListFixes) ids.emplace_back(fix.id);
  ids.emplace_back("mpo_off");
  ids.emplace_back("mpo_on");
  for (const DirectXFix& fix : kDirectXFixes) ids.emplace_back(fix.id);
  for (const AmdSwitch& fix : kAmdSwitches) ids.emplace_back(fix.id);
  return ids;
}

// Nothing means that the id belongs to another family, so the caller can go on looking; a fix that
// was found but failed returns an outcome that says so.
std::optional<FixOutcome> apply_registry_fix(FixContext& context, std::string_view id) {
  for (const ListFix& fix : kListFixes) {
    if (fix.id == id) return run_list_fix(context, fix);
  }
  if (id == "mpo_off") return run_mpo(context, true);
  if (id == "mpo_on") return run_mpo(context, false);
  for (const DirectXFix& fix : kDirectXFixes) {
    if (fix.id == id) return run_directx(context, fix);
  }
  for (const AmdSwitch& fix : kAmdSwitches) {
    if (fix.id == id) return run_amd(context, fix);
  }
  return std::nullopt;
}

}  // namespace vq::fixes
