#pragma once
// The people and animals of the game, made from the unit meshes: soldiers of the other side,
// companions, the boss, civilians, hens, and the five characters of the character screen. A
// person is a look (colours, headgear, gear) hung on the skeleton's bones; the sides differ at
// a glance by uniform colour and by outline (the enemy's cap and scarf, the companion's helmet
// and pack with its aerial, the boss's size and armour).
#include <cstdint>
#include <vector>

#include "platform/core/Math.h"
#include "render/Materials.h"
#include "render/MeshLibrary.h"
#include "render/Skeleton.h"

namespace outpost::render {

enum class CharacterKind : uint8_t {
  Enemy, Companion, Boss, Civilian, Hen,
  // The character screen's five, by their number ("Equiped"): Ranger, Viper, Ghost, Titan, Nova.
  Hero0, Hero1, Hero2, Hero3, Hero4,
};
constexpr int kHeroCount = 5;
constexpr CharacterKind HeroKind(int n) { return static_cast<CharacterKind>(static_cast<int>(CharacterKind::Hero0) + n); }

// Light at the outline, so a figure stands out from the cover behind it: by side; a pickup
// glows the same way. The side colours are the player's palette (render/SidePalette.h).
enum class RimTint : uint8_t { None, Warm, Enemy, Companion, Boss, Pickup };
constexpr int kRimTints = 6;

// One piece of a drawn model, in the space of whatever holds it (figure space for a
// character: metres, y up, +z forward, origin between the feet).
struct ModelPart {
  MeshId mesh = MeshId::Cube;
  Vec3 position{};
  Quat rotation{};
  Vec3 size{1, 1, 1};
  Color color{};
  Surface surface = Surface::Plain;
};

enum class Headgear : uint8_t { Helmet, Cap, Boonie, Beanie, Hair, None };

struct PersonLook {
  Color uniform, trousers, vestColor, headgearColor, skin, gloves, boots, accent;
  Surface uniformSurface = Surface::Camouflage;
  Headgear headgear = Headgear::Helmet;
  bool vest = true, backpack = false, aerial = false, shoulderArmour = false;
  bool faceCover = false;  // a scarf or mask over mouth and nose, in `accent`
  bool goggles = false;
  bool balaclava = false;  // the head itself in the headgear colour
  float scale = 1.0f;      // height
  float bulk = 1.0f;       // width of the torso and limbs
  RimTint rim = RimTint::Warm;
};

// The look of a kind; a civilian's colours vary with `variant` (an object's id).
PersonLook LookOf(CharacterKind kind, uint64_t variant = 0);
inline bool IsPerson(CharacterKind k) { return k != CharacterKind::Hen; }

// Levels of detail, by distance: the full model up close, then fewer and plainer parts.
enum class Detail : uint8_t { Near, Middle, Far };
Detail DetailAt(float metres);

// The parts of a person posed by `bones`.
void BuildPerson(const PersonLook& look, const BoneFrame bones[kBoneCount], Detail detail, std::vector<ModelPart>& out);
// A hen, pecking at `time` (s) when standing, stepping when `walking`.
void BuildHen(float time, bool walking, float progressDead, std::vector<ModelPart>& out);

}  // namespace outpost::render
