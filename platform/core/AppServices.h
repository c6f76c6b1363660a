#pragma once
// Application services: quit, external links, keeping the screen awake, the product name.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace outpost {

class AppServices {
 public:
  static constexpr const char* kProductName = "Outpost Strike";
  const char* ProductName() const { return kProductName; }

  void Quit() { quitRequested_ = true; }
  bool QuitRequested() const { return quitRequested_; }

  // Opens an http(s) link in the system's browser, never through a shell. Anything else is
  // refused with a log line. Returns whether the link was accepted.
  bool OpenURL(std::string_view url);
  static bool IsWebLink(std::string_view url);
  // Links accepted so far (headless runs record instead of opening).
  const std::vector<std::string>& OpenedLinks() const { return opened_; }
  // When false (headless), links are only recorded.
  void SetLaunchBrowser(bool on) { launchBrowser_ = on; }

  void SetKeepScreenAwake(bool on) { keepAwake_ = on; }
  bool KeepScreenAwake() const { return keepAwake_; }

 private:
  bool quitRequested_ = false;
  bool launchBrowser_ = false;
  bool keepAwake_ = false;
  std::vector<std::string> opened_;
};

}  // namespace outpost
