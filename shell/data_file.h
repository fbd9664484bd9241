#pragma once
// A data file of the game's folder (assets/), read as JSON before the game starts. The
// reader of each file checks its entries and names the file and entry of a fault.

#include <nlohmann/json.hpp>
#include <string>

namespace pomrin {

struct DataFile {
  std::string path;  // as the faults name it
  nlohmann::json json;
};

// Reads `assetsDir`/`relative` (e.g. "config/links.json"); throws std::runtime_error
// naming the file when it cannot be read or is not valid JSON.
DataFile readDataFile(const std::string& assetsDir, const std::string& relative);

}  // namespace pomrin
