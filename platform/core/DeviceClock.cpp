/*
 * Keeps local time as one count of seconds and converts it to and from dates and text. Now takes
 * the simulated start plus elapsed time, or the system clock, and adds the shift. Format and Parse
 * go through ToCivil and FromCivil, which share the day arithmetic below.
 */
#include "platform/core/DeviceClock.h"

#include <cmath>
#include <cstdio>
#include <ctime>

namespace outpost {

namespace {
// Days from 1970-01-01 to a civil date (proleptic Gregorian), and back.
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  // Years are counted from March, so January and February belong to the year before and a leap day
  // falls at the year's end.
  y -= m <= 2;
  // Division truncates toward zero, so negative years are lowered first: y = -1 gives era -1 and
  // yoe 399.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  // Day of the year from 1 March = 0; 1 January gives (153 * 10 + 2) / 5 = 306.
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // An era of 400 years has 146097 days; 719468 days separate 0000-03-01 from 1970-01-01.
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}
void CivilFromDays(int64_t z, int& y, int& m, int& d) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  // Takes the leap days out before dividing by 365, so the era's last day, 146096, still gives
  // year 399 and not 400.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t yy = static_cast<int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int>(yy + (m <= 2));
}
}  // namespace

DeviceClock::DeviceClock() = default;
DeviceClock::DeviceClock(LocalSeconds start) : simulated_(true), start_(start) {}

namespace {
// Seconds of a double moved into a range whose sums with any clock reading stay within 64
// bits (a console may shift the clock by 1e300 hours); about 30 million years either way.
LocalSeconds WholeSeconds(double s) {
  constexpr double kLimit = 1e15;
  // The negated comparison also catches NaN, which becomes 0.
  if (!(s > -kLimit)) return s != s ? 0 : static_cast<LocalSeconds>(-kLimit);
  if (!(s < kLimit)) return static_cast<LocalSeconds>(kLimit);
  return static_cast<LocalSeconds>(std::floor(s));
}
}  // namespace

LocalSeconds DeviceClock::Now() const {
  // The simulated time is a sum of frame steps: ten 0.1 s frames must read as one second.
  if (simulated_) return start_ + WholeSeconds(elapsed_ + shift_ + 1e-6);
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  LocalSeconds t = FromCivil(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
  return t + WholeSeconds(shift_ + 1e-6);
}

void DeviceClock::AdvanceSimulated(double seconds) {
  if (simulated_) elapsed_ += seconds;
}

LocalSeconds DeviceClock::FromCivil(int year, int month, int day, int hour, int minute, int second) {
  return DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) * 86400 + hour * 3600 +
         minute * 60 + second;
}

DeviceClock::Civil DeviceClock::ToCivil(LocalSeconds t) {
  // Rounds down to whole days so that rest stays in 0..86399: t = -1 gives day -1 and 23:59:59.
  int64_t days = t >= 0 ? t / 86400 : -((-t + 86399) / 86400);
  int64_t rest = t - days * 86400;
  Civil c{};
  CivilFromDays(days, c.year, c.month, c.day);
  c.hour = static_cast<int>(rest / 3600);
  c.minute = static_cast<int>(rest % 3600 / 60);
  c.second = static_cast<int>(rest % 60);
  // Adding 11 keeps the sum positive for days before 1970: day 0 gives 4, day -1 gives 3.
  c.weekday = static_cast<int>((days % 7 + 11) % 7);  // 1970-01-01 was a Thursday
  return c;
}

std::string DeviceClock::Format(LocalSeconds t) {
  Civil c = ToCivil(t);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", c.year, c.month, c.day, c.hour, c.minute, c.second);
  return buf;
}

std::optional<LocalSeconds> DeviceClock::Parse(std::string_view text) {
  int y, mo, d, h = 0, mi = 0, s = 0;
  char sep = 0;
  std::string str(text);
  int n = std::sscanf(str.c_str(), "%4d-%2d-%2d%c%2d:%2d:%2d", &y, &mo, &d, &sep, &h, &mi, &s);
  // Three fields are a bare date, read as midnight; seven are date and time. A time without
  // seconds gives six and is refused.
  if (n != 3 && n != 7) return std::nullopt;
  if (n == 7 && sep != ' ' && sep != 'T') return std::nullopt;
  if (mo < 1 || mo > 12 || d < 1 || d > 31 || h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 || s > 60) return std::nullopt;
  return FromCivil(y, mo, d, h, mi, s);
}

}  // namespace outpost
