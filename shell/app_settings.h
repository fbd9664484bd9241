#pragma once
// The app's configuration values read from assets/config/settings.json: advertising
// identifiers per system and the outside link addresses. Checked when loaded.

#include <string>

namespace pomrin {

// A value per system: the Android one when the ad SDK reports Android, else the iOS one.
struct AdIds {
  std::string android, ios;
  const std::string& forImplementation(const std::string& implementation) const {
    return implementation == "Android" ? android : ios;
  }
};

struct AppSettings {
  std::string adAppIdAndroid, adAppIdIos;
  AdIds bannerUnit, interstitialUnit, rewardedUnit;
  // The share button's text, with "{app_page}" where the app's page goes (share.text).
  std::string shareText;
  // The share text with the app's page put in.
  std::string shareTextWith(const std::string& appPage) const;
};

// Loads settings.json from an assets folder; throws std::runtime_error naming the file
// and the bad entry.
AppSettings loadAppSettings(const std::string& assetsDir);

}  // namespace pomrin
