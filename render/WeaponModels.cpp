/*
 * Builds the weapon models from simple meshes and picks a model for a weapon's level name. Each
 * model is laid out around the gripping hand: x right, y up, z forward, in metres. The first call
 * of WeaponModelOf runs Make over the ids, each model function fills a Builder, and the finished
 * table then serves later calls by reference. WeaponModelForName is a separate path: it turns a
 * name into an id through the rows of WeaponLevelNames, then through words, and that id indexes
 * the table. AddWeaponParts and BuildViewWeapon read the parts, their flags and the anchor points,
 * so these must agree with each other.
 */
#include "render/WeaponModels.h"

#include <array>
#include <cmath>
#include <cctype>

namespace outpost::render {

namespace {

// Shared by the models below, so changing one value recolours the parts of several weapons. How a
// part takes the light is chosen apart from this, by the Surface given to Builder.
const Color kSteel{0.20f, 0.21f, 0.23f, 1}, kBlack{0.09f, 0.09f, 0.10f, 1}, kWood{0.50f, 0.29f, 0.13f, 1};
const Color kOlive{0.33f, 0.36f, 0.24f, 1}, kBlade{0.78f, 0.80f, 0.84f, 1};
const Color kBrass{0.78f, 0.60f, 0.24f, 1}, kGrey{0.34f, 0.35f, 0.37f, 1}, kRed{0.70f, 0.12f, 0.10f, 1};

// Collects one model's parts. The anchors (muzzle, support, magazineWell, stock) and length are
// typed in by hand beside the parts; nothing derives them, so moving a barrel or magazine means
// moving its anchor too.
struct Builder {
  WeaponModel m;
  // Size is measured along the mesh's own axes, before the turn, and euler is in degrees. A part
  // turned 90 about z therefore shows its x size upwards.
  void Add(MeshId mesh, Vec3 centre, Vec3 size, Color c, Surface s = Surface::Plain, Vec3 euler = {}) {
    WeaponPart p;
    p.mesh = mesh;
    p.centre = centre;
    p.size = size;
    p.rotation = Quat::Euler(euler);
    p.color = c;
    p.surface = s;
    m.parts.push_back(p);
  }
  // A part added here is shifted by the magazine offset during a reload, while the rest of the
  // weapon only tips. The surface is fixed to Metal.
  void Mag(MeshId mesh, Vec3 centre, Vec3 size, Color c, Vec3 euler = {}) {
    Add(mesh, centre, size, c, Surface::Metal, euler);
    // Add has just appended the part, so back() is that part; the flag has to be set before
    // anything else is added.
    m.parts.back().magazine = true;
  }
  void Metal(MeshId mesh, Vec3 centre, Vec3 size, Color c = kSteel, Vec3 euler = {}) {
    Add(mesh, centre, size, c, Surface::Metal, euler);
  }
};

// The origin lies in the grip, since BuildViewWeapon puts the model's origin at the grip point and
// turns it there.
WeaponModel Pistol() {
  Builder b;
  b.m.name = "pistol";
  b.m.hold = HoldStyle::Pistol;
  b.Add(MeshId::Bevel, {0, -0.04f, -0.005f}, {0.032f, 0.11f, 0.048f}, kBlack, Surface::Plain, {-14, 0, 0});  // grip
  b.Metal(MeshId::Bevel, {0, 0.035f, 0.055f}, {0.034f, 0.036f, 0.19f});                                   // slide
  b.Add(MeshId::Cube, {0, 0.012f, 0.05f}, {0.028f, 0.018f, 0.14f}, kBlack);                              // frame
  b.Add(MeshId::Cube, {0, -0.005f, 0.045f}, {0.012f, 0.028f, 0.05f}, kBlack);                            // trigger guard
  b.Metal(MeshId::Tube, {0, 0.038f, 0.152f}, {0.014f, 0.014f, 0.012f}, kBlack);                          // muzzle
  // This is only the bottom of the magazine, tilted by the same -14 degrees as the grip so that
  // both stay in line.
  b.Mag(MeshId::Cube, {0, -0.10f, -0.02f}, {0.026f, 0.02f, 0.04f}, kSteel, {-14, 0, 0});
  // Just ahead of the muzzle part, which ends at 0.152 + 0.006 = 0.158. BuildViewWeapon returns
  // this point, turned and placed, as the start of flashes and tracers.
  b.m.muzzle = {0, 0.038f, 0.16f};
  // In the first-person view a pistol's left hand uses an offset of its own in BuildViewWeapon, so
  // changing this value doesn't move that hand.
  b.m.support = {0, -0.04f, -0.01f};
  b.m.magazineWell = {0, -0.09f, -0.02f};
  b.m.stock = {0, 0.02f, -0.05f};
  b.m.length = 0.2f;
  return b.m;
}

// No hold is set, so the model keeps WeaponModel's default, as do the other models below without a
// hold line. The hold selects the resting pose, the recoil and whether a left hand is drawn.
WeaponModel Kriss() {
  Builder b;
  b.m.name = "Kriss Vector";
  b.Add(MeshId::Bevel, {0, -0.045f, 0}, {0.034f, 0.1f, 0.05f}, kBlack, Surface::Plain, {-10, 0, 0});
  b.Add(MeshId::Bevel, {0, 0.03f, 0.08f}, {0.06f, 0.075f, 0.3f}, kBlack);        // upper receiver
  b.Add(MeshId::Bevel, {0, -0.03f, 0.17f}, {0.055f, 0.09f, 0.12f}, kBlack, Surface::Plain, {24, 0, 0});  // the slanted lower
  b.Metal(MeshId::Tube, {0, 0.035f, 0.29f}, {0.03f, 0.03f, 0.1f});                // barrel shroud
  b.Mag(MeshId::Cube, {0, -0.1f, 0.09f}, {0.03f, 0.16f, 0.045f}, kBlack);        // magazine
  b.Add(MeshId::Cube, {0, 0.02f, -0.14f}, {0.035f, 0.05f, 0.2f}, kGrey);         // folding stock
  b.Add(MeshId::Cube, {0, 0.08f, 0.1f}, {0.02f, 0.02f, 0.18f}, kBlack);          // rail
  b.Metal(MeshId::Cube, {0, 0.1f, 0.06f}, {0.022f, 0.03f, 0.05f}, kSteel);       // sight
  b.m.muzzle = {0, 0.035f, 0.35f};
  b.m.support = {0, -0.02f, 0.2f};
  // During a reload the left hand slides from support to this point plus the magazine's offset, so
  // it should lie on the magazine, here at the same z of 0.09.
  b.m.magazineWell = {0, -0.04f, 0.09f};
  b.m.stock = {0, 0.02f, -0.24f};
  b.m.length = 0.6f;
  return b.m;
}

WeaponModel Shotgun() {
  Builder b;
  b.m.name = "shotgun";
  b.Add(MeshId::Bevel, {0, -0.04f, 0}, {0.034f, 0.1f, 0.05f}, kWood, Surface::Wood, {-18, 0, 0});
  b.Add(MeshId::Bevel, {0, 0.0f, -0.2f}, {0.045f, 0.09f, 0.3f}, kWood, Surface::Wood, {6, 0, 0});  // stock
  b.Metal(MeshId::Bevel, {0, 0.03f, 0.08f}, {0.05f, 0.07f, 0.2f});                                 // receiver
  b.Metal(MeshId::Tube, {0, 0.045f, 0.42f}, {0.026f, 0.026f, 0.5f}, kBlack);                       // barrel
  // Added as plain metal, not through Mag, because this tube stays on the gun in a reload; only
  // the red shell below moves.
  b.Metal(MeshId::Tube, {0, 0.012f, 0.36f}, {0.024f, 0.024f, 0.4f}, kSteel);                       // tube magazine
  b.Add(MeshId::Bevel, {0, 0.012f, 0.34f}, {0.05f, 0.05f, 0.16f}, kWood, Surface::Wood);           // pump
  b.Metal(MeshId::Cube, {0, 0.064f, 0.66f}, {0.008f, 0.012f, 0.01f}, kBrass);                      // bead sight
  b.Mag(MeshId::Cube, {0, -0.01f, 0.1f}, {0.03f, 0.03f, 0.05f}, kRed);                            // the shell going in
  b.m.muzzle = {0, 0.045f, 0.68f};
  b.m.support = {0, 0.0f, 0.34f};
  b.m.magazineWell = {0, -0.02f, 0.1f};
  // The rear end of the stock: its centre at -0.2 less half of its 0.3 length gives -0.35.
  b.m.stock = {0, -0.02f, -0.35f};
  b.m.length = 1.05f;
  return b.m;
}

WeaponModel Famas() {
  Builder b;
  b.m.name = "FAMAS F1";
  b.Add(MeshId::Bevel, {0, -0.045f, 0}, {0.034f, 0.1f, 0.05f}, kBlack, Surface::Plain, {-12, 0, 0});
  b.Add(MeshId::Bevel, {0, 0.03f, -0.05f}, {0.06f, 0.09f, 0.5f}, kOlive);          // bullpup body
  b.Metal(MeshId::Tube, {0, 0.035f, 0.32f}, {0.022f, 0.022f, 0.26f}, kBlack);
  b.Add(MeshId::Cube, {0, 0.115f, 0.02f}, {0.03f, 0.02f, 0.34f}, kBlack);          // carrying handle
  // This post and the next carry the handle. Each spans y 0.0675 to 0.1125, so it sinks into the
  // body, whose top is at 0.075, and into the handle, whose underside is at 0.105. Moving the
  // handle up by more than 0.0075 opens a gap.
  b.Add(MeshId::Cube, {0, 0.09f, -0.13f}, {0.025f, 0.045f, 0.03f}, kBlack);
  b.Add(MeshId::Cube, {0, 0.09f, 0.16f}, {0.025f, 0.045f, 0.03f}, kBlack);
  b.Mag(MeshId::Cube, {0, -0.06f, -0.12f}, {0.028f, 0.13f, 0.06f}, kSteel, {8, 0, 0});  // magazine behind the grip
  b.Add(MeshId::Bevel, {0, -0.01f, 0.16f}, {0.05f, 0.05f, 0.16f}, kOlive);         // handguard
  b.m.muzzle = {0, 0.035f, 0.45f};
  b.m.support = {0, -0.03f, 0.17f};
  // Negative z, behind the grip like the magazine itself, so the left hand travels back past the
  // right one in a reload.
  b.m.magazineWell = {0, -0.01f, -0.12f};
  b.m.stock = {0, 0.02f, -0.3f};
  b.m.length = 0.76f;
  return b.m;
}

WeaponModel Mp5() {
  Builder b;
  b.m.name = "MP5";
  b.Add(MeshId::Bevel, {0, -0.045f, 0}, {0.034f, 0.1f, 0.05f}, kBlack, Surface::Plain, {-12, 0, 0});
  b.Metal(MeshId::Tube, {0, 0.035f, 0.08f}, {0.05f, 0.055f, 0.34f}, kBlack);       // round receiver
  b.Add(MeshId::Bevel, {0, 0.015f, 0.24f}, {0.05f, 0.055f, 0.12f}, kBlack);        // fat handguard
  b.Metal(MeshId::Tube, {0, 0.035f, 0.33f}, {0.02f, 0.02f, 0.08f}, kSteel);
  b.Mag(MeshId::Cube, {0, -0.07f, 0.13f}, {0.025f, 0.15f, 0.035f}, kSteel, {-18, 0, 0});  // curved magazine
  b.Metal(MeshId::Cube, {0, 0.03f, -0.17f}, {0.04f, 0.02f, 0.22f}, kSteel);        // retractable stock struts
  b.Add(MeshId::Cube, {0, 0.0f, -0.28f}, {0.04f, 0.08f, 0.02f}, kBlack);            // butt plate
  b.Metal(MeshId::Cube, {0, 0.085f, 0.0f}, {0.025f, 0.03f, 0.04f}, kBlack);        // drum sight
  // Exactly the barrel's front end: 0.33 + 0.08 / 2 = 0.37.
  b.m.muzzle = {0, 0.035f, 0.37f};
  b.m.support = {0, 0.0f, 0.24f};
  b.m.magazineWell = {0, -0.02f, 0.13f};
  b.m.stock = {0, 0.0f, -0.28f};
  b.m.length = 0.66f;
  return b.m;
}

WeaponModel Ak47() {
  Builder b;
  b.m.name = "AK-47";
  b.Add(MeshId::Bevel, {0, -0.045f, 0}, {0.034f, 0.1f, 0.05f}, kWood, Surface::Wood, {-14, 0, 0});
  b.Add(MeshId::Bevel, {0, -0.005f, -0.2f}, {0.045f, 0.085f, 0.26f}, kWood, Surface::Wood, {8, 0, 0});  // stock
  b.Metal(MeshId::Bevel, {0, 0.03f, 0.06f}, {0.05f, 0.065f, 0.26f});                                    // receiver
  b.Add(MeshId::Bevel, {0, 0.02f, 0.3f}, {0.048f, 0.05f, 0.2f}, kWood, Surface::Wood);                  // handguard
  b.Metal(MeshId::Tube, {0, 0.03f, 0.5f}, {0.02f, 0.02f, 0.26f}, kBlack);                               // barrel
  b.Metal(MeshId::Tube, {0, 0.058f, 0.38f}, {0.016f, 0.016f, 0.24f}, kSteel);                            // gas tube
  b.Metal(MeshId::Cube, {0, 0.07f, 0.58f}, {0.01f, 0.03f, 0.02f}, kBlack);                              // front sight
  b.Mag(MeshId::Cube, {0, -0.08f, 0.14f}, {0.03f, 0.16f, 0.05f}, kSteel, {-22, 0, 0});                   // curved magazine
  // The curve is made of two boxes, this one lower, further forward and tilted more (-40 against
  // -22). Both go through Mag so that they leave the gun together.
  b.Mag(MeshId::Cube, {0, -0.155f, 0.18f}, {0.03f, 0.06f, 0.05f}, kSteel, {-40, 0, 0});
  b.m.muzzle = {0, 0.03f, 0.64f};
  b.m.support = {0, 0.0f, 0.3f};
  b.m.magazineWell = {0, -0.01f, 0.13f};
  b.m.stock = {0, -0.02f, -0.33f};
  b.m.length = 0.98f;
  return b.m;
}

WeaponModel Hmg() {
  Builder b;
  b.m.name = "heavy machine gun";
  b.m.hold = HoldStyle::Heavy;
  b.Add(MeshId::Bevel, {0, -0.045f, 0}, {0.036f, 0.1f, 0.05f}, kBlack, Surface::Plain, {-10, 0, 0});
  b.Metal(MeshId::Bevel, {0, 0.04f, 0.08f}, {0.09f, 0.1f, 0.34f}, kOlive);          // receiver
  b.Metal(MeshId::Tube, {0, 0.05f, 0.45f}, {0.06f, 0.06f, 0.42f}, kSteel);          // cooling jacket
  // Starts at 0.74 - 0.09 = 0.65, just inside the jacket's front end at 0.66, so no gap shows
  // between the two.
  b.Metal(MeshId::Tube, {0, 0.05f, 0.74f}, {0.026f, 0.026f, 0.18f}, kBlack);
  b.Mag(MeshId::Bevel, {-0.08f, 0.0f, 0.1f}, {0.08f, 0.1f, 0.12f}, kOlive);         // ammunition box
  b.Metal(MeshId::Cube, {0, 0.11f, 0.1f}, {0.02f, 0.03f, 0.12f}, kBlack);           // carry handle
  // The legs mirror each other in both x and roll, so a change to one needs the opposite sign on
  // the other.
  b.Metal(MeshId::Cube, {0.04f, -0.04f, 0.6f}, {0.012f, 0.14f, 0.012f}, kBlack, {0, 0, -20});  // bipod legs
  b.Metal(MeshId::Cube, {-0.04f, -0.04f, 0.6f}, {0.012f, 0.14f, 0.012f}, kBlack, {0, 0, 20});
  b.Add(MeshId::Bevel, {0, 0.02f, -0.16f}, {0.05f, 0.08f, 0.16f}, kBlack);
  b.m.muzzle = {0, 0.05f, 0.84f};
  // The left hand holds the carry handle on top, not the underside of the barrel, hence the high
  // y.
  b.m.support = {0, 0.1f, 0.12f};
  b.m.magazineWell = {-0.06f, 0.02f, 0.1f};
  b.m.stock = {0, 0.02f, -0.24f};
  b.m.length = 1.1f;
  return b.m;
}

// The barrels turn by ViewWeaponState's spin. AddWeaponParts takes the mean centre of the spinning
// parts as their axis, so these parts have to stay balanced around it.
WeaponModel Gatling() {
  Builder b;
  b.m.name = "Gatling gun";
  b.m.hold = HoldStyle::Heavy;
  b.Add(MeshId::Bevel, {0, -0.045f, 0}, {0.036f, 0.1f, 0.05f}, kBlack, Surface::Plain, {-10, 0, 0});
  b.Metal(MeshId::Bevel, {0, 0.04f, 0.06f}, {0.11f, 0.12f, 0.22f}, kGrey);          // motor housing
  for (int i = 0; i < 6; ++i) {
    // Steps of 60 degrees on a circle of radius 0.035 around (0, 0.04). For i = 0 the barrel is at
    // (0.035, 0.04), for i = 1 at about (0.0175, 0.070). Neighbours are 0.035 apart and 0.02
    // thick, which leaves 0.015 between them.
    float a = 6.2831853f * static_cast<float>(i) / 6;
    b.Metal(MeshId::Tube, {0.035f * std::cos(a), 0.04f + 0.035f * std::sin(a), 0.42f}, {0.02f, 0.02f, 0.52f}, kBlack);
    // Being evenly spaced, the six centres average to (0, 0.04). Leaving one unmarked would pull
    // the axis off centre and make the others wobble.
    b.m.parts.back().spins = true;
  }
  b.Metal(MeshId::Tube, {0, 0.04f, 0.3f}, {0.1f, 0.1f, 0.03f}, kSteel);             // barrel clamps
  b.Metal(MeshId::Tube, {0, 0.04f, 0.62f}, {0.1f, 0.1f, 0.03f}, kSteel);
  // Marks the part added last, the front clamp. Its centre lies on the barrels' axis, so counting
  // it in the mean doesn't shift that axis.
  b.m.parts.back().spins = true;
  b.Metal(MeshId::Cube, {0, 0.14f, 0.04f}, {0.025f, 0.05f, 0.14f}, kBlack);         // top handle
  b.Mag(MeshId::Bevel, {-0.1f, -0.01f, 0.02f}, {0.08f, 0.1f, 0.14f}, kOlive);       // ammunition pack
  b.m.muzzle = {0, 0.04f, 0.7f};
  b.m.support = {0, 0.15f, 0.06f};
  b.m.magazineWell = {-0.07f, 0.0f, 0.02f};
  b.m.stock = {0, 0.03f, -0.1f};
  b.m.length = 0.85f;
  return b.m;
}

// Keeps the default hold, unlike the two heavy guns above, so it doesn't get their lower resting
// pose or their reduced recoil.
WeaponModel M249() {
  Builder b;
  b.m.name = "M249";
  b.Add(MeshId::Bevel, {0, -0.045f, 0}, {0.034f, 0.1f, 0.05f}, kBlack, Surface::Plain, {-10, 0, 0});
  b.Metal(MeshId::Bevel, {0, 0.035f, 0.08f}, {0.07f, 0.08f, 0.3f}, kBlack);          // receiver
  b.Add(MeshId::Bevel, {0, 0.02f, 0.32f}, {0.06f, 0.06f, 0.18f}, kBlack);             // handguard
  b.Metal(MeshId::Tube, {0, 0.035f, 0.55f}, {0.024f, 0.024f, 0.34f}, kSteel);
  b.Mag(MeshId::Bevel, {-0.02f, -0.08f, 0.1f}, {0.08f, 0.1f, 0.12f}, kOlive);        // ammunition box
  b.Metal(MeshId::Cube, {0, 0.09f, 0.2f}, {0.02f, 0.03f, 0.12f}, kBlack);            // carry handle
  b.Metal(MeshId::Cube, {0, 0.02f, -0.2f}, {0.03f, 0.03f, 0.24f}, kSteel);           // skeleton stock
  b.Add(MeshId::Bevel, {0, -0.01f, -0.31f}, {0.04f, 0.1f, 0.04f}, kBlack);
  b.Metal(MeshId::Cube, {0, -0.02f, 0.6f}, {0.02f, 0.02f, 0.18f}, kBlack, {-20, 0, 0});  // folded bipod
  b.m.muzzle = {0, 0.035f, 0.73f};
  b.m.support = {0, 0.0f, 0.32f};
  b.m.magazineWell = {0, -0.04f, 0.1f};
  b.m.stock = {0, -0.01f, -0.33f};
  b.m.length = 1.05f;
  return b.m;
}

// Both grenades share the fuse, lever, ring and anchors; only the body and the name differ. There
// is no Mag part and no magazineWell, as a thrown weapon is drawn without a left hand.
WeaponModel Grenade(bool smoke) {
  Builder b;
  b.m.name = smoke ? "smoke grenade" : "grenade";
  b.m.hold = HoldStyle::Thrown;
  if (smoke) {
    b.Metal(MeshId::Cylinder, {0, 0.05f, 0}, {0.06f, 0.12f, 0.06f}, kGrey);
    // Slightly wider than the can (0.062 against 0.06), or the band would be buried in it. The
    // groove of the other grenade stands out in the same way, 0.072 against 0.07.
    b.Add(MeshId::Cube, {0, 0.05f, 0}, {0.062f, 0.03f, 0.062f}, {0.85f, 0.85f, 0.8f, 1});  // white band
  } else {
    b.Add(MeshId::Sphere, {0, 0.04f, 0}, {0.07f, 0.085f, 0.07f}, kOlive);
    b.Add(MeshId::Cube, {0, 0.04f, 0}, {0.072f, 0.01f, 0.072f}, {0.22f, 0.25f, 0.16f, 1});  // groove
  }
  b.Metal(MeshId::Cylinder, {0, 0.1f, 0}, {0.028f, 0.03f, 0.028f}, kSteel);               // fuse
  b.Metal(MeshId::Cube, {0.02f, 0.075f, 0}, {0.012f, 0.07f, 0.014f}, kSteel, {0, 0, -15}); // lever
  b.Metal(MeshId::Tube, {-0.02f, 0.11f, 0}, {0.022f, 0.022f, 0.004f}, kBrass, {0, 90, 0}); // ring
  b.m.muzzle = {0, 0.05f, 0.04f};
  b.m.support = {0, 0.04f, 0};
  b.m.stock = {0, 0, 0};
  b.m.length = 0.12f;
  return b.m;
}

// Support, magazineWell and stock are left unset: the first-person view draws only the right hand
// for a melee weapon.
WeaponModel Knife() {
  Builder b;
  b.m.name = "knife";
  b.m.hold = HoldStyle::Melee;
  b.Add(MeshId::Bevel, {0, 0, 0}, {0.026f, 0.03f, 0.11f}, kBlack);                     // handle
  // The quarter turn about z stands the 0.05 side upright, in the plane of the blade's 0.03
  // height.
  b.Metal(MeshId::Cube, {0, 0, 0.06f}, {0.05f, 0.014f, 0.012f}, kSteel, {0, 0, 90});   // guard
  b.Metal(MeshId::Wedge, {0, 0.004f, 0.15f}, {0.006f, 0.03f, 0.17f}, kBlade, {180, 0, 0});  // blade, point forward
  b.Metal(MeshId::Cube, {0, 0, -0.06f}, {0.03f, 0.032f, 0.012f}, kSteel);              // pommel
  b.m.muzzle = {0, 0, 0.24f};
  b.m.length = 0.3f;
  return b.m;
}

WeaponModel Mace() {
  Builder b;
  b.m.name = "mace";
  b.m.hold = HoldStyle::Melee;
  b.Add(MeshId::Tube, {0, 0, 0.12f}, {0.03f, 0.03f, 0.4f}, kWood, Surface::Wood);
  b.Add(MeshId::Bevel, {0, 0, -0.02f}, {0.036f, 0.036f, 0.12f}, kBlack);               // grip wrap
  b.Metal(MeshId::Sphere, {0, 0, 0.36f}, {0.1f, 0.1f, 0.1f}, kSteel);                  // head
  for (int i = 0; i < 6; ++i) {
    // Euler angles that turn +y to the six axis directions. The same angles give both the spike's
    // position and its rotation, so each cone points straight out of the head.
    static constexpr float kSpikes[6][3] = {{90, 0, 0}, {-90, 0, 0}, {0, 0, 90}, {0, 0, -90}, {0, 0, 0}, {180, 0, 0}};
    Vec3 dir = Quat::Euler(kSpikes[i][0], kSpikes[i][1], kSpikes[i][2]) * Vec3{0, 1, 0};
    // The cone is 0.05 long and centred 0.065 from the head's centre, so it reaches from 0.04 to
    // 0.09. The head's radius is 0.05, which leaves the base 0.01 inside the ball.
    b.Metal(MeshId::Cone, Vec3{0, 0, 0.36f} + dir * 0.065f, {0.03f, 0.05f, 0.03f}, kBlade,
            {kSpikes[i][0], kSpikes[i][1], kSpikes[i][2]});
  }
  b.m.muzzle = {0, 0, 0.42f};
  b.m.length = 0.5f;
  return b.m;
}

WeaponModel Sword() {
  Builder b;
  b.m.name = "sword";
  b.m.hold = HoldStyle::Melee;
  b.Add(MeshId::Bevel, {0, 0, 0}, {0.03f, 0.03f, 0.16f}, {0.25f, 0.14f, 0.08f, 1});   // leather grip
  b.Metal(MeshId::Bevel, {0, 0, 0.09f}, {0.16f, 0.022f, 0.024f}, kBrass);             // cross-guard
  // Runs from 0.11 to 0.73, and the tip piece starts at 0.725, so the two overlap slightly.
  b.Metal(MeshId::Bevel, {0, 0, 0.42f}, {0.045f, 0.008f, 0.62f}, kBlade);             // blade
  b.Metal(MeshId::Wedge, {0, 0, 0.76f}, {0.045f, 0.008f, 0.07f}, kBlade, {0, 0, 90});
  b.Metal(MeshId::Sphere, {0, 0, -0.095f}, {0.04f, 0.04f, 0.04f}, kBrass);            // pommel
  b.m.muzzle = {0, 0, 0.78f};
  b.m.length = 0.9f;
  return b.m;
}

// Held with the default hold, not the thrown one, so it gets recoil and a left hand like a gun.
WeaponModel Launcher() {
  Builder b;
  b.m.name = "grenade launcher";
  b.Add(MeshId::Bevel, {0, -0.045f, 0}, {0.034f, 0.1f, 0.05f}, kWood, Surface::Wood, {-16, 0, 0});
  b.Add(MeshId::Bevel, {0, 0.0f, -0.2f}, {0.05f, 0.1f, 0.28f}, kWood, Surface::Wood, {6, 0, 0});
  b.Metal(MeshId::Bevel, {0, 0.03f, 0.06f}, {0.06f, 0.07f, 0.14f}, kSteel);
  b.Metal(MeshId::Tube, {0, 0.05f, 0.3f}, {0.07f, 0.07f, 0.36f}, kOlive);       // the fat barrel
  b.Metal(MeshId::Tube, {0, 0.05f, 0.48f}, {0.078f, 0.078f, 0.02f}, kBlack);    // muzzle ring
  b.Add(MeshId::Bevel, {0, 0.0f, 0.24f}, {0.06f, 0.04f, 0.16f}, kWood, Surface::Wood);
  b.Metal(MeshId::Cube, {0, 0.1f, 0.18f}, {0.02f, 0.04f, 0.02f}, kBlack);       // leaf sight
  b.Mag(MeshId::Tube, {0, 0.05f, 0.12f}, {0.05f, 0.05f, 0.06f}, kBrass);       // the round
  b.m.muzzle = {0, 0.05f, 0.5f};
  b.m.support = {0, 0.0f, 0.24f};
  // The centre of the round itself, so in a reload the left hand follows the round out and back.
  b.m.magazineWell = {0, 0.05f, 0.12f};
  b.m.stock = {0, -0.02f, -0.33f};
  b.m.length = 0.85f;
  return b.m;
}

// The switch has no default case, which lets a compiler warn when a new id isn't handled. Count
// and values outside the enum end at the AK-47 below.
WeaponModel Make(WeaponModelId id) {
  switch (id) {
    case WeaponModelId::Pistol: return Pistol();
    case WeaponModelId::KrissVector: return Kriss();
    case WeaponModelId::Shotgun: return Shotgun();
    case WeaponModelId::Famas: return Famas();
    case WeaponModelId::Mp5: return Mp5();
    case WeaponModelId::Ak47: return Ak47();
    case WeaponModelId::HeavyMachineGun: return Hmg();
    case WeaponModelId::Gatling: return Gatling();
    case WeaponModelId::M249: return M249();
    case WeaponModelId::Grenade: return Grenade(false);
    case WeaponModelId::Knife: return Knife();
    case WeaponModelId::Mace: return Mace();
    case WeaponModelId::Sword: return Sword();
    case WeaponModelId::GrenadeLauncher: return Launcher();
    case WeaponModelId::SmokeGrenade: return Grenade(true);
    case WeaponModelId::Count: break;
  }
  return Ak47();
}

// The cast to unsigned char matters: std::tolower is undefined for negative values, which a plain
// char can hold for non-ASCII bytes.
std::string Lower(const std::string& s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

// The reference stays valid until the program's statics are destroyed, so callers can keep it
// without copying. C++ guarantees that the static is initialised once, even if several threads
// make the first call together.
const WeaponModel& WeaponModelOf(WeaponModelId id) {
  // immutable: built once on first use, read-only afterwards
  static const std::array<WeaponModel, kWeaponModelCount> kModels = [] {
    std::array<WeaponModel, kWeaponModelCount> all;
    for (int i = 0; i < kWeaponModelCount; ++i) {
      all[static_cast<size_t>(i)] = Make(static_cast<WeaponModelId>(i));
      // The model functions don't set an id, so it is stamped here from the table index, which
      // keeps index and id equal.
      all[static_cast<size_t>(i)].id = static_cast<WeaponModelId>(i);
    }
    return all;
  }();
  int i = static_cast<int>(id);
  // The range is checked as an int, before the conversion to size_t, where a negative id would
  // become a huge index. An id out of range gets the AK-47.
  return kModels[static_cast<size_t>(i >= 0 && i < kWeaponModelCount ? i : static_cast<int>(WeaponModelId::Ak47))];
}

// The numbers are cast straight to WeaponModelId, so they must equal its values; reordering that
// enum would change which model a name gives. The digit that starts a name is not this number:
// "9Kriss_Vector" has number 1. A number may repeat, as 8 does, to give one model two names.
const std::vector<WeaponNameRow>& WeaponLevelNames() {
  // immutable: the catalogue's numbers and level names (game/core/WeaponCatalogue.h; a test
  // holds the two lists together)
  // Each number's own name (every level's weapon list draws them so), and the older list's
  // name of the M249, which no other weapon took.
  static const std::vector<WeaponNameRow> kRows = {
      {0, "2Pistol"},  {1, "9Kriss_Vector"}, {2, "3Shotgun"},    {3, "4Famas_F1"}, {4, "4AssaultRifle"},
      {5, "5AK47"},    {6, "6HeavyMachineGun"}, {7, "7GatlingGun"}, {8, "8M249"},   {9, ""},
      {10, "1Knife"},  {11, "1Maze"},        {12, "1Sword"},     {8, "8AssaultSniper"},
  };
  return kRows;
}

// Goes from the strictest match to the loosest: name and number, name alone, a word within the
// name, then the AK-47. It always returns a model, also for an empty or unknown name.
WeaponModelId WeaponModelForName(const std::string& levelName, int selectedNumber) {
  if (!levelName.empty()) {
    const auto& rows = WeaponLevelNames();
    // The number only decides between rows sharing a name. If no row has both, the next loop
    // ignores the number and takes the first row with the name.
    for (const WeaponNameRow& r : rows)
      if (r.number == selectedNumber && levelName == r.levelName) return static_cast<WeaponModelId>(r.number);
    // Exact and case-sensitive: "2Pistol" matches a row here, while "2pistol" falls through to the
    // word rules and is found by "pistol".
    for (const WeaponNameRow& r : rows)
      if (levelName == r.levelName) return static_cast<WeaponModelId>(r.number);
  }
  // Words must be written in lower case, because they are searched for in the lowered name.
  struct Rule {
    const char* word;
    WeaponModelId model;
  };
  // Words of names, first match wins: a launcher before grenades, smoke before grenades.
  static constexpr Rule kRules[] = {
      {"launcher", WeaponModelId::GrenadeLauncher}, {"smoke", WeaponModelId::SmokeGrenade},
      {"grenade", WeaponModelId::Grenade},          {"knife", WeaponModelId::Knife},
      {"sword", WeaponModelId::Sword},              {"mace", WeaponModelId::Mace},
      {"maze", WeaponModelId::Mace},                {"pistol", WeaponModelId::Pistol},
      {"shotgun", WeaponModelId::Shotgun},          {"sniper", WeaponModelId::M249},
      {"gatling", WeaponModelId::Gatling},          {"minigun", WeaponModelId::Gatling},
      {"famas", WeaponModelId::Famas},              {"kriss", WeaponModelId::KrissVector},
      {"mp5", WeaponModelId::Mp5},                  {"m249", WeaponModelId::M249},
  };
  std::string n = Lower(levelName);
  // Order decides when a name holds several words: "GrenadeLauncher" contains both "launcher" and
  // "grenade", and the earlier rule gives the launcher. A new word that contains an existing one
  // has to go before it.
  for (const Rule& r : kRules)
    if (n.find(r.word) != std::string::npos) return r.model;
  // Reached by names without a known word, such as "ak47" in lower case, which has no rule of its
  // own.
  return WeaponModelId::Ak47;
}

}  // namespace outpost::render
