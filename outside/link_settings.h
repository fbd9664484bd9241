#pragma once
// The outside addresses of the app (assets/config/links.json, described in
// docs/links.md): which address each link has on the running system, and opening it.
//
// System choice: the iOS value when the device's manufacturer string contains "iOS",
// the other value otherwise. Fresh addresses: the maker's page and the promotion page
// get "?" and the wall clock in ms appended on every opening.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pomrin {

class Node;

enum class Link {
  Review,     // the app's store review page (per system)
  MakerPage,  // the maker's web page (per system, fresh)
  Privacy,    // the privacy policy (per system)
  Account,    // the maker's account on the messaging service
  Promotion,  // the promotion page made for this app (per system, fresh)
  Probe,      // the home page the reachability probe asks for
  AppPage,    // the app's page on the maker's site, without scheme (share text)
};

struct LinkPair {
  std::string ios, other;
};

struct LinkSettings {
  LinkPair review, makerPage, privacy, promotion;
  std::string account, probe, appPage;
  // Schemes besides https that an address from a web page may have (page_schemes,
  // optional; lower case, e.g. "market").
  std::vector<std::string> pageSchemes;
};

// Reads and checks links.json of an assets folder; throws std::runtime_error naming
// the file and the missing or malformed entry.
LinkSettings loadLinkSettings(const std::string& assetsDir);

// The settings of an assets folder, loaded and checked once and then kept.
const LinkSettings& linkSettingsOf(const std::string& assetsDir);

// Whether a manufacturer string names an iOS device.
bool isIosDevice(const std::string& manufacturer);

// The address of a link as configured, for one system, with the fresh-address suffix
// when nowMs is given and the link is one of the fresh ones.
std::string linkAddress(const LinkSettings& s, Link which, bool ios, std::optional<int64_t> nowMs);

// The address a link opens right now on the running device (fresh suffix included).
std::string linkAddress(const Node& from, Link which);

// Whether an address handed over by a web page (the promotion page) may go to the
// system: an https:// address with a host name, or one whose scheme the settings list
// in page_schemes. Anything else (file://, intent://, javascript:, http://, ...) stays
// unopened.
bool pageAddressAllowed(const LinkSettings& s, const std::string& address);

// Hands the address of a link to the system (browser or store); reports nothing.
void openLink(const Node& from, Link which);

}  // namespace pomrin
