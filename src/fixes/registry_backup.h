// Registry writes of the fixes: each value is recorded before it changes, as a "reg" item of the open
// change point and, the first time, in the change backup.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "base/json.h"
#include "core/registry_value.h"
#include "fixes/fix_context.h"

namespace vq::fixes {

struct RegWrite {
  std::string_view hive;
  std::string_view path;
  std::string_view name;
  core::RegValue value;
};

// {hive, path, name, existed, value, type} of the value as it stands now.
base::Json reg_backup_record(std::string_view hive, std::string_view path, std::string_view name);

// Records a value before it changes: a "reg" item in the open point, saved at once, and the record in
// the backup unless one is kept for it. A program ended between the record and the change still
// leaves its way back. Called with the backup's lock held; the caller saves the backup.
struct HeldRecord {
  base::Json item;
  bool first_in_backup = false;
};
HeldRecord hold_reg_backup(FixContext& context, history::ChangeBackupFile& backup, const base::Json& record);

// Takes a held record back after Windows refused the change, so that the history never lists what
// did not happen.
void withdraw_reg_backup(FixContext& context, history::ChangeBackupFile& backup, const HeldRecord& held);

// Reads the value, records it, writes the new one and withdraws the record when Windows refuses it:
// nothing, or the refusal.
std::optional<std::string> backed_up_write(FixContext& context, history::ChangeBackupFile& backup,
                                           std::string_view hive, std::string_view path,
                                           std::string_view name, const core::RegValue& value);

// "PERM" for access denied, else "error {code}".
std::string reg_write_error_text(const core::RegWriteError& error);

// Writes one value and gives the error text of a refusal.
std::optional<std::string> write_reg(std::string_view hive, std::string_view path, std::string_view name,
                                     const core::RegValue& value);

// Under the backup's lock, records and writes each entry in order and stops at the first refusal,
// whose error text it returns; the backup is saved either way.
std::optional<std::string> apply_reg_list(FixContext& context, std::span<const RegWrite> writes);

// Writes a value given as JSON data and a type number (the data's own kind when the type is not a
// whole number): "valor no válido para {name}", "PERM" or "error {code}" when it fails.
std::optional<std::string> reg_write_json_value(std::string_view hive, std::string_view path,
                                                std::string_view name, const base::Json& value,
                                                const base::Json& type);

}  // namespace vq::fixes
