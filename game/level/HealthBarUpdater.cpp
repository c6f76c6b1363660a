/*
 * Drives an image's fill from a label's text: "75" gives a fill of 0.75. When the image, the label
 * or a readable number is missing, that is logged and the bar keeps its last fill.
 */
#include "game/level/HealthBarUpdater.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "platform/core/Engine.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace outpost {

bool HealthBarUpdater::ParseNumber(const std::string& text, float& out) {
  const char* begin = text.c_str();
  char* end = nullptr;
  // strtof sets errno on failure but does not clear it, so an old ERANGE would reject a good
  // number.
  errno = 0;
  float v = std::strtof(begin, &end);
  // end == begin means no number was found, as in an empty text. strtof accepts "inf" and "nan";
  // isfinite refuses them.
  if (end == begin || errno == ERANGE || !std::isfinite(v)) return false;
  while (*end == ' ') ++end;
  // Refuses "75%" or "12 / 48"; `out` is written only on success.
  if (*end != '\0') return false;
  out = v;
  return true;
}

void HealthBarUpdater::OnUpdate() {
  auto* image = GetComponent<Image>();
  if (!image || !HeathBarText) {
    GetEngine().LogOnce("HealthBarUpdater/" + GetEntity()->Path(),
                         "HealthBarUpdater on " + GetEntity()->Path() + ": " +
                             (image ? "no HeathBarText" : "no Image on its object") + "; bar not driven");
    return;
  }
  float value = 0;
  if (!ParseNumber(HeathBarText->GetText(), value)) {
    GetEngine().LogOnce("HealthBarUpdater.HeathBarText/" + GetEntity()->Path(),
                         "HealthBarUpdater.HeathBarText on " + GetEntity()->Path() + ": \"" + HeathBarText->GetText() +
                             "\" is not a number; bar left as it is");
    return;
  }
  image->SetFillAmount(value / 100);
}

void HealthBarUpdater::Reflect(ClassBuilder<HealthBarUpdater>& c) {
  c.Field("HeathBarText", &HealthBarUpdater::HeathBarText);
}

}  // namespace outpost
