// The window build's own command-line options. Both programs read them: the headless one
// checks them as the window build would before it hands a windowed run over to it.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "app/window/WindowFrontEnd.h"
#include "platform/console/ConsoleText.h"

namespace outpost {

namespace {

// Width and height are written only once both pass, so a refused size leaves the caller's values
// as they were.
bool ParseSize(const std::string& text, int& w, int& h) {
  int a = 0, b = 0;
  char x = 0, extra = 0;
  // The fourth conversion is there to catch trailing text: "1280x720" converts three items and
  // passes, "1280x720p" converts four and "1280x" two, so both are refused.
  if (std::sscanf(text.c_str(), "%d%c%d%c", &a, &x, &b, &extra) != 3 || (x != 'x' && x != 'X')) return false;
  if (a < 160 || b < 90 || a > 16384 || b > 16384) return false;
  w = a;
  h = b;
  return true;
}

// Four numbers of window px, 0 to 4096, split by commas.
bool ParseInsets(const std::string& text, float out[4]) {
  float v[4] = {};
  size_t start = 0;
  for (int i = 0; i < 4; ++i) {
    size_t end = text.find(',', start);
    // A comma must follow each of the first three numbers and none the last: "1,2,3" fails at i =
    // 2, "1,2,3,4,5" at i = 3.
    if ((end == std::string::npos) != (i == 3)) return false;
    auto n = console::ParseNumber(std::string_view(text).substr(start, end == std::string::npos ? std::string::npos : end - start));
    // Written as a negated range so that a NaN, which fails both comparisons, is refused too.
    if (!n || !(*n >= 0 && *n <= 4096)) return false;
    v[i] = static_cast<float>(*n);
    // After the last number `end` is npos and this wraps to 0, which is harmless because the loop
    // ends there.
    start = end + 1;
  }
  for (int i = 0; i < 4; ++i) out[i] = v[i];
  return true;
}

}  // namespace

// `args` is replaced only on success, but `out` keeps whatever options were read before a bad one.
// When an option is repeated, the later one wins.
bool TakeWindowOptions(std::vector<std::string>& args, WindowOptions& out, std::string& error) {
  std::vector<std::string> rest;
  for (size_t i = 0; i < args.size(); ++i) {
    // "--name value" or "--name=value", as the rest of the command line takes them.
    std::string a = args[i], inlineValue;
    bool hasInline = false;
    // Splits at the first '=', so a value may hold more of them: "--screenshot=a=b.png" gives
    // "a=b.png". Arguments without the leading dashes stay whole.
    if (size_t eq = a.find('='); a.rfind("--", 0) == 0 && eq != std::string::npos) {
      inlineValue = a.substr(eq + 1);
      a = a.substr(0, eq);
      hasInline = true;
    }
    // Taking the next argument moves the loop's own `i`, so the value is not then read as an
    // option itself.
    auto value = [&](std::string& v) {
      if (hasInline) {
        v = inlineValue;
        return true;
      }
      if (i + 1 >= args.size()) {
        error = a + " needs a value";
        return false;
      }
      v = args[++i];
      return true;
    };
    auto flag = [&] {
      if (hasInline) error = a + " takes no value";
      return !hasInline;
    };
    std::string v;
    if (a == "--screenshot") {
      if (!value(out.screenshot)) return false;
      if (out.screenshot.empty()) {
        error = "--screenshot needs a file name";
        return false;
      }
    } else if (a == "--fullscreen") {
      if (!flag()) return false;
      out.fullscreen = true;
    } else if (a == "--no-vsync") {
      if (!flag()) return false;
      out.vsync = false;
    } else if (a == "--size") {
      if (!value(v)) return false;
      if (!ParseSize(v, out.width, out.height)) {
        error = "--size: expected WIDTHxHEIGHT such as 1280x720, got \"" + v + "\"";
        return false;
      }
    } else if (a == "--max-fps") {
      if (!value(v)) return false;
      auto n = console::ParseInteger(v);
      if (!n || *n < 0 || *n > 1000) {
        error = "--max-fps: expected a whole number from 0 (no cap) to 1000, got \"" + v + "\"";
        return false;
      }
      out.maxFps = static_cast<int>(*n);
    } else if (a == "--safe-area") {
      if (!value(v)) return false;
      if (!ParseInsets(v, out.safeArea)) {
        error = "--safe-area: expected four numbers of pixels LEFT,TOP,RIGHT,BOTTOM such as 90,0,90,40, got \"" + v + "\"";
        return false;
      }
    } else {
      // The argument goes on as it was given, since `a` may have lost its "=value" part.
      rest.push_back(args[i]);
    }
  }
  args = std::move(rest);
  return true;
}

// The defaults quoted here, 1280x720 and 240, repeat the initialisers in WindowOptions and must
// change with them.
std::string WindowUsage() {
  return "window options (without --headless):\n"
         "  --screenshot FILE   write a PNG of the window when the script ends, then quit\n"
         "  --fullscreen        start full screen (F11 switches)\n"
         "  --no-vsync          draw as fast as the frame cap allows\n"
         "  --size WxH          window size in pixels (1280x720)\n"
         "  --max-fps N         frame-time cap, frames a second (240; 0 = none)\n"
         "  --safe-area L,T,R,B the display's cut-outs in pixels, kept clear of the controls\n";
}

}  // namespace outpost
