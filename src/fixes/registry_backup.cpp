/*
 * Writes registry values so that they can be put back: the value found is recorded in the history
 * and in the change backup before the write, and both records are withdrawn if the write is
 * refused. backed_up_write joins these steps and apply_reg_list repeats them under one backup
 * lock. Errors travel as text, and an empty optional means success.
 */
#include "fixes/registry_backup.h"

#include <fmt/format.h>

#include "core/registry.h"
#include "fixes/fix_reply.h"

namespace vq::fixes {

// Has to run before the write. For a value that is not there, `existed` is false and value and
// type are null, which lets an undo tell deleting from writing back.
base::Json reg_backup_record(std::string_view hive, std::string_view path, std::string_view name) {
  const std::optional<core::RegValue> before = core::reg_read_value(hive, path, name);
  base::Json record = base::Json::object();
  record["hive"] = std::string(hive);
  record["path"] = std::string(path);
  record["name"] = std::string(name);
  record["existed"] = before.has_value();
  record["value"] = before ? core::reg_value_to_json(*before) : base::Json(nullptr);
  record["type"] = before ? base::Json(core::reg_type_of(*before)) : base::Json(nullptr);
  return record;
}

namespace {

std::string backup_key(const base::Json& record) {
  return fmt::format("{}\\{}\\{}", record.value("hive", ""), record.value("path", ""),
                     record.value("name", ""));
}

}  // namespace

// The history gets an item on each call, the backup only the first record of a value: if a first
// fix found 1 and a second found 2, the backup stays at 1.
HeldRecord hold_reg_backup(FixContext& context, history::ChangeBackupFile& backup, const base::Json& record) {
  HeldRecord held;
  held.item = record;
  held.item["k"] = "reg";
  context.history.add_item(held.item);

  base::Json& reg = backup.document["reg"];
  if (!reg.is_object()) reg = base::Json::object();
  const std::string key = backup_key(record);
  if (!reg.contains(key)) {
    reg[key] = record;
    held.first_in_backup = true;
  }
  return held;
}

void withdraw_reg_backup(FixContext& context, history::ChangeBackupFile& backup, const HeldRecord& held) {
  context.history.retract_item(held.item);
  base::Json& reg = backup.document["reg"];
  // An entry that was there before this hold belongs to an earlier change and must stay. The `k`
  // added to the item plays no part in the key.
  if (held.first_in_backup && reg.is_object()) reg.erase(backup_key(held.item));
}

std::string reg_write_error_text(const core::RegWriteError& error) {
  if (error.kind == core::RegWriteError::Kind::access_denied) return std::string(kPermissionRefused);
  return fmt::format("error {}", error.code);
}

std::optional<std::string> write_reg(std::string_view hive, std::string_view path, std::string_view name,
                                     const core::RegValue& value) {
  if (const auto refused = core::reg_write_value(hive, path, name, value))
    return reg_write_error_text(*refused);
  return std::nullopt;
}

std::optional<std::string> backed_up_write(FixContext& context, history::ChangeBackupFile& backup,
                                           std::string_view hive, std::string_view path,
                                           std::string_view name, const core::RegValue& value) {
  const HeldRecord held = hold_reg_backup(context, backup, reg_backup_record(hive, path, name));
  if (auto error = write_reg(hive, path, name, value)) {
    withdraw_reg_backup(context, backup, held);
    return error;
  }
  return std::nullopt;
}

// Stops at the first refused write. The writes before it stay in place, and the backup is saved in
// either case so that their records are kept.
std::optional<std::string> apply_reg_list(FixContext& context, std::span<const RegWrite> writes) {
  auto backup = context.backup.lock();
  std::optional<std::string> error;
  for (const RegWrite& write : writes) {
    error = backed_up_write(context, *backup, write.hive, write.path, write.name, write.value);
    if (error) break;
  }
  (void)history::save_change_backup(*backup);
  return error;
}

std::optional<std::string> reg_write_json_value(std::string_view hive, std::string_view path,
                                                std::string_view name, const base::Json& value,
                                                const base::Json& type) {
  // Without a usable type, the number 1 is written as a DWORD and a text as a string. A stored
  // type that fits 32 bits takes precedence.
  std::uint32_t type_number = value.is_number() ? core::kRegDword : core::kRegSz;
  if (type.is_number_unsigned() && type.get<std::uint64_t>() <= 0xFFFFFFFFu) {
    type_number = static_cast<std::uint32_t>(type.get<std::uint64_t>());
  }
  const std::optional<core::RegValue> converted = core::json_to_reg_value(value, type_number);
  if (!converted) return fmt::format("valor no válido para {}", name);
  return write_reg(hive, path, name, *converted);
}

}  // namespace vq::fixes
