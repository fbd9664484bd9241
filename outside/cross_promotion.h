#pragma once
// The cross-promotion window `cm` (class `シンボル22_160`), placed on the root clip with the
// growth screen and drawn over it. It shows the promotion page in a web view once per
// launch: on the first growth screen after start-up, never in a launch that played the
// opening (both clear the root's `opf`).
//
// Frames: 1 rest (`cmw` false; while `opf` is set it clears it and plays on), 2 only
// leads on, 3 open (`cmw` true, the growth controls hidden, the web view in the hole of
// the frame, the close button armed). Once the page has loaded, every navigation it
// starts is kept out of the view and opened with the system instead. A page that cannot
// load closes the window and gives the growth screen its controls back; the close button
// does the same; `Reset` (the level-up) closes it and leaves the controls to the caller.

#include "engine/clip.h"
#include "shell/resettable.h"

namespace pomrin {

class WebViewService;

class CrossPromotion : public Clip, public Resettable {
 public:
  explicit CrossPromotion(const ClipInit& init);
  static constexpr ChildNeed kChildren[] = {{"cmwind_btn"}};
  ~CrossPromotion() override;

  // The web view's rectangle on the stage: the hole of the window's frame.
  static constexpr double kLeft = 52, kTop = 320, kWidth = 540, kHeight = 450;

  int webView = 0;  // the open web view, or 0

  void onComplete9();
  void onError9();
  void update9(const std::string& address);
  void Click_cmw();
  void Reset() override;

 private:
  void open();
  void removeWebView();
  void disarmClose();
  void showGrowthControls(bool shown);

  WebViewService* web_ = nullptr;  // the service that made webView
};

}  // namespace pomrin
