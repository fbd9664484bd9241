#pragma once
// Desktop services: the system's opener for addresses and the device description.

#include "platform/services.h"

namespace pomrin {

// Opens addresses with xdg-open, started with an argument list (never through a
// shell); only addresses of the form scheme://... are handed over.
class DesktopOpener : public LinkOpener {
 public:
  void open(const std::string& address) override;
};

class DesktopDevice : public DeviceInfo {
 public:
  std::string manufacturer() const override;
  std::string system() const override;
};

}  // namespace pomrin
