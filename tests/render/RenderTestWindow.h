#pragma once
// A hidden 1280×720 window with a GL context for the screenshot tests, opened once per test
// program. It prefers SDL's offscreen (EGL) driver, which needs no X server, then whatever
// display there is (Xvfb in CI). Tests skip only when no context can be made at all.
#include <memory>
#include <string>

#include "render/RenderWindow.h"

namespace outpost::render::testing {

// The shared window, or nullptr (and why in `why`) when none can be opened.
RenderWindow* SharedWindow(std::string& why);

}  // namespace outpost::render::testing
