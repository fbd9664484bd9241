#pragma once
// Draws the stage's draw list with an SDL_Renderer: pictures from the rendered art
// (each drawn from the rendering made for the size it is drawn at: the 1x, @2x or @4x
// set, the largest only for the pictures the game zooms), rectangles,
// and texts in the M+ fonts set in lines by the game's own line setter (by phrase).
// Used by the desktop window and by the headless screenshot alike.

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/draw_list.h"
#include "engine/node.h"
#include "engine/symbol.h"
#include "engine/text_layout.h"
#include "platform/sdl/picture_patches.h"
#include "platform/sdl/picture_pieces.h"
#include "platform/sdl/picture_reader.h"

namespace pomrin {

// Font files by the font names text fields use ("regular", "bold").
struct FontFiles {
  std::map<std::string, std::string> files;
  bool operator==(const FontFiles& o) const { return files == o.files; }
};
// Reads assets/config/fonts.json: each font name names a font file, looked for in the
// file's folders in order (relative ones inside the asset folder). Throws
// std::runtime_error naming the font and its file when it is in none of them.
FontFiles loadFontFiles(const std::string& assetsDir);
// Checks that every text of the layouts uses a font that `fonts` names; throws
// LayoutError naming the file, the symbol and the font.
void checkLayoutFonts(const SymbolLibrary& library, const FontFiles& fonts);

class StageRenderer {
 public:
  // Reads the art folder's tables of patched pictures and pictures in pieces itself.
  StageRenderer(SDL_Renderer* renderer, std::string artDir, FontFiles fonts);
  // With those tables read beforehand (a host that reads each in a turn of its own).
  StageRenderer(SDL_Renderer* renderer, std::string artDir, FontFiles fonts, PicturePatches patches,
                PicturePieces pieces);
  ~StageRenderer();
  StageRenderer(const StageRenderer&) = delete;
  StageRenderer& operator=(const StageRenderer&) = delete;

  // Draws the tree below root into a viewport of the output, in pixels; the 640 x 960
  // stage is scaled to the viewport's width.
  void draw(const Node& root, const SDL_Rect& viewport);
  // Takes the draw list of the tree below root and returns a digest of everything in it
  // that shows (what, where, how opaque, which text): equal digests draw equal frames.
  uint64_t collect(const Node& root);
  // Draws the list that collect took.
  void drawCollected(const SDL_Rect& viewport) { drawItems(viewport); }
  // The part of the output the screen shows around the stage's viewport: the nodes placed
  // to draw beyond the stage (backdrop margins) are cut at its edge, all others at the
  // viewport's. Until set (or when null) it is the viewport itself.
  void setVisibleOutput(const SDL_Rect* visible) {
    hasVisible_ = visible != nullptr;
    if (visible) visible_ = *visible;
  }
  // Draws a node and its subtree at its own origin and scale, leaving out its own
  // position (as a capture of the node does), into a viewport.
  void drawDetached(const Node& node, const SDL_Rect& viewport);
  // A plain panel with one centred line of text over a stage rectangle: what the
  // desktop shows where a phone would show an ad. The text's texture is made once.
  void drawNote(const std::string& text, const Rect& stageRect, SDL_Color fill,
                const SDL_Rect& viewport);
  // Opens the face the notes are drawn in at a viewport's scale, unless it is open: whether
  // it opened it now (a host with a turn to spare keeps that out of the first note's frame).
  bool openNoteFont(const SDL_Rect& viewport);
  // Draws every text from now on in these font files: the faces open so far are closed,
  // and the texts' lines and textures made with them are made again when next drawn. The
  // browser build starts with its fonts cut to the first screens' characters and moves to
  // the whole cut once it has arrived; the same font's glyphs, so nothing on the screen
  // changes look. The same files as now change nothing.
  void useFonts(FontFiles fonts);
  // Characters of the texts set in lines since the fonts were last set (a text is set
  // again whenever it changes) that their font has no glyph for: none, unless a font
  // lacks a character the game writes.
  int missingGlyphs() const { return missingGlyphs_; }
  // Pictures asked for whose file could not be read since the files last changed (none,
  // unless one is missing).
  int missingPictures() const { return missing_; }
  // New files may be there (a pack arrived): the pictures that could not be read are looked
  // for again when next drawn. Whether there were any (then the next frame must be drawn).
  bool lookAgainForMissing();
  // Reads, for about `budgetMs`, the pictures of the list that collect took that the next
  // draw into `viewport` would read, in the order it reads them: whether any is left. A
  // large picture is read a slice at a time (PictureReader) and goes on in the next call.
  // A host that must not hold its thread for long reads a screen's pictures this way, a
  // few ms per turn, before drawing.
  bool loadNextPicture(const SDL_Rect& viewport, double budgetMs);
  // The pixel size of the texture a picture was last drawn from (which set's rendering it
  // is: the stage size, or twice or four times that), or {0, 0} when it has not been.
  std::pair<int, int> drawnPixels(const std::string& picture) const;

