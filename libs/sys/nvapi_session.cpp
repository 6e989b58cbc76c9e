#include "sys/nvapi_session.h"

#include <cstring>
#include <utility>

#include "core/wide.h"
#include "sys/library_exports.h"
#include "sys/nvapi_api.h"
#include "sys/nvapi_defaults.h"

namespace vq::sys {

namespace api = nvapi_api;

struct DriverSession::State {
  api::InitializeFn initialize = nullptr;
  api::CreateSessionFn create_session = nullptr;
  api::SessionFn destroy_session = nullptr;
  api::SessionFn load_settings = nullptr;
  api::SessionFn save_settings = nullptr;
  api::GetCurrentGlobalProfileFn global_profile_of = nullptr;
  api::FindApplicationByNameFn find_application = nullptr;
  api::GetSettingFn get_setting = nullptr;
  api::SetSettingFn set_setting = nullptr;
  api::DeleteProfileSettingFn delete_setting = nullptr;  // optional

  api::Session session = nullptr;
  api::Profile global_profile = nullptr;
  api::Profile app_profile = nullptr;
  std::optional<std::string> app_exe;
  bool open = false;
};

namespace {

constexpr std::string_view kNoLibrary =
    "Could not find module 'nvapi64.dll' (or one of its dependencies). Try using the full path with "
    "constructor "
    "syntax.";
constexpr std::string_view kNoQueryExport = "function 'nvapi_QueryInterface' not found";
constexpr std::string_view kSetStatus = "NvAPI_DRS_SetSetting devolvió ";
constexpr std::string_view kSaveStatus = "NvAPI_DRS_SaveSettings devolvió ";
constexpr std::string_view kDeleteStatus = "NvAPI_DRS_DeleteProfileSetting devolvió ";
constexpr std::string_view kRefusedSuffix = " (el driver no permite cambiarlo desde fuera)";

std::string hex_id(std::uint32_t id) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string digits;
  do {
    digits.insert(digits.begin(), kDigits[id & 0xF]);
    id >>= 4;
  } while (id != 0);
  return "0x" + digits;
}

std::string missing_function(std::uint32_t id) { return "NVAPI no expone la función " + hex_id(id); }

template <class Fn>
bool query(api::QueryInterfaceFn query_interface, std::uint32_t id, Fn& out) {
  out = reinterpret_cast<Fn>(query_interface(id));
  return out != nullptr;
}

// The required entry points in their order, then the optional delete.
std::optional<std::string> query_entry_points(api::QueryInterfaceFn query_interface,
                                              DriverSession::State& s) {
  if (!query(query_interface, api::kInitializeId, s.initialize)) return missing_function(api::kInitializeId);
  if (!query(query_interface, api::kCreateSessionId, s.create_session))
    return missing_function(api::kCreateSessionId);
  if (!query(query_interface, api::kDestroySessionId, s.destroy_session))
    return missing_function(api::kDestroySessionId);
  if (!query(query_interface, api::kLoadSettingsId, s.load_settings))
    return missing_function(api::kLoadSettingsId);
  if (!query(query_interface, api::kSaveSettingsId, s.save_settings))
    return missing_function(api::kSaveSettingsId);
  if (!query(query_interface, api::kGetCurrentGlobalProfileId, s.global_profile_of))
    return missing_function(api::kGetCurrentGlobalProfileId);
  if (!query(query_interface, api::kFindApplicationByNameId, s.find_application))
    return missing_function(api::kFindApplicationByNameId);
  if (!query(query_interface, api::kGetSettingId, s.get_setting)) return missing_function(api::kGetSettingId);
  if (!query(query_interface, api::kSetSettingId, s.set_setting)) return missing_function(api::kSetSettingId);
  query(query_interface, api::kDeleteProfileSettingId, s.delete_setting);
  return std::nullopt;
}

struct NameBuffer {
  api::Name units;
};

// The name in the driver's fixed-size form: at most 2047 units, the rest zero.
void fill_name(api::Name& name, std::string_view text) {
  std::memset(name, 0, sizeof(name));
  const std::wstring wide = core::to_wide(text);
  const std::size_t units = std::min(wide.size(), api::kNameUnits - 1);
  for (std::size_t i = 0; i < units; ++i) name[i] = static_cast<char16_t>(wide[i]);
}

// The application profile of one executable, trying older record versions while the driver asks.
api::Profile find_application_profile(const DriverSession::State& s, std::string_view exe) {
  // Records and names are too large for the stack of a worker thread.
  auto name = std::make_unique<NameBuffer>();
  fill_name(name->units, exe);
  auto record = std::make_unique<api::Application>();
  for (std::uint32_t version : api::kApplicationVersions) {
    std::memset(record.get(), 0, sizeof(api::Application));
    record->version = version;
    api::Profile profile = nullptr;
    const api::Status status = s.find_application(s.session, name->units, &profile, record.get());
    if (status == api::kIncompatibleVersion) continue;
    return status == api::kOk ? profile : nullptr;
  }
  return nullptr;
}

DriverWriteError failed(std::string message) {
  return DriverWriteError{DriverWriteError::Kind::failed, std::move(message)};
}

}  // namespace

std::string nvapi_status_text(std::int32_t status) { return std::to_string(status); }

DriverSession::DriverSession(std::unique_ptr<State> state) : state_(std::move(state)) {}
DriverSession::DriverSession(DriverSession&&) noexcept = default;
DriverSession& DriverSession::operator=(DriverSession&& other) noexcept {
  if (this != &other) {
    close();
    state_ = std::move(other.state_);
  }
  return *this;
}
DriverSession::~DriverSession() { close(); }

