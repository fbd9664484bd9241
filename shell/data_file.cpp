#include "shell/data_file.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace pomrin {

DataFile readDataFile(const std::string& assetsDir, const std::string& relative) {
  DataFile f{(std::filesystem::path(assetsDir) / relative).string(), {}};
  std::ifstream in(f.path);
  if (!in) throw std::runtime_error(f.path + ": cannot be read");
  try {
    f.json = nlohmann::json::parse(in);
  } catch (const nlohmann::json::exception& e) {
    throw std::runtime_error(f.path + ": not valid JSON: " + e.what());
  }
  return f;
}

}  // namespace pomrin
