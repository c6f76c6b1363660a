// The kept notifications file as the notification service reads it at start: parsed, and
// each notification's next fire time and its date worked out at the ends of the clock's
// range and around its own time.
#include <string>

#include "platform/core/DeviceClock.h"
#include "platform/core/Log.h"
#include "platform/services/LocalNotifications.h"
#include "tests/fuzz/FuzzTargets.h"

namespace outpost::fuzz {

void NotificationsInput(const uint8_t* data, size_t size) {
  LocalNotifications::Kept kept;
  std::string error;
  if (LocalNotifications::ReadKept(std::string(reinterpret_cast<const char*>(data), size), kept, error)) {
    for (const LocalNotification& n : kept.scheduled) {
      for (LocalSeconds now : {LocalNotifications::kEarliestFireTime, n.fireTime - 1, n.fireTime, n.fireTime + 1,
                               LocalNotifications::kLatestFireTime}) {
        const LocalSeconds next = LocalNotifications::NextFireTime(n, now);
        DeviceClock::Format(next);
      }
      DeviceClock::Format(n.fireTime);
    }
  }
  DebugLog().Forget();
}

}  // namespace outpost::fuzz
