// Consent for changing actions: the page proves that the user accepted the current terms of use by
// sending their date in `accept`, and every consented action leaves one line in aceptaciones.log.
#pragma once

#include <filesystem>
#include <string_view>

#include "base/json.h"

namespace vq::app {

inline constexpr std::string_view kCurrentTermsDate = "2026-12-03";
inline constexpr std::string_view kPreviousTermsDate = "2026-10-15";

// True exactly when the body is an object whose `accept` is the text of an accepted terms date.
bool accept_is_current(const base::Json& body);

// The answer to a changing action sent without current acceptance.
base::Json need_accept_reply();

// Appends one consent line to aceptaciones.log in the data folder, creating the folder when missing.
// Never fails visibly: a line that cannot be written is lost and the action goes on.
void log_acceptance(const std::filesystem::path& data_dir, std::string_view label, const base::Json& details);

// The consent line's object, as log_acceptance writes it, for a given time text.
base::Json consent_record(std::string_view local_time, std::string_view label, const base::Json& details);

}  // namespace vq::app
