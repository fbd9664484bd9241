#pragma once
// The album viewer's captions: each picture's number and title, from
// assets/text/picture_titles.json ("caption" with {n} and {title}, "titles" by label m1 .. m25).

#include <array>
#include <string>

namespace pomrin {

inline constexpr size_t kAlbumPictures = 25;
using PictureCaptions = std::array<std::string, kAlbumPictures>;

std::string pictureTitlesPath(const std::string& assetsDir);
// The caption of every picture, m1 first. Throws std::runtime_error naming the file and the
// entry when the file, its caption or a title is missing.
PictureCaptions loadPictureCaptions(const std::string& assetsDir);

}  // namespace pomrin
