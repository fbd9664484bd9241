#pragma once
// Pictures stored in pieces. A backdrop's top and bottom margins and the wipes around the
// stage are far wider than the stage, and a phone held upright shows only their middle:
// the browser build stores such a picture as its middle and the parts beside it, each its
// own file, so that the parts beside the stage come only with the wide screen's pack and
// are not even read where they are off the screen. The art folder's pieces.json names,
// for each such picture, its size and its pieces; the renderer draws each piece over its
// part of the picture. A folder without the file has no pieces (the desktop's).
//
// A piece's file holds its part of the picture and, beside it where another piece joins,
// one more column or row of the picture: a piece drawn scaled with linear filtering
// blends its edge with the neighbouring pixel as the whole picture would, so no seam shows.
//
// pieces.json: { "pieces": { "<name>": { "w": <px>, "h": <px>, "pieces": [
//                  { "file": "<name of the piece's file>", "at": [x, y, w, h],
//                    "from": [x, y] }, ... ] }, ... } }
// "at" is the part of the picture the piece draws, in the picture's pixels (its stage-size
// rendering); "from" is where that part starts in the piece's file.

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace pomrin {

struct PicturePiece {
  std::string file;  // a picture name of the art folder
  int x = 0, y = 0;  // the part of the whole picture it draws, pixels
  int w = 0, h = 0;
  int fromX = 0, fromY = 0;  // where that part starts in the piece's file, pixels
};

struct PictureInPieces {
  int w = 0, h = 0;  // the whole picture's size, pixels
  std::vector<PicturePiece> pieces;
};

class PicturePieces {
 public:
  // Reads artDir/pieces.json; none there, no pictures in pieces. Throws
  // std::runtime_error naming the file and the picture when an entry is not as above, or
  // a piece lies outside its picture.
  static PicturePieces load(const std::string& artDir);

  const PictureInPieces* find(std::string_view name) const;
  bool empty() const { return pictures_.empty(); }

 private:
  std::map<std::string, PictureInPieces, std::less<>> pictures_;
};

}  // namespace pomrin
