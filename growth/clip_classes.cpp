// The clip classes of this folder, by the linkage names of their symbols.
#include "shell/clip_classes.h"

#include "growth/cardboard_box.h"
#include "growth/growth_screen.h"
#include "growth/item.h"
#include "growth/offer_window.h"
#include "growth/small_clips.h"

namespace pomrin {

void addGrowthClasses(ClipClasses& c) {
  c.add<CardboardBox>("ダンボール箱_19");
  c.add<GrowthScreen>("ゲーム画面_10");
  c.add<Item>("cosu1Mc");
  c.add<Item>("cosu2Mc");
  c.add<Item>("cosu3Mc");
  c.add<OfferWindow>("シンボル767_152");
  c.add<SystemPicture>("シンボル970_154");
  c.add<FeverIntro>("シンボル1058_159");
  c.add<AbsorbClip>("シンボル58_270");
  c.add<ReactionClip>("シンボル112_35");
  c.add<FirstRunHint>("シンボル689_151");
  c.add<LevelUpClip>("シンボル918_158");
  c.add<EntryShimmer>("シンボル316_12");
}

}  // namespace pomrin
