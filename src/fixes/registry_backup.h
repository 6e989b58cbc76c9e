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

// Keeps a value's record once its change went through: a "reg" item in the open point, and the record
// in the backup unless one is kept for it. A change Windows refused leaves no record, so the history
// never lists what did not happen. Called with the backup's lock held; the caller saves the backup.
void keep_reg_backup(FixContext& context, history::ChangeBackupFile& backup, const base::Json& record);

// Reads the value, writes the new one and keeps the record of the old one: nothing, or the refusal.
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
