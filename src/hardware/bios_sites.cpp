#include "hardware/bios_sites.h"

#include "base/json_lookup.h"

namespace vq::hardware {
namespace {

void replace_from_config(std::string& site, const base::Json& config, std::string_view key) {
  const auto text = base::json_text(base::json_member(config, key));
  if (!text || text->empty()) return;
  site = std::string(*text);
  while (!site.empty() && site.back() == '/') site.pop_back();
}

}  // namespace

BiosSites bios_sites_from_config(const base::Json& config) {
  BiosSites sites;
  replace_from_config(sites.msi, config, "bios_msi_url");
  replace_from_config(sites.asus, config, "bios_asus_url");
  return sites;
}

}  // namespace vq::hardware
