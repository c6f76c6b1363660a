// The ad service's console forms: `ads ready on|off` and `get ads`.
#include "platform/console/Console.h"
#include "platform/console/ConsoleText.h"
#include "platform/core/Engine.h"
#include "platform/services/AdsService.h"

namespace outpost {

void AdsService::RegisterConsoleCommands() {
  // Off: no video is ever ready (a loaded one is withdrawn); on: the network fills again.
  Console::Register("ads ready", [](Console& console, std::string_view args) {
    auto on = console::ParseBool(console::Trim(args));
    std::string word(console::Trim(args));
    if (word == "on") on = true;
    if (word == "off") on = false;
    if (!on) throw ConsoleError("usage: ads ready on|off");
    AdsService::SetFill(console.GetEngine(), *on);
    console.Out() << "ads ready " << (*on ? "on" : "off") << "\n";
  });
  Console::RegisterGet("ads", [](Console& console, std::string_view) {
    const AdsService* live = AdsService::Instance.Get(console.GetEngine());
    if (!live) return ConsoleReading::Missing("ads");
    const AdsService& s = *live;
    return ConsoleReading::Of("ads", Json{{"fill", AdsService::Fill(console.GetEngine())},
                                          {"videoReady", s.videoReady},
                                          {"showing", s.showing},
                                          {"impressions", s.impressions},
                                          {"smallBanner", s.smallBannerShown},
                                          {"bigBanner", s.bigBannerShown}});
  });
}

}  // namespace outpost
