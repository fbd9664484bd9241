/*
 * Looks a host up by name in a table fixed at build time and hands it the options unchanged.
 */
#include "app/hosts.h"

#include <cstdio>

namespace pomrin {

namespace {

constexpr HostEntry kHosts[] = {
#if defined(__EMSCRIPTEN__)
    {"web", runWeb},
#else
    {"desktop", runDesktop},
    {"headless", runHeadless},
#endif
};

}  // namespace

std::span<const HostEntry> hosts() { return kHosts; }

int runHost(std::string_view name, const HostOptions& options) {
  std::string names;
  for (const HostEntry& h : kHosts) {
    if (name == h.name) return h.run(options);
    // Grows with each miss, so it lists the whole table once the loop falls through.
    names += std::string(names.empty() ? "" : ", ") + h.name;
  }
  std::fprintf(stderr, "pomrin2: no host '%.*s' (there are %s)\n", static_cast<int>(name.size()),
               name.data(), names.c_str());
  return 2;
}

}  // namespace pomrin
