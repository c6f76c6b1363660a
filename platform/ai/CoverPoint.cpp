/*
 * Lets one soldier at a time hold a place by keeping a reference to its holder.
 */
#include "platform/ai/CoverPoint.h"

#include "platform/core/Entity.h"

namespace outpost {

bool CoverPoint::IsFree() const { return !holder_; }
Entity* CoverPoint::Holder() const { return holder_.get(); }

bool CoverPoint::Claim(Entity* soldier) {
  Entity* holder = holder_.get();
  // The present holder may claim again.
  if (holder && holder != soldier) return false;
  holder_.Reset(soldier);
  return true;
}

void CoverPoint::Release(Entity* soldier) {
  // A soldier cannot give up another's claim.
  if (holder_.get() == soldier) holder_.Reset();
}

void CoverPoint::Reflect(ClassBuilder<CoverPoint>& c) { c.Field("radius", &CoverPoint::radius); }

}  // namespace outpost
