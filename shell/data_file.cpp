/*
 * Reads a file's text and then parses it as JSON, turning a failure of either into a
 * std::runtime_error that begins with the path joined from the two arguments.
 */
#include "shell/data_file.h"

#include <filesystem>
#include <stdexcept>

#include "engine/file_text.h"

namespace pomrin {

DataFile readDataFile(const std::string& assetsDir, const std::string& relative) {
  DataFile f{(std::filesystem::path(assetsDir) / relative).string(), {}};
  const std::optional<std::string> text = readFileText(f.path);
  if (!text) throw std::runtime_error(f.path + ": cannot be read");
  try {
    f.json = nlohmann::json::parse(*text);
  } catch (const nlohmann::json::exception& e) {
    throw std::runtime_error(f.path + ": not valid JSON: " + e.what());
  }
  return f;
}

}  // namespace pomrin
