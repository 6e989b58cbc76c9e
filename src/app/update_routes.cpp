/*
 * Keeps the updater's single record for the whole process and connects it to the start of the
 * program and to the two update routes. start_updater makes the record, and the handlers from
 * update_actions look it up again at each call, so they may be handed out before it exists. The
 * routes reach it only through those handlers in the server context. run_update_installer stands
 * apart: it translates the launch request into the installer's arguments and needs no record.
 */
#include "app/update_routes.h"

#include <mutex>
#include <utility>

#include "app/build_info.h"
#include "app/replies.h"
#include "base/file_path.h"
#include "core/data_folder.h"
#include "core/environment.h"
#include "updater/apply_update.h"
#include "updater/update_action.h"
#include "updater/update_check.h"
#include "updater/update_status.h"

namespace vq::app {
namespace {

// The record lives for the rest of the run once made; the routes find it here.
struct UpdaterHolder {
  std::mutex mutex;
  updater::SharedUpdater state;
};

UpdaterHolder& holder() {
  // Built on first use, which the language makes safe when several threads arrive together.
  static UpdaterHolder instance;
  return instance;
}

updater::SharedUpdater current_updater() {
  // The lock covers only the copying of the handle. Callers then work on their own copy, so a slow
  // update action does not block a status request here.
  std::lock_guard guard(holder().mutex);
  return holder().state;
}

}  // namespace

void start_updater(const common::SharedLiveView& view, std::function<void()> exit_program) {
  updater::SharedUpdater state;
  {
    std::lock_guard guard(holder().mutex);
    // A second call stops here, so it neither replaces the record nor starts another check.
    if (holder().state) return;
    updater::UpdaterSetup setup;
    setup.program_folder = core::program_dir();
    setup.version = std::string{build::kVersion};
    setup.view = view;
    setup.exit_program = std::move(exit_program);
    setup.source.manifest_url = std::string{build::kUpdateServerUrl};
    setup.source.site_page = std::string{build::kSiteUrl};
    setup.source.built_in_key = std::string{updater::built_in_update_key()};
    setup.dry_run_variable = core::env_var("VQ_UPD_DRY_RUN");
    holder().state = updater::make_updater_state(std::move(setup));
    state = holder().state;
  }
  // Started from the local copy after the lock is released, so the check can run while routes
  // fetch the record.
  updater::start_startup_check(state);
}

void run_update_installer(const UpdateRequest& request) {
  updater::ApplyUpdateArgs args;
  args.new_version = base::path_from_utf8(request.first_path);
  args.install = base::path_from_utf8(request.second_path);
  args.version = request.version;
  args.from = request.from_version;
  args.pid = request.parent_pid;
  args.quiet = request.quiet;
  args.no_relaunch = request.no_relaunch;
  (void)updater::apply_update(args);
}

UpdateActions update_actions() {
  UpdateActions actions;
  actions.status = [] {
    const updater::SharedUpdater state = current_updater();
    return state ? updater::update_status(*state) : base::Json::object();
  };
  actions.action = [](const base::Json& body) {
    const updater::SharedUpdater state = current_updater();
    return state ? updater::update_action(body, state) : base::Json{{"ok", false}};
  };
  return actions;
}

bool has_update_routes(const ServerContext&) { return true; }

HttpReply update_status_route(const HttpRequest& request, const ServerContext& context) {
  // An unset handler is tested for first, because calling an empty std::function throws. The
  // status stays 200 in either case.
  const base::Json reply = context.update.status ? context.update.status() : base::Json::object();
  return json_reply_status(request, context, reply, 200);
}

HttpReply update_action_route(const PostCall& call) {
  const base::Json reply =
      call.context.update.action ? call.context.update.action(call.body) : base::Json{{"ok", false}};
  return json_reply_status(call.request, call.context, reply, 200);
}

}  // namespace vq::app
