// The outside sites behind the BIOS links and look-ups: the MSI and ASUS web sites (whose support
// services answer the look-ups) and a web search. `bios_msi_url` and `bios_asus_url` of the
// configuration replace the first two.
#pragma once

#include <string>
#include <string_view>

#include "base/json.h"

namespace vq::hardware {

inline constexpr std::string_view kMsiSite = "https://www.msi.com";
inline constexpr std::string_view kAsusSite = "https://www.asus.com";
inline constexpr std::string_view kWebSearchSite = "https://www.google.com";

// Scheme and host of each site, without a trailing "/".
struct BiosSites {
  std::string msi{kMsiSite};
  std::string asus{kAsusSite};
  std::string search{kWebSearchSite};
};

// The real sites, with a non-empty `bios_msi_url` or `bios_asus_url` text of the configuration in
// place of the maker's (a trailing "/" dropped).
BiosSites bios_sites_from_config(const base::Json& config);

}  // namespace vq::hardware
