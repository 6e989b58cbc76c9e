// Picture files of the pages, served from the img folder inside the ui folder.
#pragma once

#include <string_view>

#include "app/http_message.h"
#include "app/route_context.h"

namespace vq::app {

// True when a requested name may be looked up in the img folder: not empty, no folder separator,
// no "..", no drive or stream mark (":"), no control character and no device name such as NUL or COM1.
bool image_name_allowed(std::string_view name);

// Answers a GET of /img/<name>: the file's bytes with its content type, or {error: "no encontrado"}
// with status 200 when the name is refused or the file cannot be read.
HttpReply serve_image(const HttpRequest& request, const ServerContext& context, std::string_view name);

}  // namespace vq::app
