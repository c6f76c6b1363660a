#pragma once
// The device's local date and time. In the window build it is the system clock; in headless
// runs it starts at a set moment (`--clock`) and moves with the simulated real time, and the
// console can move it on (`clock advance HOURS`).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace outpost {

// Seconds since 1970-01-01 00:00:00 of local civil time (no time zone arithmetic).
using LocalSeconds = int64_t;

class DeviceClock {
 public:
  // Real clock: the system's local time.
  DeviceClock();
  // Simulated clock starting at `start`.
  explicit DeviceClock(LocalSeconds start);

  LocalSeconds Now() const;
  bool IsSimulated() const { return simulated_; }
  // Moves a simulated clock by the simulation's real time; the system clock ignores this.
  void AdvanceSimulated(double seconds);
  // Moves the clock on (or back) by a fixed amount; works on both kinds.
  void Shift(double seconds) { shift_ += seconds; }

  // "YYYY-MM-DD HH:MM:SS", the text form saved for dates; Parse reads it back exactly and also
  // accepts ISO 8601 "YYYY-MM-DDTHH:MM:SS" with an optional "Z" or fraction.
  static std::string Format(LocalSeconds t);
  static std::optional<LocalSeconds> Parse(std::string_view text);
  static LocalSeconds FromCivil(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
  struct Civil {
    int year, month, day, hour, minute, second, weekday;  // weekday 0 = Sunday
  };
  static Civil ToCivil(LocalSeconds t);

 private:
  bool simulated_ = false;
  LocalSeconds start_ = 0;
  double elapsed_ = 0;
  double shift_ = 0;
};

}  // namespace outpost
