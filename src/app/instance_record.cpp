#include "app/instance_record.h"

#include "app/app_info.h"
#include "base/json_lookup.h"

namespace vq::app {
namespace {

std::optional<std::string> optional_text(const base::Json* value) {
  const auto text = base::json_text(value);
  return text ? std::optional<std::string>(*text) : std::nullopt;
}

}  // namespace

std::optional<RecordedInstance> recorded_instance(const std::optional<base::Json>& record) {
  if (!record || !record->is_object()) return std::nullopt;
  const auto port = base::json_uint(base::json_member(*record, "port"));
  if (!port) return std::nullopt;
  return RecordedInstance{static_cast<std::uint16_t>(*port & 0xFFFF),
                          optional_text(base::json_member(*record, "version"))};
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
  const auto recorded = base::json_uint(base::json_member(*record, "pid"));
  return recorded && *recorded == pid;
}

bool answer_is_ours(std::string_view answer) { return answer.find(kDisplayName) != std::string_view::npos; }

namespace {

// The reply's body read as JSON; nothing without a body or when it is not JSON.
std::optional<base::Json> answer_body(std::string_view answer) {
  const std::size_t head_end = answer.find("\r\n\r\n");
  if (head_end == std::string_view::npos) return std::nullopt;
  return base::parse_json(answer.substr(head_end + 4));
}

bool body_says_false(std::string_view answer, std::string_view key) {
  const std::optional<base::Json> body = answer_body(answer);
  return body && body->is_object() && base::json_bool(base::json_member(*body, key)) == false;
}

}  // namespace

bool show_was_refused(std::string_view answer) { return body_says_false(answer, "ok"); }

bool answer_says_no_tray(std::string_view answer) { return body_says_false(answer, "tray"); }

}  // namespace vq::app
