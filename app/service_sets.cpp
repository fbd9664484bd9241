#include "app/service_sets.h"

#include <filesystem>
#include <stdexcept>

#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_text.h"
#if defined(__EMSCRIPTEN__)
#include "platform/web/web_services.h"
#else
#include "platform/desktop/desktop_services.h"
#endif

namespace pomrin {

namespace {

// One set's services. The game hears the reports of the set's ad SDK, web views and share
// sheet; each of them is also the source of its reports, so they are named once.
template <class Ads, class Web, class Share>
Services servicesOf(AudioService& audio, LinkOpener& links, DeviceInfo& device, Ads& ads,
                    NodeCapture& capture, Web& web, Share& share, TextService& text,
                    ContentService* content = nullptr) {
  return Services{.audio = &audio,
                  .links = &links,
                  .device = &device,
                  .ads = &ads,
                  .capture = &capture,
                  .web = &web,
                  .share = &share,
                  .eventSources = {&ads, &web, &share},
                  .text = &text,
                  .content = content};
}

// The ads of a window: full-screen ads close by themselves (a rewarded video rewards
// first), so that a person at the window is never stuck behind one.
SimulatedAds::Options windowAds(const char* implementation) {
  return SimulatedAds::Options{.supported = true,
                               .implementation = implementation,
                               .rewarded = true,
                               .autoDismissMs = 3000,
                               .autoRewardMs = 2500};
}

#if defined(__EMSCRIPTEN__)
// No ad network in the browser: the simulated layer, drawn where a phone shows ads.
class WebServiceSet : public ServiceSet {
 public:
  WebServiceSet(const GameConfig& o, const FontFiles& fonts)
      : audio_(o.soundDir, /*decodeOnThread=*/false),
        // The music pack streams in after the start; a tune asked for before then waits.
        music_(
            audio_,
            [dir = o.soundDir](const std::string& file) {
              const std::filesystem::path p = std::filesystem::path(dir) / file;
              std::error_code ec;
              return std::filesystem::exists(p, ec) ||
                     std::filesystem::exists(std::filesystem::path(p).replace_extension(".ogg"),
                                             ec);
            },
            [] { return WebContent::arrived(); }),
        capture_(o.artDir, fonts) {}
  Services services() override {
    return servicesOf(music_, opener_, device_, ads_, capture_, web_, share_, text_, &content_);
  }
  const SimulatedAds* drawnAds() const override { return &ads_; }
  void prepareAudio() override { audio_.prepare(); }
  bool startWaitingMusic() override { return music_.startWaiting(); }
  void drawWith(SDL_Renderer* renderer) override { capture_.drawWith(renderer); }
  void useFonts(const FontFiles& fonts) override { capture_.useFonts(fonts); }

 private:
  WebText text_;
  SdlAudio audio_;
  StreamedMusic music_;
  WebContent content_;
  WebOpener opener_;
  WebDevice device_;
  StageCapture capture_;
  EventLog log_;
  SimulatedAds ads_{log_, windowAds("web")};
  WebViews web_;
  WebShare share_;
};
#else
// No ad network, web view or share sheet on the desktop: the simulated layer stands in.
class DesktopServiceSet : public ServiceSet {
 public:
  DesktopServiceSet(const GameConfig& o, const FontFiles& fonts)
      : audio_(o.soundDir), capture_(o.artDir, fonts) {}
  Services services() override {
    return servicesOf(audio_, opener_, device_, ads_, capture_, web_, share_, text_);
  }
  const SimulatedAds* drawnAds() const override { return &ads_; }
  SdlText* typing() override { return &text_; }

 private:
  SdlText text_;
  SdlAudio audio_;
  DesktopOpener opener_;
  DesktopDevice device_;
  StageCapture capture_;
  EventLog log_;
  SimulatedAds ads_{log_, windowAds("desktop")};
  SimulatedWebViews web_{log_, false};
  SimulatedShare share_{log_, false};
};
#endif

template <class Set>
std::unique_ptr<ServiceSet> make(const GameConfig& o, const FontFiles& fonts) {
  return std::make_unique<Set>(o, fonts);
}

std::unique_ptr<ServiceSet> makeHeadless(const GameConfig& o, const FontFiles& fonts) {
  return std::make_unique<HeadlessServiceSet>(o, fonts, HeadlessServiceSet::Options{});
}

std::unique_ptr<ServiceSet> makeSimulated(const GameConfig& o, const FontFiles& fonts) {
  return std::make_unique<HeadlessServiceSet>(
      o, fonts, HeadlessServiceSet::Options{.ads = windowAds("simulated")});
}

constexpr ServiceSetEntry kServiceSets[] = {
#if defined(__EMSCRIPTEN__)
    {"web", make<WebServiceSet>},
#else
    {"desktop", make<DesktopServiceSet>},
#endif
    {"headless", makeHeadless},
    {"simulated", makeSimulated},
};

}  // namespace

HeadlessServiceSet::HeadlessServiceSet(const GameConfig& options, const FontFiles& fonts,
                                       Options own)
    : ads(log, std::move(own.ads)), capture(options.artDir, fonts) {}

Services HeadlessServiceSet::services() {
  return servicesOf(audio, opener, device, ads, capture, web, share, text);
}

std::span<const ServiceSetEntry> serviceSets() { return kServiceSets; }

std::unique_ptr<ServiceSet> createServiceSet(std::string_view name, const GameConfig& options,
                                             const FontFiles& fonts) {
  if (name.empty()) return kServiceSets[0].create(options, fonts);
  std::string names;
  for (const ServiceSetEntry& e : kServiceSets) {
    if (name == e.name) return e.create(options, fonts);
    names += std::string(names.empty() ? "" : ", ") + e.name;
  }
  throw std::runtime_error("no service set '" + std::string(name) + "' (there are " + names + ")");
}

}  // namespace pomrin
