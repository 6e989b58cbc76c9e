// The routes of the saved captures and of the recording: list, detail, CSV download, delete,
// rename, start and stop.
#pragma once

#include "app/http_message.h"
#include "app/route_context.h"
#include "app/route_tables.h"

namespace vq::app {

bool has_captures(const ServerContext& context);

HttpReply capture_list_route(const HttpRequest& request, const ServerContext& context);
HttpReply capture_detail_route(const HttpRequest& request, const ServerContext& context);
HttpReply capture_csv_route(const HttpRequest& request, const ServerContext& context);

HttpReply capture_delete_route(const PostCall& call);
HttpReply capture_delete_all_route(const PostCall& call);
HttpReply capture_rename_route(const PostCall& call);
HttpReply record_start_route(const PostCall& call);
HttpReply record_stop_route(const PostCall& call);

// Whether the part behind a route is there.
bool has_capture_detail(const ServerContext& context);
bool has_capture_csv(const ServerContext& context);
bool has_capture_delete(const ServerContext& context);
bool has_capture_delete_all(const ServerContext& context);
bool has_capture_rename(const ServerContext& context);
bool has_record_start(const ServerContext& context);
bool has_record_stop(const ServerContext& context);
bool has_hotkey(const ServerContext& context);
bool has_prefs(const ServerContext& context);
bool has_stream_suggest(const ServerContext& context);
bool has_pm_free(const ServerContext& context);
bool has_spike_test(const ServerContext& context);

// The live monitoring's POST routes.
HttpReply hotkey_route(const PostCall& call);
HttpReply prefs_route(const PostCall& call);
HttpReply stream_suggest_route(const PostCall& call);
HttpReply pm_free_route(const PostCall& call);
HttpReply spike_test_route(const PostCall& call);

}  // namespace vq::app
