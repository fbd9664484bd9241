/*
 * Builds an AppSettings from config/settings.json and throws std::runtime_error at the first entry
 * that is missing, not a string or wrongly formed. loadAppSettings fetches each value through need
 * and checks its form before returning. shareTextWith searches for its marker unguarded and
 * depends on that check.
 */
#include "shell/app_settings.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/address_forms.h"
#include "shell/data_file.h"

namespace pomrin {

namespace {

std::string need(const nlohmann::json& j, const std::string& path, const std::string& file) {
  const nlohmann::json* at = &j;
  size_t start = 0;
  // Each turn goes one level down: "ads.app_id.ios" is cut at the dots at 3 and 10 into ads,
  // app_id and ios, and the part with no dot after it ends the loop.
  while (start <= path.size()) {
    size_t dot = path.find('.', start);
    std::string part =
        path.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
    // Tested before the step down, because operator[] on a const json object is undefined for a
    // missing key.
    if (!at->is_object() || !at->contains(part))
      throw std::runtime_error(file + ": missing '" + path + "'");
    at = &(*at)[part];
    if (dot == std::string::npos) break;
    start = dot + 1;
  }
  if (!at->is_string()) throw std::runtime_error(file + ": '" + path + "' must be a string");
  return at->get<std::string>();
}

}  // namespace

namespace {
constexpr const char* kAppPage = "{app_page}";
}  // namespace

std::string AppSettings::shareTextWith(const std::string& appPage) const {
  std::string text = shareText;
  // Without the marker find would give npos and replace would throw std::out_of_range;
  // loadAppSettings lets no such text through.
  text.replace(text.find(kAppPage), std::string(kAppPage).size(), appPage);
  return text;
}

AppSettings loadAppSettings(const std::string& assetsDir) {
  const DataFile data = readDataFile(assetsDir, "config/settings.json");
  const std::string& file = data.path;
  const nlohmann::json& j = data.json;
  AppSettings s;
  s.shareText = need(j, "share.text", file);
  if (const size_t at = s.shareText.find(kAppPage);
      at == std::string::npos || s.shareText.find(kAppPage, at + 1) != std::string::npos)
    throw std::runtime_error(file + ": 'share.text' must hold " + std::string(kAppPage) +
                             " exactly once");
  s.adAppIdAndroid = need(j, "ads.app_id.android", file);
  s.adAppIdIos = need(j, "ads.app_id.ios", file);
  for (const std::string* id : {&s.adAppIdAndroid, &s.adAppIdIos}) {
    if (!isAdId(*id, '~'))
      throw std::runtime_error(file + ": ad app id '" + *id +
                               "' is not of the form ca-app-pub-<16 digits>~<10 digits>");
  }
  for (auto [name, ids] :
       {std::pair{"banner", &s.bannerUnit}, std::pair{"interstitial", &s.interstitialUnit},
        std::pair{"rewarded", &s.rewardedUnit}}) {
    // The pairs hold pointers, so the copies the loops make still write into s.
    for (auto [system, out] : {std::pair{"android", &ids->android}, std::pair{"ios", &ids->ios}}) {
      const std::string path = std::string("ads.") + name + "_unit." + system;
      *out = need(j, path, file);
      if (!isAdId(*out, '/')) {
        throw std::runtime_error(file + ": '" + path +
                                 "' is not of the form ca-app-pub-<16 digits>/<10 digits>");
      }
    }
  }
  return s;
}

}  // namespace pomrin
