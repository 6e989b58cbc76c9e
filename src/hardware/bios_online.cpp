// The look-ups themselves, over WinHTTP.
#include "hardware/bios_online.h"

#include <array>

#include "base/json_tree.h"
#include "base/utf8.h"
#include "core/http_client.h"
#include "hardware/board_identity.h"

namespace vq::hardware {
namespace {

constexpr int kLookupTimeoutMs = 6000;
constexpr std::uint16_t kLastAcceptedStatus = 399;
constexpr std::array<std::string_view, 2> kAsusSites{"global", "us"};

const core::HttpHeaders& lookup_headers() {
  static const core::HttpHeaders headers{
      {"User-Agent", "Mozilla/5.0 (Windows NT 10.0; Win64; x64) VQControl"}, {"Accept", "application/json"}};
  return headers;
}

std::optional<LatestBios> msi_lookup(std::string_view product, const BiosSites& sites) {
  const std::string url =
      sites.msi + "/api/v1/product/support/panel?product=" + percent_encode(msi_model_slug(product), '/') +
      "&type=bios";
  const auto reply = bios_fetch_json(url);
  if (!reply) return std::nullopt;
  return newest_msi_release(*reply);
}

std::optional<LatestBios> asus_lookup(std::string_view product, const BiosSites& sites) {
  for (const std::string_view site : kAsusSites) {
    const std::string url = sites.asus + "/support/api/product.asmx/GetPDBIOS?website=" + std::string(site) +
                            "&model=" + percent_encode(product, '/') + "&pdhashedid=&cpu=";
    const auto reply = bios_fetch_json(url);
    if (!reply) continue;
    if (auto newest = newest_asus_release(*reply)) return newest;
  }
  return std::nullopt;
}

}  // namespace

std::optional<base::JsonTree> bios_fetch_json(const std::string& url) {
  const auto response = core::http_request("GET", url, lookup_headers(), std::nullopt, kLookupTimeoutMs);
  if (!response || response->status > kLastAcceptedStatus) return std::nullopt;
  return base::parse_json_tree(base::repair_utf8(response->body));
}

std::optional<LatestBios> bios_latest_online(std::string_view vendor_key, std::string_view product,
                                             const BiosSites& sites) {
  if (vendor_key == "asus") return asus_lookup(product, sites);
  return msi_lookup(product, sites);
}

}  // namespace vq::hardware
