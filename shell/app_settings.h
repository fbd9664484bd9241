#pragma once
// The app's configuration values read from assets/config/settings.json: advertising
// identifiers per system and the outside link addresses. Checked when loaded.

#include <string>

namespace pomrin {

struct AppSettings {
  std::string adAppIdAndroid, adAppIdIos;
};

// Loads settings.json from an assets folder; throws std::runtime_error naming the file
// and the bad entry.
AppSettings loadAppSettings(const std::string& assetsDir);

}  // namespace pomrin
