#include "collection/picture_viewer.h"

#include <string>

#include "collection/album_screen.h"
#include "collection/future_notes.h"
#include "engine/stage.h"
#include "settings/press_feedback_button.h"
#include "shell/game.h"
#include "shell/save_record.h"

namespace pomrin {

namespace {
// The picture of ending K is on frame 17 + K.
constexpr int kFirstEndingFrame = 18;
constexpr int kEndings = 9;
constexpr int kBonusPage = 11;
std::string detailButton(int k) { return "stl" + std::to_string(k) + "Btn"; }
}  // namespace

PictureViewer::PictureViewer(const ClipInit& init) : Clip(init) {
  script(1, [this] {
    stop();
    parentObject = dynamic_cast<AlbumScreen*>(parentClip());
    if (notes_[0].empty()) notes_ = loadFutureNotes(gameOf(*this).config().assetsDir);
  });
  for (int k = 1; k <= kEndings; ++k) {
    script(kFirstEndingFrame + k - 1, [this, k] {
      stop();
      armDetail(k);
    });
  }
}

Clip* PictureViewer::stlmc() const { return &need<Clip>("stlmc"); }

void PictureViewer::armDetail(int k) {
  need(detailButton(k)).listen(PointerEvent::Click, *this, detailButton(k) + "Click", [this, k] {
    stlBtnClick(k);
  });
}

void PictureViewer::stlBtnClick(int k) {
  Clip* details = stlmc();
  details->gotoAndStop(k + 1);
  details->need<TextField>("about").setText(notes_.at(static_cast<size_t>(k - 1)));
}

PictureBackButton::PictureBackButton(const ClipInit& init) : Clip(init) {
  script(2, [this] {
    stop();
    parentObject = dynamic_cast<PictureViewer*>(parentClip());
    need("backBtn").listen(PointerEvent::Click, *this, "backBtnClick", [this] { backBtnClick(); });
  });
}

void PictureBackButton::backBtnClick() {
  need("backBtn").unlisten(PointerEvent::Click, *this, "backBtnClick");
  if (parentObject) parentObject->gotoAndStop(1);
}

DetailCloser::DetailCloser(const ClipInit& init) : Clip(init) {
  script(1, [this] {
    stop();
    stage().onStageRelease(*this, "MouseUp", [this] { MouseUp(); });
  });
}

void DetailCloser::MouseUp() {
  stage().offStageRelease(*this, "MouseUp");
  if (Clip* holder = parentClip()) holder->gotoAndStop(1);
}

BonusButton::BonusButton(const ClipInit& init) : Clip(init) {
  script(1, [this] {
    stop();
    Game& game = gameOf(*this);
    so = &game.openSave(game.config().appId);
    endn = so->getInt(key::endn);
    if (endn == 9) gotoAndStop(2);
  });
  script(2, [this] {
    stop();
    need("stlBtn").listen(PointerEvent::Click, *this, "stlBtnClick", [this] { stlBtnClick(); });
  });
}

void BonusButton::stlBtnClick() {
  auto* viewer = dynamic_cast<PictureViewer*>(parentClip());
  if (Clip* details = viewer ? viewer->stlmc() : nullptr) details->gotoAndStop(kBonusPage);
}

}  // namespace pomrin
