/*
 * Picks the per-user data folder from the environment; an empty variable counts as unset, and ""
 * means neither helped.
 */
#include "app/paths.h"

#include <cstdlib>

namespace pomrin {

std::string defaultDataDir(const std::string& appId) {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
    return std::string(xdg) + "/" + appId;
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::string(home) + "/.local/share/" + appId;
  return "";
}

}  // namespace pomrin
