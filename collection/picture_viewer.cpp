/*
 * Shows album pictures one at a time with a scale-in, and drives the detail pages opened over
 * them. Frame scripts lead the flow: a picture frame writes its caption, records the card's
 * placement in card_ and starts a tick step that works from that record until it is done. The
 * small button clips reach the viewer or the clip holding them through their parent and move it by
 * frame number.
 */
#include "collection/picture_viewer.h"

#include <algorithm>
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
    // A scale-in cut short by closing is finished first, so nodes that outlive the picture are
    // back at their placement and card_ is empty.
    endScaleIn();
    parentObject = dynamic_cast<AlbumScreen*>(parentClip());
    // Loaded on the first visit only: the loader refuses empty notes, so an empty first slot means
    // not loaded.
    if (notes_[0].empty()) notes_ = loadFutureNotes(gameOf(*this).config().assetsDir);
    if (captions_[0].empty()) captions_ = loadPictureCaptions(gameOf(*this).config().assetsDir);
  });
  // Pictures 1 to 16 go on frames 2 to 17.
  for (int n = 1; n < kFirstEndingFrame - 1; ++n) script(n + 1, [this, n] { showPicture(n); });
  for (int k = 1; k <= kEndings; ++k) {
    script(kFirstEndingFrame + k - 1, [this, k] {
      stop();
      armDetail(k);
      // k 1 gives picture 17 on frame 18, k 9 picture 25 on frame 26.
      showPicture(kFirstEndingFrame - 2 + k);
    });
  }
}

void PictureViewer::showPicture(int n) {
  need<TextField>("caption").setText(captions_.at(static_cast<size_t>(n - 1)));
  // The card as placed: a node kept from the last picture is still at its placement
  // when it is in card_ already (a picture shown during another's scale-in).
  std::vector<Placed> card;
  for (size_t i = 0; i < numChildren(); ++i) {
    Node* c = childAt(i);
    if (c->kind() == NodeKind::Clip || c->name() == "dim" || c->name() == "dimEdge") continue;
    auto known =
        std::find_if(card_.begin(), card_.end(), [c](const Placed& p) { return p.id == c->id(); });
    card.push_back(known != card_.end()
                       ? *known
                       : Placed{c->id(), c->x, c->y, c->scaleX, c->scaleY, c->alpha});
  }
  card_ = std::move(card);
  scaleInTick_ = 0;
  stage().onTick(*this, "scaleIn", [this] { scaleInStep(); });
  // The first step runs at once, so the card starts at 0.7 of its size and alpha 0 instead of
  // standing at full size until the next tick.
  scaleInStep();
}

void PictureViewer::scaleInStep() {
  const double u = std::min(1.0, static_cast<double>(scaleInTick_) / kScaleInTicks);
  const double eased = 1 - (1 - u) * (1 - u) * (1 - u);
  // At tick 3, u is 1/3, eased about 0.70, k about 0.91 and fade about 0.67; fade reaches 1 at
  // tick 5, before the growth ends.
  const double k = kScaleInFrom + (1 - kScaleInFrom) * eased;
  const double fade = std::min(1.0, 2 * u);
  for (const Placed& p : card_) {
    Node* n = stage().resolve(p.id);
    // The node may have gone since it was recorded.
    if (!n) continue;
    n->x = kCardCentreX + (p.x - kCardCentreX) * k;
    n->y = kCardCentreY + (p.y - kCardCentreY) * k;
    n->scaleX = p.scaleX * k;
    n->scaleY = p.scaleY * k;
    n->alpha = p.alpha * fade;
  }
  if (u >= 1) {
    stage().offTick(*this, "scaleIn");
    // Dropped so that the next picture records fresh placements.
    card_.clear();
  }
  ++scaleInTick_;
}

void PictureViewer::endScaleIn() {
  if (card_.empty()) return;
  scaleInTick_ = kScaleInTicks;
  scaleInStep();
}

Clip* PictureViewer::stlmc() const { return &need<Clip>("stlmc"); }

void PictureViewer::armDetail(int k) {
  need(detailButton(k)).listen(PointerEvent::Click, *this, detailButton(k) + "Click", [this, k] {
    stlBtnClick(k);
  });
}

void PictureViewer::stlBtnClick(int k) {
  Clip* details = stlmc();
  // The page is shown before its text field is looked up, since frame 1 of the detail clip is
  // empty.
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
    // With any other value the clip stays on frame 1 and stlBtn is not armed.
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
