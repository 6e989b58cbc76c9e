#include "fixes/fix_reply.h"

namespace vq::fixes {

base::Json fix_reply(bool ok, std::string_view msg) {
  base::Json reply = base::Json::object();
  reply["ok"] = ok;
  reply["msg"] = std::string(msg);
  return reply;
}

base::Json fix_reply_reboot(bool ok, std::string_view msg) {
  base::Json reply = base::Json::object();
  reply["ok"] = ok;
  reply["reboot"] = true;
  reply["msg"] = std::string(msg);
  return reply;
}

std::string first_characters(std::string_view text, std::size_t count) {
  std::size_t end = 0;
  for (std::size_t taken = 0; end < text.size() && taken < count; ++taken) {
    ++end;
    while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
  }
  return std::string(text.substr(0, end));
}

std::string trimmed(std::string_view text) {
  constexpr std::string_view kBlanks = " \t\r\n\v\f";
  const auto first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(kBlanks);
  return std::string(text.substr(first, last - first + 1));
}

}  // namespace vq::fixes
