/*
 * Passes a component's requests on to its engine: enable changes go to the world state, sequences
 * and named calls to the scheduler. Without an engine these requests do nothing, and starting or
 * scheduling is also refused once the component is destroyed, while stopping and cancelling still
 * go through.
 */
#include "platform/core/Component.h"

#include "platform/core/Engine.h"
#include "platform/core/Entity.h"
#include "platform/core/Scheduler.h"
#include "platform/core/WorldState.h"

namespace outpost {

Component::~Component() = default;

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (engine_ && !destroyed_) engine_->Objects().State().OnEnabledChanged(this);
}

SequenceId Component::StartSequence(Sequence sequence) {
  // The object must be active in the hierarchy, but enabled_ is not checked; a refused sequence
  // yields an empty id.
  if (!engine_ || destroyed_ || !entity_ || !entity_->ActiveInHierarchy()) return {};
  return engine_->Calls().Sequences().Start(std::move(sequence), this);
}

void Component::StopSequence(SequenceId id) {
  if (!engine_) return;
  // Only ids in this component's own list are stopped, so another component's id is ignored.
  for (SequenceId own : sequences_)
    if (own == id) {
      engine_->Calls().Sequences().Stop(id);
      return;
    }
}

void Component::StopAllSequences() {
  if (!engine_) return;
  // Loops over a copy, so a Stop that edits sequences_ cannot invalidate the iteration.
  std::vector<SequenceId> ids = sequences_;
  for (SequenceId id : ids) engine_->Calls().Sequences().Stop(id);
}

void Component::Invoke(std::string_view operation, float delaySeconds) {
  if (engine_ && !destroyed_) engine_->Calls().Schedule(*this, operation, delaySeconds, -1);
}

void Component::InvokeRepeating(std::string_view operation, float delaySeconds, float intervalSeconds) {
  if (engine_ && !destroyed_) engine_->Calls().Schedule(*this, operation, delaySeconds, intervalSeconds);
}

void Component::CancelInvoke() {
  if (engine_) engine_->Calls().Cancel(*this, {}, true);
}

void Component::CancelInvoke(std::string_view operation) {
  if (engine_) engine_->Calls().Cancel(*this, operation, false);
}

bool Component::IsInvoking(std::string_view operation) const {
  return engine_ && engine_->Calls().IsScheduled(*this, operation, false);
}

bool Component::IsInvoking() const { return engine_ && engine_->Calls().IsScheduled(*this, {}, true); }

}  // namespace outpost
