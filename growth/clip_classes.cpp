// The clip classes of this folder, by the linkage names of their symbols.
#include "shell/clip_classes.h"

#include "growth/cardboard_box.h"
#include "growth/growth_moments.h"
#include "growth/growth_screen.h"
#include "growth/item.h"
#include "growth/offer_window.h"
#include "growth/small_clips.h"

namespace pomrin {

// Ties each symbol name to a class. The growth screen depends on these pairs: it creates clips by
// name, then looks them up or casts them as the class.
void addGrowthClasses(ClipClasses& c) {
  POMRIN_ADD_CLIP_CLASS(c, CardboardBox, "ダンボール箱_19");
  POMRIN_ADD_CLIP_CLASS(c, GrowthScreen, "ゲーム画面_10");
  // fruitSet builds the name from a random kind 1 .. 3 and items() resolves the result as Item, so
  // all three names need this class.
  POMRIN_ADD_CLIP_CLASS(c, Item, "cosu1Mc");
  POMRIN_ADD_CLIP_CLASS(c, Item, "cosu2Mc");
  POMRIN_ADD_CLIP_CLASS(c, Item, "cosu3Mc");
  POMRIN_ADD_CLIP_CLASS(c, OfferWindow, "シンボル767_152");
  POMRIN_ADD_CLIP_CLASS(c, SystemPicture, "シンボル970_154");
  POMRIN_ADD_CLIP_CLASS(c, FeverIntro, "シンボル1058_159");
  POMRIN_ADD_CLIP_CLASS(c, AbsorbClip, "シンボル58_270");
  POMRIN_ADD_CLIP_CLASS(c, ReactionClip, "シンボル112_35");
  POMRIN_ADD_CLIP_CLASS(c, FirstRunHint, "シンボル689_151");
  POMRIN_ADD_CLIP_CLASS(c, LevelUpClip, "シンボル918_158");
  POMRIN_ADD_CLIP_CLASS(c, EntryShimmer, "シンボル316_12");
  POMRIN_ADD_CLIP_CLASS(c, AbsorbPop, "AbsorbPop");
  POMRIN_ADD_CLIP_CLASS(c, FeverState, "FeverState");
}

}  // namespace pomrin