 private:
  struct PictureTex {
    SDL_Texture* tex = nullptr;
    int w = 0, h = 0;
    bool opaque = false;  // marked in the picture manifest at build time
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    SDL_ScaleMode scale = SDL_ScaleModeLinear;
    uint64_t lastUsed = 0;
  };
  struct TextTex {
    SDL_Texture* tex;
    int w, h;
    uint64_t lastUsed;
  };
  struct TextKey {
    std::string text, font;
    int px;
    uint32_t color;
    // Written out: the browser build's standard library has no <=> for strings yet.
    bool operator<(const TextKey& o) const {
      return std::tie(text, font, px, color) < std::tie(o.text, o.font, o.px, o.color);
    }
  };
  // One drawn piece of a line: its texture (owned by texts_), where it starts from the
  // line's left edge, and how far it is raised (a run of ellipses, see splitEllipses).
  struct TextPiece {
    TextTex* tex;
    double x, raise;
  };
  struct TextLine {
    std::vector<TextPiece> pieces;  // none for an empty line
    double width = 0;
  };
  // A text field's lines, broken once per change of its text, size, font or colour.
  struct TextLayout {
    uint32_t revision = 0;
    int px = 0;
    double wrap = 0;
    std::string font;
    uint32_t color = 0;
    std::vector<TextLine> lines;
    uint64_t lastUsed = 0;
  };
  // A line cut where ellipses (…, ‥) start and stop: runs of one ellipsis alternate
  // with the rest.
  struct LineRun {
    std::u32string text;
    char32_t ellipsis;  // the run's ellipsis, 0 for other text
  };

