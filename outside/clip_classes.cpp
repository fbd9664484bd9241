// The clip classes of this folder, by the linkage names of their symbols.
#include "shell/clip_classes.h"

#include "outside/banner_clip.h"
#include "outside/cross_promotion.h"
#include "outside/interstitial_clip.h"
#include "outside/link_button.h"
#include "outside/reachability_probe.h"
#include "outside/share_button.h"

namespace pomrin {

void addOutsideClasses(ClipClasses& c) {
  POMRIN_ADD_CLIP_CLASS(c, BannerClip, "シンボル2195_161");
  POMRIN_ADD_CLIP_CLASS(c, CrossPromotion, "シンボル22_160");
  POMRIN_ADD_CLIP_CLASS(c, InterstitialClip, "シンボル1292_162");
  POMRIN_ADD_CLIP_CLASS(c, AccountLinkButton, "シンボル1553コピー_18");
  POMRIN_ADD_CLIP_CLASS(c, PrivacyLinkButton, "シンボル157_218");
  POMRIN_ADD_CLIP_CLASS(c, ReachabilityProbe, "シンボル191_2");
  POMRIN_ADD_CLIP_CLASS(c, ShareButton, "シンボル1276_213");
}

}  // namespace pomrin
