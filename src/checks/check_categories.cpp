/*
 * Copies the compile-time category table into a new JSON array, keeping its order.
 */
#include "checks/check_categories.h"

namespace vq::checks {

base::Json category_list() {
  base::Json list = base::Json::array();
  for (const std::string_view name : kCategories) list.push_back(std::string(name));
  return list;
}

}  // namespace vq::checks
