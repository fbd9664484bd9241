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
  c.add<BannerClip>("シンボル2195_161");
  c.add<CrossPromotion>("シンボル22_160");
  c.add<InterstitialClip>("シンボル1292_162");
  c.add<AccountLinkButton>("シンボル1553コピー_18");
  c.add<PrivacyLinkButton>("シンボル157_218");
  c.add<ReachabilityProbe>("シンボル191_2");
  c.add<ShareButton>("シンボル1276_213");
}

}  // namespace pomrin
