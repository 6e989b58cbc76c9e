/*
 * Builds the JSON replies of the fixes; the message is copied, so the caller's text need not
 * outlive the call.
 */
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

}  // namespace vq::fixes
