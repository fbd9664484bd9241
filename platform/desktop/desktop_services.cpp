/*
 * Starts the system's opener as a separate process and describes the device by its kernel name.
 */
#include "platform/desktop/desktop_services.h"

#include <spawn.h>
#include <sys/utsname.h>
#include <sys/wait.h>

#include <regex>

extern char** environ;

namespace pomrin {

void DesktopOpener::open(const std::string& address) {
  static const std::regex form(R"([A-Za-z][A-Za-z0-9+.\-]*://[^\s]+)");
  if (!std::regex_match(address, form)) return;
  char* argv[] = {const_cast<char*>("xdg-open"), const_cast<char*>(address.c_str()), nullptr};
  pid_t pid;
  if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) == 0) {
    // xdg-open hands over to the browser and exits; reap it without waiting.
    waitpid(pid, nullptr, WNOHANG);
  }
}

std::string DesktopDevice::system() const {
  utsname u{};
  return uname(&u) == 0 ? std::string(u.sysname) : "Linux";
}

// On Linux this gives "Linux", which holds no "iOS", so links take their other value.
std::string DesktopDevice::manufacturer() const { return system(); }

}  // namespace pomrin
