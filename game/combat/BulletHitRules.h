#pragma once
// What a player bullet does to what it hits, by the hit object's tag: a headshot ("Head"), a
// body hit with blood ("HitBox"), an explosive barrel hit ("Barrel"), an animal hit ("Hen").
// Runs as the framework bullet's per-hit step (Bullet::onHit), before the bullet sends its
// damage message with `Damage`: a counted head hit sends 100, a head hit in a melee level
// sends nothing that hurts (0), every other hit the bullet's own damage.
namespace outpost {

struct BulletHit;

void ApplyBulletHitRules(BulletHit& hit);

}  // namespace outpost
