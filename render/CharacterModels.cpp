/*
 * Turns a posed skeleton, or just a clock for the hen, into a flat list of coloured mesh parts in
 * figure space. A person takes two steps: LookOf picks colours and gear for a kind, then
 * BuildPerson hangs parts on the bone frames according to that look and to a detail level, which
 * DetailAt derives from distance. BuildHen needs neither look nor bones and works out its own
 * motion from the time. Both builders append to the caller's vector without clearing it, and
 * nothing is remembered between calls, so equal inputs give equal parts.
 */
#include "render/CharacterModels.h"

#include <cmath>

namespace outpost::render {

namespace {

Color Rgb(float r, float g, float b) { return {r, g, b, 1}; }

// Hangs a part on a bone: `offset` in the bone's frame, turned by `turn` within it.
struct Hanger {
  // Both members only borrow from the caller, so a Hanger must not outlive the frames and the
  // vector it was made with.
  const BoneFrame* bones;
  std::vector<ModelPart>& out;
  void Put(Bone b, MeshId mesh, Vec3 offset, Vec3 size, Color c, Surface s = Surface::Plain, Quat turn = {}) {
    const BoneFrame& f = bones[BoneIndex(b)];
    // The offset turns with the bone, so a part stays attached when the joint bends. `turn`
    // applies before the bone's rotation and so is measured in the bone's axes, while `size` stays
    // along the part's own axes. Normalising removes the rounding error of the quaternion product.
    out.push_back({mesh, f.position + f.rotation * offset, Normalized(f.rotation * turn), size, c, s});
  }
};

}  // namespace

// Starts from the defaults of PersonLook and a shared skin, glove and boot colour, and each case
// overrides only what differs. A field a case leaves out therefore keeps its default: vest on,
// helmet, camouflage cloth, no pack. Only civilians read `variant`.
PersonLook LookOf(CharacterKind kind, uint64_t variant) {
  PersonLook l;
  l.skin = Rgb(0.80f, 0.60f, 0.45f);
  l.gloves = Rgb(0.13f, 0.12f, 0.11f);
  l.boots = Rgb(0.16f, 0.13f, 0.10f);
  switch (kind) {
    case CharacterKind::Enemy:
      // Rust-brown camouflage, a dark cap and a red scarf: warm against the grey town.
      l.uniform = Rgb(0.56f, 0.38f, 0.25f);
      l.trousers = Rgb(0.42f, 0.30f, 0.21f);
      l.vestColor = Rgb(0.24f, 0.22f, 0.19f);
      l.headgearColor = Rgb(0.16f, 0.15f, 0.14f);
      l.accent = Rgb(0.72f, 0.13f, 0.10f);
      l.headgear = Headgear::Cap;
      l.faceCover = true;
      l.backpack = false;
      l.rim = RimTint::Enemy;
      break;
    case CharacterKind::Companion:
      // Blue-grey urban camouflage, a tan vest, a helmet with goggles, a pack with an aerial.
      l.uniform = Rgb(0.34f, 0.42f, 0.56f);
      l.trousers = Rgb(0.28f, 0.34f, 0.46f);
      l.vestColor = Rgb(0.62f, 0.54f, 0.38f);
      l.headgearColor = Rgb(0.30f, 0.36f, 0.44f);
      l.accent = Rgb(0.20f, 0.55f, 0.85f);
      l.headgear = Headgear::Helmet;
      l.goggles = true;
      l.backpack = true;
      l.aerial = true;
      l.rim = RimTint::Companion;
      break;
    case CharacterKind::Boss:
      // Bigger, in black armour with red plates and a mask: the last man of a level.
      l.uniform = Rgb(0.20f, 0.19f, 0.20f);
      l.trousers = Rgb(0.17f, 0.16f, 0.17f);
      l.vestColor = Rgb(0.55f, 0.12f, 0.10f);
      l.headgearColor = Rgb(0.12f, 0.12f, 0.13f);
      l.accent = Rgb(0.85f, 0.66f, 0.20f);
      l.headgear = Headgear::Helmet;
      l.faceCover = true;
      l.goggles = true;
      l.shoulderArmour = true;
      l.backpack = true;
      l.scale = 1.12f;
      l.bulk = 1.3f;
      l.rim = RimTint::Boss;
      break;
    case CharacterKind::Civilian: {
      // A shirt and trousers of everyday colours, no vest, bare-headed.
      static constexpr float kShirts[6][3] = {{0.80f, 0.78f, 0.70f}, {0.25f, 0.45f, 0.70f}, {0.70f, 0.30f, 0.25f},
                                              {0.35f, 0.55f, 0.35f}, {0.85f, 0.65f, 0.25f}, {0.55f, 0.40f, 0.60f}};
      static constexpr float kLegs[3][3] = {{0.20f, 0.25f, 0.40f}, {0.30f, 0.28f, 0.25f}, {0.55f, 0.50f, 0.40f}};
      // Different divisors of one id spread the choices. Variant 7 gives shirt 7 % 6 = 1, trousers
      // (7 / 6) % 3 = 1, the first hair colour because 7 / 2 = 3 is odd, and the second skin
      // because 7 / 3 = 2 is even. The whole combination repeats after 36 ids.
      const float* s = kShirts[variant % 6];
      const float* t = kLegs[(variant / 6) % 3];
      l.uniform = Rgb(s[0], s[1], s[2]);
      l.trousers = Rgb(t[0], t[1], t[2]);
      l.uniformSurface = Surface::Fabric;
      l.headgearColor = (variant / 2) % 2 ? Rgb(0.18f, 0.12f, 0.08f) : Rgb(0.10f, 0.08f, 0.07f);
      l.skin = (variant / 3) % 2 ? Rgb(0.82f, 0.63f, 0.48f) : Rgb(0.56f, 0.38f, 0.26f);
      // Bare hands: the gloves copy the skin, so this has to follow the choice of skin above.
      l.gloves = l.skin;
      l.boots = Rgb(0.20f, 0.16f, 0.13f);
      l.headgear = Headgear::Hair;
      l.vest = false;
      l.rim = RimTint::Warm;
      break;
    }
    case CharacterKind::Hero0:  // Ranger: woodland green, a boonie hat and a scarf
      l.uniform = Rgb(0.38f, 0.46f, 0.28f);
      l.trousers = Rgb(0.33f, 0.38f, 0.25f);
      l.vestColor = Rgb(0.30f, 0.33f, 0.22f);
      l.headgearColor = Rgb(0.40f, 0.44f, 0.30f);
      l.accent = Rgb(0.55f, 0.45f, 0.30f);
      l.headgear = Headgear::Boonie;
      l.faceCover = false;
      l.backpack = true;
      break;
    case CharacterKind::Hero1:  // Viper: desert tan, a shemagh, goggles
      l.uniform = Rgb(0.74f, 0.64f, 0.46f);
      l.trousers = Rgb(0.66f, 0.56f, 0.40f);
      l.vestColor = Rgb(0.48f, 0.42f, 0.30f);
      l.headgearColor = Rgb(0.80f, 0.74f, 0.60f);
      l.accent = Rgb(0.80f, 0.74f, 0.60f);
      l.headgear = Headgear::Cap;
      l.faceCover = true;
      l.goggles = true;
      break;
    case CharacterKind::Hero2:  // Ghost: black, a balaclava and night goggles
      l.uniform = Rgb(0.16f, 0.17f, 0.19f);
      l.trousers = Rgb(0.14f, 0.15f, 0.17f);
      l.vestColor = Rgb(0.22f, 0.24f, 0.26f);
      l.headgearColor = Rgb(0.10f, 0.10f, 0.11f);
      l.accent = Rgb(0.25f, 0.70f, 0.35f);
      l.uniformSurface = Surface::Fabric;
      l.headgear = Headgear::Helmet;
      l.balaclava = true;
      l.goggles = true;
      break;
    case CharacterKind::Hero3:  // Titan: heavy grey armour
      l.uniform = Rgb(0.42f, 0.44f, 0.46f);
      l.trousers = Rgb(0.30f, 0.32f, 0.34f);
      l.vestColor = Rgb(0.24f, 0.26f, 0.28f);
      l.headgearColor = Rgb(0.36f, 0.38f, 0.40f);
      l.accent = Rgb(0.90f, 0.55f, 0.15f);
      l.headgear = Headgear::Helmet;
      l.shoulderArmour = true;
      l.faceCover = true;
      l.bulk = 1.2f;
      break;
    case CharacterKind::Hero4:  // Nova: arctic white camouflage, a beanie
      l.uniform = Rgb(0.82f, 0.84f, 0.86f);
      l.trousers = Rgb(0.70f, 0.72f, 0.76f);
      l.vestColor = Rgb(0.38f, 0.42f, 0.50f);
      l.headgearColor = Rgb(0.30f, 0.55f, 0.75f);
      l.accent = Rgb(0.30f, 0.55f, 0.75f);
      l.headgear = Headgear::Beanie;
      l.goggles = true;
      l.bulk = 0.92f;
      break;
    // A hen has no person's look, so the shared defaults go back unchanged; its parts come from
    // BuildHen.
    case CharacterKind::Hen: break;
  }
  return l;
}

// Each limit belongs to the coarser level: exactly 10 m is Middle and exactly 24 m is Far. A NaN
// distance fails both tests and also ends up as Far.
Detail DetailAt(float metres) {
  if (metres < 10) return Detail::Near;
  if (metres < 24) return Detail::Middle;
  return Detail::Far;
}

void BuildPerson(const PersonLook& l, const BoneFrame bones[kBoneCount], Detail detail, std::vector<ModelPart>& out) {
  Hanger h{bones, out};
  // `s` scales heights and lengths, `w` scales widths and already contains `s`. For the boss, w =
  // 1.3 * 1.12 = 1.456, so the 0.40 chest becomes about 0.58 wide but its height grows only by
  // 1.12. Bone positions are used as they come, so `s` does not move the joints: the frames must
  // be spaced for the same scale or the parts will not meet.
  const float s = l.scale, w = l.bulk * s;
  const bool near = detail == Detail::Near, far = detail == Detail::Far;
  // Far away a figure is a handful of boxes: the outline and the colours are what is seen.
  const MeshId box = far ? MeshId::Cube : MeshId::Bevel;
  const MeshId limb = far ? MeshId::Cube : MeshId::Limb;
  const Surface cloth = far ? Surface::Plain : l.uniformSurface;

  // Trunk.
  h.Put(Bone::Hips, box, {0, 0.02f * s, 0}, {0.34f * w, 0.2f * s, 0.22f * w}, l.trousers, cloth);
  h.Put(Bone::Spine, box, {0, 0.11f * s, 0}, {0.31f * w, 0.24f * s, 0.2f * w}, l.uniform, cloth);
  h.Put(Bone::Chest, box, {0, 0.12f * s, 0}, {0.40f * w, 0.30f * s, 0.24f * w}, l.uniform, cloth);
  if (l.vest) {
    // The vest is a slightly larger shell around the chest, pushed forward. At scale and bulk 1
    // its front lies at 0.015 + 0.135 = 0.15 against the chest's 0.12, so the uniform does not
    // show through it. The pouches, centred at 0.155 and 0.05 deep, sit partly inside it and stand
    // out by 0.03.
    h.Put(Bone::Chest, box, {0, 0.06f * s, 0.015f * s}, {0.42f * w, 0.32f * s, 0.27f * w},
          l.vestColor, far ? Surface::Plain : Surface::Fabric);
    if (near)
      for (float x : {-0.1f, 0.0f, 0.1f})  // magazine pouches
        h.Put(Bone::Chest, MeshId::Bevel, {x * w, -0.03f * s, 0.155f * w}, {0.085f * w, 0.11f * s, 0.05f * s},
              l.vestColor, Surface::Fabric);
  }
  // One centimetre wider and deeper than the hips at bulk 1, so the belt shows as a band instead
  // of vanishing inside them.
  if (!far) h.Put(Bone::Hips, MeshId::Cube, {0, 0.11f * s, 0}, {0.35f * w, 0.05f * s, 0.23f * w}, l.gloves);  // belt
  // The sign of x mirrors both the place and the tilt: the right-hand and left-hand plates turn by
  // opposite 18 degrees, so each slopes down towards its outer edge.
  if (l.shoulderArmour)
    for (float x : {-1.0f, 1.0f})
      h.Put(Bone::Chest, box, {x * 0.23f * w, 0.22f * s, 0}, {0.18f * w, 0.1f * s, 0.24f * w}, l.vestColor, Surface::Metal,
            Quat::Euler(0, 0, -x * 18));
  // The pack's front face is at -0.2w + 0.08w = -0.12w, exactly the back of the chest. Pack and
  // shoulder plates are kept at every distance because they shape the outline.
  if (l.backpack)
    h.Put(Bone::Chest, box, {0, 0.06f * s, -0.2f * w}, {0.32f * w, 0.38f * s, 0.16f * w}, l.vestColor,
          far ? Surface::Plain : Surface::Fabric);
  // Centred at 0.45 and 0.5 long, the aerial starts at 0.2, a little below the pack's top at 0.25,
  // so it seems to grow out of the pack. The test does not look at `backpack`; a look that sets
  // `aerial` alone would have a rod with nothing to carry it.
  if (l.aerial && !far)
    h.Put(Bone::Chest, MeshId::Cube, {0.1f * w, 0.45f * s, -0.22f * w}, {0.012f, 0.5f * s, 0.012f}, l.gloves);

  // Head.
  h.Put(Bone::Neck, limb, {0, 0.04f * s, 0}, {0.12f * s, 0.1f * s, 0.12f * s}, l.balaclava ? l.headgearColor : l.skin);
  const Color face = l.balaclava ? l.headgearColor : l.skin;
  // From here up sizes use `s` alone, so bulk widens the body without swelling the head or its
  // headgear.
  h.Put(Bone::Head, far ? MeshId::Cube : MeshId::Head, {0, 0.12f * s, 0.01f * s}, {0.21f * s, 0.25f * s, 0.23f * s}, face);
  if (l.faceCover && !far)
    h.Put(Bone::Head, MeshId::Bevel, {0, 0.06f * s, 0.06f * s}, {0.2f * s, 0.1f * s, 0.15f * s}, l.accent, Surface::Fabric);
  // Goggles and balaclavas rule the eye band out, so it never shows through either of them.
  if (near && !l.goggles && !l.balaclava)  // eyes: a dark band under the brow
    h.Put(Bone::Head, MeshId::Cube, {0, 0.15f * s, 0.11f * s}, {0.14f * s, 0.025f * s, 0.02f * s}, Rgb(0.12f, 0.1f, 0.09f));
  if (l.goggles && !far)
    h.Put(Bone::Head, MeshId::Bevel, {0, 0.16f * s, 0.105f * s}, {0.19f * s, 0.05f * s, 0.05f * s}, Rgb(0.1f, 0.12f, 0.14f));
  // Far away the helmet mesh gives way to a sphere of the same size, keeping the outline. Cap and
  // boonie use cylinders at every distance, and only the cap loses its peak.
  switch (l.headgear) {
    case Headgear::Helmet:
      h.Put(Bone::Head, far ? MeshId::Sphere : MeshId::Helmet, {0, 0.2f * s, -0.005f * s}, {0.29f * s, 0.2f * s, 0.31f * s},
            l.headgearColor, far ? Surface::Plain : Surface::Metal);
      break;
    case Headgear::Cap:
      h.Put(Bone::Head, MeshId::Cylinder, {0, 0.235f * s, 0}, {0.23f * s, 0.08f * s, 0.25f * s}, l.headgearColor, Surface::Fabric);
      if (!far) h.Put(Bone::Head, MeshId::Cube, {0, 0.205f * s, 0.15f * s}, {0.2f * s, 0.015f * s, 0.1f * s}, l.headgearColor);
      break;
    case Headgear::Boonie:
      h.Put(Bone::Head, MeshId::Cylinder, {0, 0.24f * s, 0}, {0.22f * s, 0.09f * s, 0.24f * s}, l.headgearColor, Surface::Fabric);
      h.Put(Bone::Head, MeshId::Cylinder, {0, 0.2f * s, 0}, {0.38f * s, 0.015f * s, 0.4f * s}, l.headgearColor, Surface::Fabric);
      break;
    case Headgear::Beanie:
      h.Put(Bone::Head, far ? MeshId::Sphere : MeshId::Helmet, {0, 0.21f * s, 0}, {0.25f * s, 0.17f * s, 0.27f * s},
            l.headgearColor, Surface::Fabric);
      break;
    case Headgear::Hair:
      h.Put(Bone::Head, far ? MeshId::Sphere : MeshId::Helmet, {0, 0.2f * s, -0.015f * s}, {0.23f * s, 0.14f * s, 0.25f * s},
            l.headgearColor);
      break;
    case Headgear::None: break;
  }

  // Arms: a sleeve, a forearm and a hand on each side.
  for (Bone upper : {Bone::UpperArmL, Bone::UpperArmR}) {
    Bone fore = upper == Bone::UpperArmL ? Bone::ForearmL : Bone::ForearmR;
    Bone hand = upper == Bone::UpperArmL ? Bone::HandL : Bone::HandR;
    h.Put(upper, limb, {0, -0.14f * s, 0}, {0.12f * w, 0.3f * s, 0.12f * w}, l.uniform, cloth);
    h.Put(fore, limb, {0, -0.12f * s, 0}, {0.1f * w, 0.27f * s, 0.1f * w}, l.uniform, cloth);
    h.Put(hand, far ? MeshId::Cube : MeshId::Bevel, {0, -0.02f * s, 0}, {0.075f * w, 0.1f * s, 0.06f * w}, l.gloves);
  }
  // Legs: a thigh, a shin and a boot on each side; knee pads up close.
  for (Bone thigh : {Bone::ThighL, Bone::ThighR}) {
    Bone shin = thigh == Bone::ThighL ? Bone::ShinL : Bone::ShinR;
    Bone foot = thigh == Bone::ThighL ? Bone::FootL : Bone::FootR;
    h.Put(thigh, limb, {0, -0.2f * s, 0}, {0.165f * w, 0.45f * s, 0.17f * w}, l.trousers, cloth);
    h.Put(shin, limb, {0, -0.2f * s, 0}, {0.13f * w, 0.43f * s, 0.13f * w}, l.trousers, cloth);
    // Knee pads go with the vest, which keeps them off civilians.
    if (near && l.vest)
      h.Put(shin, MeshId::Bevel, {0, -0.03f * s, 0.06f * s}, {0.11f * w, 0.1f * s, 0.05f * s}, l.vestColor);
    // Centred ahead of the ankle: with a length of 0.27 the boot runs from -0.085 at the heel to
    // 0.185 at the toe.
    h.Put(foot, far ? MeshId::Cube : MeshId::Boot, {0, -0.03f * s, 0.05f * s}, {0.12f * w, 0.12f * s, 0.27f * s}, l.boots);
  }
}

void BuildHen(float time, bool walking, float progressDead, std::vector<ModelPart>& out) {
  const Color feathers = Rgb(0.92f, 0.90f, 0.84f), comb = Rgb(0.86f, 0.12f, 0.10f), beak = Rgb(0.95f, 0.72f, 0.15f);
  const Color legs = Rgb(0.90f, 0.65f, 0.20f), wing = Rgb(0.80f, 0.76f, 0.68f);
  float step = walking ? std::sin(time * 14.0f) : 0.0f;
  // Standing, the head pecks at the ground about once a second.
  float peck = walking ? 0.0f : std::pow(std::fmax(0.0f, std::sin(time * 5.0f)), 6.0f);
  // The absolute value lifts the body twice per stride, once for each leg's swing.
  float bob = walking ? 0.015f * std::fabs(step) : 0.0f;
  // Death rolls the hen about the origin between its feet. At full progress the body's centre
  // falls from 0.26 to 0.26 * cos 85°, about 0.02, and the 0.08 added after the rotation in `put`
  // raises it again so that less of it sinks into the ground.
  Quat lie = Quat::Euler(0, 0, 85 * Clamp01(progressDead));
  auto put = [&](MeshId m, Vec3 p, Vec3 size, Color c, Quat turn = {}) {
    Vec3 at = lie * (p + Vec3{0, bob, 0}) + Vec3{0, 0.08f * Clamp01(progressDead), 0};
    out.push_back({m, at, Normalized(lie * turn), size, c, Surface::Plain});
  };
  put(MeshId::Sphere, {0, 0.26f, 0}, {0.26f, 0.24f, 0.34f}, feathers);                       // body
  put(MeshId::Bevel, {0, 0.33f, -0.17f}, {0.14f, 0.16f, 0.1f}, feathers, Quat::Euler(-30, 0, 0));  // tail
  for (float x : {-1.0f, 1.0f}) put(MeshId::Sphere, {x * 0.12f, 0.27f, -0.01f}, {0.05f, 0.14f, 0.22f}, wing);
  // Head, comb and beak all turn about `headBase` by this same rotation, so they dip together as
  // one piece, up to 70 degrees forward.
  Quat neck = Quat::Euler(70 * peck, 0, 0);
  Vec3 headBase{0, 0.34f, 0.12f};
  put(MeshId::Sphere, headBase + neck * Vec3{0, 0.08f, 0.04f}, {0.12f, 0.14f, 0.13f}, feathers, neck);
  put(MeshId::Cube, headBase + neck * Vec3{0, 0.16f, 0.04f}, {0.025f, 0.05f, 0.08f}, comb, neck);
  // The right-hand factor acts first: the cone is laid forward along z, then follows the neck.
  put(MeshId::Cone, headBase + neck * Vec3{0, 0.08f, 0.13f}, {0.03f, 0.06f, 0.03f}, beak, neck * Quat::Euler(90, 0, 0));
  for (float x : {-1.0f, 1.0f}) {
    // The sign of x puts the legs in opposite phase, one 30 degrees forward while the other is 30
    // back. Leg and foot both turn about the hip, so they stay joined.
    Quat swing = Quat::Euler(30 * step * x, 0, 0);
    Vec3 hip{x * 0.06f, 0.16f, 0.02f};
    put(MeshId::Cube, hip + swing * Vec3{0, -0.07f, 0}, {0.02f, 0.15f, 0.02f}, legs, swing);
    put(MeshId::Cube, hip + swing * Vec3{0, -0.15f, 0.03f}, {0.06f, 0.012f, 0.08f}, legs, swing);
  }
}

}  // namespace outpost::render
