// The verdict on the installed BIOS: its version and age against the newest one the maker publishes,
// and the 13th/14th-generation Intel rule (a BIOS before Intel's microcode fix is red).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/json.h"
#include "hardware/bios_date.h"
#include "hardware/bios_sites.h"

namespace vq::hardware {

// The newest BIOS known for a board; a look-up's answer always has a date, a cached one may not.
struct LatestBios {
  std::string version;
  std::optional<CalendarDate> date;
};

// The BiosCheck {status, value, url, latest, rec, detail}. `board` is the analysis' Win32_BaseBoard
// object {Manufacturer, Product}, `bios` its Win32_BIOS object {SMBIOSBIOSVersion, Date}; `today` is
// the local calendar date. Never fails.
base::Json bios_version_check(const base::Json& board, const base::Json& bios, std::string_view cpu_name,
                              const std::optional<LatestBios>& latest, const CalendarDate& today,
                              const BiosSites& sites = {});

// An Intel Core i7 or i9, or an i5 of model 600 and up, of the 13th or 14th generation.
bool is_intel_13_14_gen(std::string_view cpu_name);

// The form in which two versions are compared: upper case, MSI's board prefix ("7C91V") dropped,
// only letters and digits.
std::string normalize_bios_version(std::string_view version);

// The model part of MSI's support addresses: "MAG B550 TOMAHAWK (MS-7C91)" gives MAG-B550-TOMAHAWK.
std::string msi_model_slug(std::string_view product);

}  // namespace vq::hardware
