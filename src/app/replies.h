// The builders through which every answer of the local server leaves, and the fixed answers.
#pragma once

#include <string>
#include <string_view>

#include "app/http_message.h"
#include "app/route_context.h"
#include "base/json.h"

namespace vq::app {

inline constexpr std::string_view kJsonType = "application/json; charset=utf-8";
inline constexpr std::string_view kHtmlType = "text/html; charset=utf-8";

// Bytes with a content type; the reply carries "Content-Type" and "Cache-Control: no-store".
HttpReply text_reply(std::string body, std::string_view content_type, int status = 200);

// The value written compactly, status 200, never translated. A value that cannot be written gives
// an empty body.
HttpReply json_reply(const base::Json& value);

// As json_reply with a status, but an English request gets the value translated first.
HttpReply json_reply_status(const HttpRequest& request, const ServerContext& context, const base::Json& value,
                            int status = 200);

// The content type of an image file by its extension (the text after the last ".", the whole name
// when it has none), compared in lower case.
std::string_view content_type_for(std::string_view file_name);

// The answer to an API path that has no route yet.
base::Json pending_reply(std::string_view path);

// {error: "no encontrado"}: an unknown page (status 404) or a missing image (status 200).
base::Json not_found_reply();

}  // namespace vq::app
