// The fix and change-history routes and their wiring: POST /api/fix applies one fix as a change point
// of its own; GET /api/history shows the points; POST /api/history/revert goes back to one and
// POST /api/revert undoes everything.
#pragma once

#include <string>

#include "app/http_message.h"
#include "app/route_context.h"
#include "app/route_tables.h"
#include "base/json.h"
#include "common/backend.h"
#include "fixes/fix_context.h"

namespace vq::app {

bool has_fix_routes(const ServerContext& context);

HttpReply fix_route(const PostCall& call);
// The consent line's details {id, ajuste, valor_actual, nuevo} from the row of the fix.
base::Json fix_consent_details(const PostCall& call);
HttpReply history_route(const HttpRequest& request, const ServerContext& context);
HttpReply history_revert_route(const PostCall& call);
HttpReply revert_all_route(const PostCall& call);

// The first check row of the latest analysis with this id, copied; {} when there is none.
base::Json find_check_row(common::Backend& backend, const std::string& id);

// The change point's label of a fix that went through: "name: value → rec", or the name alone.
std::string fix_label(const std::string& name, const base::Json& row);

// Applies the fix inside a change point titled after its row, and starts the analysis again; when it
// cannot, the reply's `analysis_msg` says so.
base::Json api_fix(fixes::FixContext& context, common::Backend& backend, const std::string& id);

// The fixes' context of the program: the process-wide history and backup, and the services of the
// parts that own them.
fixes::FixContext& program_fix_context(const common::SharedBackend& backend);

FixActions fix_actions(const common::SharedBackend& backend);

}  // namespace vq::app
