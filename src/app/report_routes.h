// The technical report's routes: the printable page and its PDF.
#pragma once

#include "app/http_message.h"
#include "app/route_context.h"
#include "app/route_tables.h"
#include "common/backend.h"

namespace vq::app {

// The report's gathering, reading through the actions already in the context and the owners of
// the parts the context does not hold. Call once the rest of the context is filled.
ReportActions report_actions(const ServerContext& context, const common::SharedBackend& backend);

bool has_report(const ServerContext& context);

HttpReply report_page_route(const HttpRequest& request, const ServerContext& context);
HttpReply report_pdf_route(const PostCall& call);

}  // namespace vq::app
