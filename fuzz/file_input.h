#pragma once
// The data loaders read from an assets folder: each input is written as one file of a
// folder of the fuzzing process's own, which the loader then reads.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace pomrin::fuzz {

// The folder (made once) and the input written to `relative` inside it.
inline std::string writeInput(const std::string& relative, const uint8_t* data, size_t size) {
  static const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("pomrin-fuzz-" + std::to_string(getpid()));
  const std::filesystem::path file = dir / relative;
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  return dir.string();
}

}  // namespace pomrin::fuzz
