#include "app/replies.h"

#include <array>
#include <utility>

#include "app/request_helpers.h"
#include "base/unicode.h"

namespace vq::app {
namespace {

struct ImageType {
  std::string_view extension;
  std::string_view content_type;
};

constexpr std::array kImageTypes{
    ImageType{"png", "image/png"},
    ImageType{"jpg", "image/jpeg"},
    ImageType{"jpeg", "image/jpeg"},
    ImageType{"webp", "image/webp"},
    ImageType{"ico", "image/x-icon"},
    ImageType{"svg", "image/svg+xml"},
    ImageType{"js", "text/javascript; charset=utf-8"},
};

std::string written(const base::Json& value) {
  try {
    std::string out;
    out.reserve(128);
    base::write_json_compact(value, out);
    return out;
  } catch (...) {
    return {};
  }
}

}  // namespace

HttpReply text_reply(std::string body, std::string_view content_type, int status) {
  HttpReply reply;
  reply.status = status;
  reply.headers = {{"Content-Type", std::string(content_type)}, {"Cache-Control", "no-store"}};
  reply.body = std::move(body);
  return reply;
}

HttpReply json_reply(const base::Json& value) { return text_reply(written(value), kJsonType, 200); }

HttpReply json_reply_status(const HttpRequest& request, const ServerContext& context, const base::Json& value,
                            int status) {
  if (context.actions.translate_json && wants_english(request.headers)) {
    return text_reply(written(context.actions.translate_json(value)), kJsonType, status);
  }
  return text_reply(written(value), kJsonType, status);
}

std::string_view content_type_for(std::string_view file_name) {
  const auto dot = file_name.rfind('.');
  const std::string_view extension = dot == std::string_view::npos ? file_name : file_name.substr(dot + 1);
  for (const auto& type : kImageTypes) {
    if (base::ascii_iequals(extension, type.extension)) return type.content_type;
  }
  return "application/octet-stream";
}

base::Json pending_reply(std::string_view path) {
  base::Json reply = base::Json::object();
  reply["ok"] = false;
  reply["pending"] = true;
  reply["msg"] = "Todavía no está en VQ Control 2 (versión de prueba).";
  reply["path"] = valid_utf8(path);
  return reply;
}

base::Json not_found_reply() { return base::Json{{"error", "no encontrado"}}; }

}  // namespace vq::app
