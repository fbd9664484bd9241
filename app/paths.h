#pragma once
#include <string>

namespace pomrin {
// The per-user data folder of the application identifier: $XDG_DATA_HOME/<id>, or
// ~/.local/share/<id>.
std::string defaultDataDir(const std::string& appId);
}  // namespace pomrin