const std::optional<std::string>& DriverSession::app_exe() const {
  static const std::optional<std::string> kNone;
  return state_ ? state_->app_exe : kNone;
}

bool DriverSession::is_open() const { return state_ && state_->open; }

void DriverSession::close() {
  if (!state_ || !state_->open) return;
  state_->destroy_session(state_->session);
  state_->open = false;
}

std::optional<DriverReading> DriverSession::get_setting(DriverProfile profile,
                                                        std::uint32_t setting_id) const {
  if (!is_open()) return std::nullopt;
  api::Profile handle = profile == DriverProfile::global ? state_->global_profile : state_->app_profile;
  if (handle == nullptr) return std::nullopt;
  auto setting = std::make_unique<api::Setting>();
  std::memset(setting.get(), 0, sizeof(api::Setting));
  setting->version = api::kSettingVersion1;
  std::uint32_t unused = 0;
  if (state_->get_setting(state_->session, handle, setting_id, setting.get(), &unused) != api::kOk)
    return std::nullopt;
  if (setting->setting_type != api::kSettingTypeDword) return std::nullopt;
  return DriverReading{setting->current_value.dword, setting->setting_location};
}

SettingSource DriverSession::read_setting_source(std::uint32_t setting_id) const {
  if (std::optional<DriverReading> reading = get_setting(DriverProfile::global, setting_id)) {
    return SettingSource{reading->value,
                         reading->location == api::kLocationCurrentProfile ? "global" : "predeterminado"};
  }
  return SettingSource{driver_setting_default(setting_id), "predeterminado"};
}

std::optional<DriverWriteError> DriverSession::set_dword(DriverProfile profile, std::uint32_t setting_id,
                                                         std::uint32_t value) {
  if (!is_open()) return failed("No se pudo abrir la sesión de perfiles del driver");
  auto setting = std::make_unique<api::Setting>();
  std::memset(setting.get(), 0, sizeof(api::Setting));
  setting->version = api::kSettingVersion1;
  setting->setting_id = setting_id;
  setting->setting_type = api::kSettingTypeDword;
  setting->current_value.dword = value;
  api::Profile handle = profile == DriverProfile::global ? state_->global_profile : state_->app_profile;
  const api::Status status = state_->set_setting(state_->session, handle, setting.get());
  if (status == api::kOk) return std::nullopt;
  if (status == api::kSettingNotFound || status == api::kNotSupported) {
    return DriverWriteError{
        DriverWriteError::Kind::refused,
        std::string(kSetStatus) + nvapi_status_text(status) + std::string(kRefusedSuffix)};
  }
  return failed(std::string(kSetStatus) + nvapi_status_text(status));
}

std::optional<DriverWriteError> DriverSession::save() {
  if (!is_open()) return failed("No se pudo abrir la sesión de perfiles del driver");
  const api::Status status = state_->save_settings(state_->session);
  if (status != api::kOk) return failed(std::string(kSaveStatus) + nvapi_status_text(status));
  return std::nullopt;
}

std::optional<DriverWriteError> DriverSession::restore_setting(std::uint32_t setting_id,
                                                               std::optional<std::uint32_t> value,
                                                               bool global_set,
                                                               std::optional<std::uint32_t> app_value) {
  if (value && global_set) {
    if (auto error = set_dword(DriverProfile::global, setting_id, *value)) return error;
  } else if (is_open() && state_->delete_setting != nullptr && state_->global_profile != nullptr) {
    // A setting the global profile does not hold is already as recorded.
    const api::Status status = state_->delete_setting(state_->session, state_->global_profile, setting_id);
    if (status != api::kOk && status != api::kSettingNotFound) {
      return failed(std::string(kDeleteStatus) + nvapi_status_text(status));
    }
  }
  if (app_value) {
    if (auto error = set_dword(DriverProfile::application, setting_id, *app_value)) return error;
  }
  return save();
}

base::Result<DriverSession> nvapi_open_session(std::span<const std::string> candidate_exes) {
  void* library = load_library("nvapi64.dll");
  if (library == nullptr) return base::failure(std::string(kNoLibrary));
  auto query_interface =
      reinterpret_cast<api::QueryInterfaceFn>(library_export(library, "nvapi_QueryInterface"));
  if (query_interface == nullptr) return base::failure(std::string(kNoQueryExport));

  auto state = std::make_unique<DriverSession::State>();
  if (std::optional<std::string> missing = query_entry_points(query_interface, *state))
    return base::failure(*missing);
  if (const api::Status status = state->initialize(); status != api::kOk) {
    return base::failure("NvAPI_Initialize devolvió " + nvapi_status_text(status));
  }
  if (state->create_session(&state->session) != api::kOk) {
    return base::failure("No se pudo abrir la sesión de perfiles del driver");
  }
  if (state->load_settings(state->session) != api::kOk) {
    state->destroy_session(state->session);
    return base::failure("No se pudieron cargar los perfiles del driver");
  }
  // Without a global profile the reads give nothing and deletes are skipped.
  (void)state->global_profile_of(state->session, &state->global_profile);
  for (const std::string& exe : candidate_exes) {
    if (api::Profile profile = find_application_profile(*state, exe)) {
      state->app_profile = profile;
      state->app_exe = exe;
      break;
    }
  }
  state->open = true;
  return DriverSession(std::move(state));
}

}  // namespace vq::sys