  // The sets of rendered pictures, by how many output pixels they have to a stage unit.
  static constexpr int kSets = 3;
  static constexpr const char* kSetSuffix[kSets] = {"", "@2x", "@4x"};
  static constexpr double kSetScale[kSets] = {1, 2, 4};
  // The set made for a picture drawn at `scale` output pixels to one of its units: the
  // smallest that is drawn no more than 1.25 times its size.
  static int setFor(double scale);
  // The picture from set `wanted`, or from the next smaller set that has it (only the
  // zoomed pictures have an @4x), or else from the next larger (the browser build ships
  // some zoomed pictures at @2x alone); nullptr when no set's file can be read.
  PictureTex* picture(const Picture& pic, int wanted);
  // The same for the picture file `name` (a picture, or a piece of one); `set`, when given,
  // is told the set it came from.
  PictureTex* picture(const std::string& name, bool opaque, int wanted, int* set = nullptr);
  // The entry of set `set` for the picture `name` (tex null: the set lacks it).
  PictureTex& keepPicture(const std::string& name, int set, SDL_Texture* tex, bool opaque);
  // Whether picture would read no file for `name` at `wanted`: a set has it, or every
  // set it would try was looked at.
  bool lookedFor(const std::string& name, int wanted) const;
  bool anySetHas(const std::string& name) const;
  // A picture file the next draw would read.
  struct Unread {
    std::string name;  // the picture's, or its piece's
    bool opaque = false;
    int wanted = 0;  // the set it is drawn from
  };
  // The first picture file of the list that the next draw would read and has not: false
  // when there is none.
  bool nextUnread(const SDL_Rect& viewport, Unread* next) const;
  // Begins reading `next` a slice at a time (reading_), or reads it at once: a patch whose
  // bases are kept is small.
  void startReading(const Unread& next);
  // The rows of the picture being read that are whole now go to its texture.
  void uploadReadRows();
  void finishReading();
  // The picture name of the art folder (a patch put over its base), or nullptr.
  SDL_Texture* loadTexture(const std::string& name);
  // A picture placed beyond the stage that falls wholly outside the visible output.
  bool offScreenMargin(const DrawItem& item, const SDL_Rect& viewport) const;
  // Where a picture item's piece is drawn on the output, in pixels.
  static SDL_FRect pieceOnOutput(const DrawItem& item, const PictureInPieces& whole,
                                 const PicturePiece& piece, const SDL_Rect& viewport);
  // Whether an item's drawing is cut at the visible output (a margin) or at the viewport.
  bool cutAtVisible(const DrawItem& item) const;
  // Draws a picture's texture (or the part `src` of it) over dst on the output.
  void drawTexture(PictureTex& p, const SDL_Rect* src, const SDL_FRect& dst, const Transform& t,
                   double alpha);
  TTF_Font* font(const std::string& name, int pixelSize);
  void drawItems(const SDL_Rect& viewport);
  void drawText(const TextField& text, const Transform& t, double alpha, double k,
                const SDL_Rect& vp);
  TextLayout& layout(const TextField& text, TTF_Font* f, int px, double wrap, uint32_t rgba);
  bool hasVisible_ = false;
  SDL_Rect visible_{};
  static std::vector<std::u32string> shownLines(const TextField& text, double wrap,
                                                const MeasureFn& measure);
  // The texture of a run of text (made once, kept in texts_), or nullptr.
  TextTex* runTexture(TTF_Font* f, const std::string& text, const TextStyle& st, int px,
                      uint32_t rgba);
  static std::vector<LineRun> splitEllipses(std::u32string_view line);
  // Pixels to raise an ellipsis of the font so that its dots stand mid-line (at the
  // katakana middle dot); 0 when the font lacks either glyph or already centres it.
  double ellipsisRaise(TTF_Font* f, char32_t ellipsis);
  // Adds the characters of `text` that `f` has no glyph for to missingGlyphs_.
  void countMissingGlyphs(TTF_Font* f, std::u32string_view text);
  void dropUnused();

  SDL_Renderer* renderer_;
  std::string artDir_;
  FontFiles fonts_;
  PicturePatches patches_;  // the art folder's patches.json (the browser build's)
  PicturePieces pieces_;    // the art folder's pieces.json (the browser build's)
  DecodedBases bases_;      // of the patches read last
  // The picture (or a patch's base, for bases_) being read a slice at a time.
  struct Reading {
    std::string name;  // without the set's suffix; a base: its own name
    int set = 0;
    int wanted = 0;  // the set the picture is drawn from (picture's order of sets)
    bool base = false;
    bool opaque = false;
    std::unique_ptr<PictureReader> reader;
    SDL_Texture* tex = nullptr;  // a picture's, filled with its rows as they come
    int uploaded = 0;            // rows in tex so far
  };
  // Pixels (rows times the picture's width) the next slice asks for: halved after a slice
  // that took longer than kSliceMs, doubled after one that took less than a third of it.
  double slicePixels_ = 640 * 4;
  // What a slice of a picture being read aims to take, in ms, and the fewest rows its
  // texture takes at a time.
  static constexpr double kSliceMs = 2;
  static constexpr int kUploadRows = 96;
  std::unique_ptr<Reading> reading_;
  std::string unreadableBase_;  // a base whose file could not be read, read whole no more
  std::map<std::string, PictureTex, std::less<>> pictures_[kSets];  // 1x, @2x, @4x
  int missing_ = 0;
  int missingGlyphs_ = 0;
  std::map<std::pair<std::string, int>, TTF_Font*> fontCache_;
  std::map<TextKey, TextTex> texts_;
  std::map<std::pair<TTF_Font*, char32_t>, double> ellipsisRaise_;
  std::map<uint64_t, TextLayout> layouts_;  // by the text field's handle
  std::map<std::pair<std::string, int>, TextTex> notes_;
  uint64_t frame_ = 0;
  std::vector<DrawItem> items_;
};

}  // namespace pomrin
