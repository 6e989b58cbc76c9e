#include "app/body_values.h"

#include "base/utf8.h"

namespace vq::app {
namespace {

const base::Json* member(const base::Json& body, std::string_view key) {
  if (!body.is_object()) return nullptr;
  const auto found = body.find(key);
  return found == body.end() ? nullptr : &*found;
}

}  // namespace

std::string body_text(const base::Json& body, std::string_view key) {
  const auto* value = member(body, key);
  return value && value->is_string() ? value->get<std::string>() : std::string();
}

bool body_flag(const base::Json& body, std::string_view key) {
  const auto* value = member(body, key);
  return value && value->is_boolean() && value->get<bool>();
}

base::Json body_value(const base::Json& body, std::string_view key) {
  const auto* value = member(body, key);
  return value ? *value : base::Json(nullptr);
}

bool body_has(const base::Json& body, std::string_view key) { return member(body, key) != nullptr; }

std::string first_characters(std::string_view text, std::size_t count) {
  return std::string(base::utf8_prefix(text, count));
}

}  // namespace vq::app
