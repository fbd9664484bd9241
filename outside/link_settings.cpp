/*
 * Loads the game's outside addresses from `config/links.json`, checks the form of each one, and
 * hands out the right one for the running system. A malformed or missing entry throws while
 * loading, so the lookups can use the stored strings without checking them again. Loaded settings
 * are cached per assets directory. A separate filter decides which addresses coming from a web
 * page may be passed to the system.
 */
#include "outside/link_settings.h"

#include <cctype>
#include <map>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/address_forms.h"
#include "shell/data_file.h"
#include "shell/game.h"

namespace pomrin {

namespace {

using nlohmann::json;

// The forms (engine/address_forms.h): a secure web address with a host name, path and
// query optional; the app's page in the iOS app store opening its write-a-review action;
// the app's page in the other system's store by its package id; a host and path without
// scheme, query or fragment.
struct Check {
  bool (*form)(std::string_view);
  const char* what;
  bool fresh = false;  // gets "?" and the time appended: may hold no query of its own
};

// The settings' own addresses are all secure: a plain http:// one could be changed on
// its way.
const Check kWebCheck{&isSecureWebAddress, "a secure web address (https:// and a host name)"};
const Check kFreshCheck{&isSecureWebAddress, "a secure web address (https:// and a host name)",
                        true};
const Check kProbeCheck{&isSecureWebAddress, "a secure web address (https:// and a host name)"};
const Check kIosReviewCheck{&isIosReviewAddress,
                            "the app's iOS app store page with the write-a-review action "
                            "(https://apps.apple.com/app/id<digits>?action=write-review)"};
const Check kOtherStoreCheck{&isStorePageAddress,
                             "the app's store page by package id "
                             "(https://play.google.com/store/apps/details?id=<package id>)"};
const Check kNoSchemeCheck{&isBareAddress,
                           "a host and path written without scheme (www.example.jp/app/)"};

// Follows a dotted entry name through nested objects: "review.ios" looks up "review" in the root
// and then "ios" inside it. Throws, naming the file and the entry, if a step is missing, the value
// is no string or its form is wrong.
std::string value(const json& j, const std::string& entry, const Check& check,
                  const std::string& file) {
  const json* at = &j;
  size_t start = 0;
  for (;;) {
    const size_t dot = entry.find('.', start);
    const std::string part =
        entry.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
    // The const `[]` of the JSON library is undefined for an absent key, so presence is tested
    // before each step.
    if (!at->is_object() || !at->contains(part))
      throw std::runtime_error(file + ": missing entry '" + entry + "'");
    at = &(*at)[part];
    if (dot == std::string::npos) break;
    start = dot + 1;
  }
  if (!at->is_string()) throw std::runtime_error(file + ": entry '" + entry + "' must be a string");
  std::string s = at->get<std::string>();
  if (!check.form(s)) {
    throw std::runtime_error(file + ": entry '" + entry + "' is '" + s + "', not " + check.what);
  }
  if (check.fresh && s.find_first_of("?#") != std::string::npos) {
    throw std::runtime_error(file + ": entry '" + entry +
                             "' must hold no '?' or '#': the opening appends '?' and the time");
  }
  return s;
}

// Both systems' values are checked whichever one is running, so a mistake in the other system's
// entry shows up here as well.
LinkPair pair(const json& j, const std::string& entry, const Check& ios, const Check& other,
              const std::string& file) {
  return LinkPair{value(j, entry + ".ios", ios, file), value(j, entry + ".other", other, file)};
}

}  // namespace

LinkSettings loadLinkSettings(const std::string& assetsDir) {
  const DataFile data = readDataFile(assetsDir, "config/links.json");
  const std::string& file = data.path;
  const nlohmann::json& j = data.json;
  if (!j.is_object()) throw std::runtime_error(file + ": must hold one object");
  LinkSettings s;
  s.review = pair(j, "review", kIosReviewCheck, kOtherStoreCheck, file);
  s.makerPage = pair(j, "maker_page", kFreshCheck, kFreshCheck, file);
  s.privacy = pair(j, "privacy", kWebCheck, kWebCheck, file);
  s.promotion = pair(j, "promotion", kFreshCheck, kFreshCheck, file);
  s.account = value(j, "account", kWebCheck, file);
  s.probe = value(j, "probe", kProbeCheck, file);
  s.appPage = value(j, "app_page", kNoSchemeCheck, file);
  // Unlike the entries above, this list may be absent; then pages can open https addresses and
  // nothing else.
  if (j.contains("page_schemes")) {
    const json& list = j["page_schemes"];
    if (!list.is_array())
      throw std::runtime_error(file + ": entry 'page_schemes' must be a list of schemes");
    for (const json& scheme : list) {
      const std::string name = scheme.is_string() ? scheme.get<std::string>() : "";
      // Lower case is required because `pageAddressAllowed` lowers the page's scheme before
      // comparing; a name with capitals would not match.
      if (!isSchemeName(name))
        throw std::runtime_error(file + ": entry 'page_schemes' holds '" + scheme.dump() +
                                 "', not a scheme in lower case (market)");
      // Never handed to the system from a page: local files, scripts, inline
      // documents, and addresses that name another app's internals.
      for (const char* unsafe : {"file", "javascript", "data", "content", "intent", "http"}) {
        if (name == unsafe)
          throw std::runtime_error(file + ": entry 'page_schemes' may not list '" + name + "'");
      }
      s.pageSchemes.push_back(name);
    }
  }
  return s;
}

const LinkSettings& linkSettingsOf(const std::string& assetsDir) {
  static std::map<std::string, LinkSettings> loaded;
  auto it = loaded.find(assetsDir);
  // The load runs before anything is inserted, so a load that throws leaves no entry and the next
  // call tries again. Map nodes do not move, so returned references stay valid as other
  // directories are added.
  if (it == loaded.end()) it = loaded.emplace(assetsDir, loadLinkSettings(assetsDir)).first;
  return it->second;
}

bool pageAddressAllowed(const LinkSettings& s, const std::string& address) {
  const size_t colon = address.find(':');
  if (colon == std::string::npos || colon == 0) return false;
  // Read as unsigned: with a signed `char`, bytes of 0x80 and above would be negative and be
  // refused as control characters.
  for (unsigned char ch : address) {
    if (ch <= 0x20 || ch == 0x7f) return false;  // no spaces or control characters
  }
  std::string scheme = address.substr(0, colon);
  for (char& ch : scheme) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  // The scheme is put back in lower case for the form check, so "HTTPS:" is judged like "https:".
  if (scheme == "https") return isSecureWebAddress("https" + address.substr(colon));
  for (const std::string& allowed : s.pageSchemes) {
    // Something must follow the colon: "market:" has size 7 and colon 6, and 7 > 7 fails.
    if (scheme == allowed) return address.size() > colon + 1;
  }
  return false;
}

bool isIosDevice(const std::string& manufacturer) {
  return manufacturer.find("iOS") != std::string::npos;
}

std::string linkAddress(const LinkSettings& s, Link which, bool ios, std::optional<int64_t> nowMs) {
  auto pick = [ios](const LinkPair& p) { return ios ? p.ios : p.other; };
  // At time 1000 a path /p becomes /p?1000, so the address differs from one opening to the next.
  // The load check refuses a '?' or '#' in these entries, which keeps this the first query.
  auto fresh = [&nowMs](std::string a) { return nowMs ? a + "?" + std::to_string(*nowMs) : a; };
  switch (which) {
    case Link::Review:
      return pick(s.review);
    case Link::MakerPage:
      return fresh(pick(s.makerPage));
    case Link::Privacy:
      return pick(s.privacy);
    case Link::Account:
      return s.account;
    case Link::Promotion:
      return fresh(pick(s.promotion));
    case Link::Probe:
      return s.probe;
    case Link::AppPage:
      return s.appPage;
  }
  // Reached just for a value outside the enumeration, since each listed case returns.
  return {};
}

std::string linkAddress(const Node& from, Link which) {
  Game& game = gameOf(from);
  const bool ios = isIosDevice(game.services().device->manufacturer());
  return linkAddress(linkSettingsOf(game.config().assetsDir), which, ios,
                     from.stage().wallClockMs());
}

void openLink(const Node& from, Link which) {
  const std::string address = linkAddress(from, which);
  gameOf(from).services().links->open(address);
}

}  // namespace pomrin
