#pragma once
// One configured reminder of MyNotificationScript, and the smileys a reminder ends with.
// Names (`Simlies`, `smily`) are kept as scene data spells them.
#include <string>

#include "platform/core/Codec.h"

namespace outpost {

enum class Simlies { smilie, WOW, ThumbsUp, Car, Robot, Medal, Snake, Bee, Bike, Gun, AirPlane, Heart, GiftBox };
inline constexpr const char* kSimliesNames[] = {"smilie", "WOW",   "ThumbsUp", "Car",      "Robot", "Medal",  "Snake",
                                                "Bee",    "Bike",  "Gun",      "AirPlane", "Heart", "GiftBox"};
template <>
struct EnumNames<Simlies> {
  static constexpr const char* const* names = kSimliesNames;
  static constexpr int count = 13;
};

struct NotifParam {
  Simlies smily = Simlies::smilie;  // emoji put after the text
  double hours = 0;                 // delay from scheduling, hours
  std::string titleTxt;             // title
  std::string notificationTxt;      // body text

  static void Reflect(RecordBuilder<NotifParam>& r) {
    r.Field("smily", &NotifParam::smily);
    r.Field("hours", &NotifParam::hours);
    r.Field("titleTxt", &NotifParam::titleTxt);
    r.Field("notificationTxt", &NotifParam::notificationTxt);
  }
};

}  // namespace outpost
