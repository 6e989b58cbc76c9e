// The technical report's and the user manual's routes: the printable pages, the manual's data and
// their PDFs.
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
// The page without waiting for parts still being read, for when long work holds every place.
HttpReply report_page_now_route(const HttpRequest& request, const ServerContext& context);
HttpReply report_pdf_route(const PostCall& call);
// The fallback form {ok: false, fallback: true, msg} of an export refused while long work holds every place.
HttpReply report_pdf_busy_route(const PostCall& call);

HttpReply manual_data_route(const HttpRequest& request, const ServerContext& context);
HttpReply manual_page_route(const HttpRequest& request, const ServerContext& context);
HttpReply manual_pdf_route(const PostCall& call);
HttpReply manual_pdf_busy_route(const PostCall& call);

}  // namespace vq::app
