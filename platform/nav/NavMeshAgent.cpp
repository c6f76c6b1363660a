/*
 * Passes a component's requests on to the engine's NavigationSystem and answers questions about
 * its path from the crowd the agent is in. Requests look the system up at each call, so without
 * one they change at most the component's own fields, and those with a result return false.
 * Queries hand id_ to the crowd found by CrowdOf; with no crowd they fall back to false, zero, an
 * empty list or the object's position.
 */
#include "platform/nav/NavMeshAgent.h"

#include "platform/core/Engine.h"
#include "platform/nav/NavigationSystem.h"

namespace outpost {

void NavMeshAgent::OnEnable() {
  if (NavigationSystem* nav = GetEngine().Find<NavigationSystem>()) nav->Register(*this);
}

void NavMeshAgent::OnDisable() {
  if (NavigationSystem* nav = GetEngine().Find<NavigationSystem>()) nav->Unregister(*this);
}

// `destination` is written before the lookup, so it holds the new target even when this returns
// false.
bool NavMeshAgent::SetDestination(Vec3 target) {
  destination = target;
  NavigationSystem* nav = GetEngine().Find<NavigationSystem>();
  return nav && nav->Plan(*this);
}

void NavMeshAgent::ResetPath() {
  hasRequest_ = false;
  requested_ = destination;  // so the next step does not plan it again
  if (NavigationSystem* nav = GetEngine().Find<NavigationSystem>()) nav->ResetPath(*this);
}

// The flag is stored first because ApplySettings is given the component, not the new value.
void NavMeshAgent::SetStopped(bool stopped) {
  isStopped = stopped;
  if (NavigationSystem* nav = GetEngine().Find<NavigationSystem>()) nav->ApplySettings(*this);
}

bool NavMeshAgent::Warp(Vec3 position) {
  NavigationSystem* nav = GetEngine().Find<NavigationSystem>();
  return nav && nav->Warp(*this, position);
}

bool NavMeshAgent::IsOnNavMesh() const {
  NavCrowd* crowd = NavigationSystem::CrowdOf(*this);
  return crowd && crowd->IsValid(id_);
}

bool NavMeshAgent::HasPath() const {
  NavCrowd* crowd = NavigationSystem::CrowdOf(*this);
  return crowd && crowd->HasPath(id_);
}

bool NavMeshAgent::HasArrived() const {
  NavCrowd* crowd = NavigationSystem::CrowdOf(*this);
  return crowd && crowd->HasArrived(id_);
}

bool NavMeshAgent::IsPathPartial() const {
  NavCrowd* crowd = NavigationSystem::CrowdOf(*this);
  return crowd && crowd->IsPathPartial(id_);
}

float NavMeshAgent::RemainingDistance() const {
  NavCrowd* crowd = NavigationSystem::CrowdOf(*this);
  return crowd ? crowd->RemainingDistance(id_) : 0.0f;
}

// A crowd may exist and yet not know id_, hence the extra validity check: the object's own
// position then stands in, or the origin when the component has no entity.
Vec3 NavMeshAgent::PathEnd() const {
  NavCrowd* crowd = NavigationSystem::CrowdOf(*this);
  return crowd && crowd->IsValid(id_) ? crowd->PathEnd(id_) : (GetEntity() ? GetEntity()->Position() : Vec3{});
}

std::vector<Vec3> NavMeshAgent::PathCorners() const {
  NavCrowd* crowd = NavigationSystem::CrowdOf(*this);
  return crowd ? crowd->PathCorners(id_) : std::vector<Vec3>{};
}

void NavMeshAgent::Reflect(ClassBuilder<NavMeshAgent>& c) {
  c.Field("speed", &NavMeshAgent::speed);
  c.Field("angularSpeed", &NavMeshAgent::angularSpeed);
  c.Field("acceleration", &NavMeshAgent::acceleration);
  c.Field("stoppingDistance", &NavMeshAgent::stoppingDistance);
  c.Field("radius", &NavMeshAgent::radius);
  c.Field("height", &NavMeshAgent::height);
  c.Field("obstacleAvoidance", &NavMeshAgent::obstacleAvoidance);
  c.Field("updatePosition", &NavMeshAgent::updatePosition);
  c.Field("updateRotation", &NavMeshAgent::updateRotation);
  c.State("destination", &NavMeshAgent::destination);
  // Bound to a method, since no field of the component holds this value.
  c.Computed("remainingDistance", &NavMeshAgent::RemainingDistance);
  c.State("isStopped", &NavMeshAgent::isStopped);
  c.State("velocity", &NavMeshAgent::velocity);
  c.Op("ResetPath", &NavMeshAgent::ResetPath);
  c.Op("SetStopped", &NavMeshAgent::SetStopped);
}

}  // namespace outpost
