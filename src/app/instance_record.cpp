#include "app/instance_record.h"

#include "app/app_info.h"
#include "app/json_fields.h"

namespace vq::app {

std::optional<RecordedInstance> recorded_instance(const std::optional<base::Json>& record) {
  if (!record || !record->is_object()) return std::nullopt;
  const auto port = non_negative_integer(member(*record, "port"));
  if (!port) return std::nullopt;
  return RecordedInstance{static_cast<std::uint16_t>(*port & 0xFFFF), text_value(member(*record, "version"))};
}

base::Json make_instance_record(std::uint16_t port, std::uint32_t pid) {
  base::Json record = base::Json::object();
  record["port"] = port;
  record["pid"] = pid;
  record["version"] = std::string(kVersion);
  return record;
}

bool record_is_of_process(const std::optional<base::Json>& record, std::uint32_t pid) {
  if (!record) return false;
  const auto recorded = non_negative_integer(member(*record, "pid"));
  return recorded && *recorded == pid;
}

bool answer_is_ours(std::string_view answer) { return answer.find(kDisplayName) != std::string_view::npos; }

}  // namespace vq::app
