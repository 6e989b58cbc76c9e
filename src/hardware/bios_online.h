// The newest BIOS release of an MSI or ASUS board, asked of the maker's own support service. The
// replies are loose JSON: every object anywhere in one is a candidate entry.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/json.h"
#include "hardware/bios_sites.h"
#include "hardware/bios_version_check.h"

namespace vq::hardware {

// The newest non-beta entry of a reply, by the fields of each service; an equal date keeps the entry
// met first (root first, then depth first).
std::optional<LatestBios> newest_msi_release(const base::JsonTree& reply);
std::optional<LatestBios> newest_asus_release(const base::JsonTree& reply);

// A GET with the look-up's headers and a 6 s time-out; nothing on a transport failure, a status
// above 399 or a body that is not one JSON value.
std::optional<base::JsonTree> bios_fetch_json(const std::string& url);

// The newest release for the board: "asus" asks ASUS's service for the sites "global" then "us";
// every other key asks MSI's. Blocks for its requests; nothing when none gives an entry.
std::optional<LatestBios> bios_latest_online(std::string_view vendor_key, std::string_view product,
                                             const BiosSites& sites = {});

}  // namespace vq::hardware
