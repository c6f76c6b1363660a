#include "platform/core/Engine.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Slider.h"
#include "tests/platform/ui/WidgetFixture.h"

namespace outpost::test {
namespace {

class PointerRoutingTest : public WidgetTest {
 protected:
  Input& In() { return engine->Get<Input>(); }
  // A button that journals its presses under `name`.
  Button* MakeButton(const std::string& name, Entity* parent, Vec2 topLeft, Vec2 size = {200, 100}) {
    auto* b = MakeWidget<Button>(name, parent, topLeft, size);
    b->AddListener([name] { Calls().push_back(name); });
    return b;
  }
  void Tap(Vec2 p) {
    In().Tap(p);
    Frame();
  }
};

TEST_F(PointerRoutingTest, PressGoesToTheTopMostWidgetUnderThePoint) {
  // Two canvases overlap at (150, 150); the one with the higher sorting order is on top even
  // though it comes first in the hierarchy. Within a canvas, the later sibling is on top.
  Entity* top = MakeCanvas("Popup", 5);
  Entity* base = MakeCanvas("Menu", 0);
  MakeButton("menu.early", base, {100, 100});
  MakeButton("menu.late", base, {100, 100});
  MakeButton("popup", top, {140, 140}, {20, 20});

  Tap({150, 150});
  Tap({110, 110});   // outside the popup: the later menu button
  Tap({1000, 600});  // nothing there
  EXPECT_EQ(Calls(), (std::vector<std::string>{"popup", "menu.late"}));
}

TEST_F(PointerRoutingTest, RaycastImagesBlockAndChildrenPassPressesToTheirButton) {
  Entity* canvas = MakeCanvas("Canvas");
  auto* play = MakeButton("play", canvas, {100, 100});
  // A label image inside the button takes the hit and hands it to the button.
  auto* icon = MakeWidget<Image>("Icon", play->GetEntity(), {10, 10}, {50, 50});
  (void)icon;
  Tap({120, 120});
  EXPECT_EQ(Calls(), (std::vector<std::string>{"play"}));

  // A full-screen shade over the menu blocks it, unless it lets presses through.
  auto* shade = MakeWidget<Image>("Shade", canvas, {0, 0}, {1280, 720});
  Tap({150, 150});
  EXPECT_EQ(Calls().size(), 1u);
  EXPECT_TRUE(In().IsPointerOverWidget(0));
  shade->raycastTarget = false;
  Tap({150, 150});
  // An inactive object takes nothing.
  shade->raycastTarget = true;
  shade->GetEntity()->SetActive(false);
  Tap({150, 150});
  EXPECT_EQ(Calls(), (std::vector<std::string>{"play", "play", "play"}));
}

TEST_F(PointerRoutingTest, ButtonIsPressedOnReleaseOverItOnly) {
  Entity* canvas = MakeCanvas("Canvas");
  auto* b = MakeButton("b", canvas, {100, 100});
  MakeButton("other", canvas, {600, 100});

  In().PointerDown(0, {150, 150});
  Frame();
  EXPECT_TRUE(b->pressed);
  EXPECT_TRUE(Calls().empty());
  In().PointerMove(0, {650, 150});  // slides off onto another button
  In().PointerUp(0, {650, 150});
  Frame();
  EXPECT_FALSE(b->pressed);
  EXPECT_TRUE(Calls().empty());

  // Not interactable: no press, and it still blocks what is below.
  b->interactable = false;
  Tap({150, 150});
  EXPECT_TRUE(Calls().empty());
  b->interactable = true;
  Tap({150, 150});
  EXPECT_EQ(Calls(), (std::vector<std::string>{"b"}));
}

TEST_F(PointerRoutingTest, SliderFollowsTheDrag) {
  Entity* canvas = MakeCanvas("Canvas");
  auto* s = MakeWidget<Slider>("Sensitivity", canvas, {100, 300}, {400, 40});
  s->maxValue = 10;
  s->wholeNumbers = true;
  std::vector<float> seen;
  s->AddListener([&](float v) { seen.push_back(v); });

  In().PointerDown(0, {200, 320});  // a quarter along
  In().PointerMove(0, {300, 320});  // half
  In().PointerMove(0, {302, 320});  // still rounds to 5: no notice
  In().PointerMove(0, {900, 300});  // past the end
  In().PointerUp(0, {900, 300});
  Frame();
  EXPECT_EQ(seen, (std::vector<float>{3, 5, 10}));  // 2.5 rounds up
}

TEST_F(PointerRoutingTest, HorizontalDragScrollsAndCancelsTheButtonPressInside) {
  Entity* canvas = MakeCanvas("Canvas");
  auto* view = MakeWidget<ScrollView>("Levels", canvas, {0, 200}, {1000, 200});
  Entity* strip = engine->Objects().CreateEntity("Content", view->GetEntity());
  auto* rect = strip->AddComponent<UiRect>();
  rect->anchorMin = rect->anchorMax = rect->pivot = {0, 0.5f};
  rect->size = {3000, 200};
  view->content.Reset(strip);
  auto* level = MakeButton("level1", strip, {0, 0});

  // A small wobble is still a press.
  In().PointerDown(0, {100, 250});
  In().PointerMove(0, {105, 252});
  In().PointerUp(0, {105, 252});
  Frame();
  EXPECT_EQ(Calls(), (std::vector<std::string>{"level1"}));

  // A drag of 500 px to the left shows a quarter more of the 2000 px overflow.
  In().PointerDown(0, {600, 250});
  In().PointerMove(0, {400, 250});
  In().PointerMove(0, {100, 250});
  Frame();
  EXPECT_FALSE(level->pressed);
  In().PointerUp(0, {100, 250});
  Frame();
  EXPECT_FLOAT_EQ(view->horizontalNormalizedPosition, 0.25f);
  EXPECT_EQ(Calls().size(), 1u);

  // Dragging right past the start holds at 0.
  In().PointerDown(0, {100, 250});
  In().PointerMove(0, {1200, 250});
  In().PointerUp(0, {1200, 250});
  Frame();
  EXPECT_FLOAT_EQ(view->horizontalNormalizedPosition, 0);
}

TEST_F(PointerRoutingTest, TouchesCarryPhasesDeltasAndWidgetCover) {
  Entity* canvas = MakeCanvas("Canvas");
  MakeButton("fire", canvas, {1000, 500});
  In().PointerDown(1, {100, 100});   // on open ground: a look control's finger
  In().PointerDown(2, {1050, 550});  // on the button
  Frame();
  ASSERT_EQ(In().TouchCount(), 2);
  EXPECT_EQ(In().FindTouch(1)->phase, TouchPhase::Began);
  EXPECT_FALSE(In().IsPointerOverWidget(1));
  EXPECT_TRUE(In().IsPointerOverWidget(2));

  In().PointerMove(1, {130, 90});
  In().PointerMove(1, {140, 95});
  Frame();
  EXPECT_EQ(In().FindTouch(1)->phase, TouchPhase::Moved);
  EXPECT_EQ(In().FindTouch(1)->deltaPosition, (Vec2{40, -5}));
  EXPECT_EQ(In().FindTouch(2)->phase, TouchPhase::Stationary);

  In().PointerUp(1, {140, 95});
  Frame();
  EXPECT_EQ(In().FindTouch(1)->phase, TouchPhase::Ended);
  Frame();
  EXPECT_EQ(In().FindTouch(1), nullptr);
  EXPECT_EQ(In().TouchCount(), 1);
}

TEST_F(PointerRoutingTest, ButtonEdgesLastOneFrameAndDeltaAxesReset) {
  struct Seen {
    bool down, held, up;
    float look;
  };
  std::vector<Seen> seen;
  auto sample = [&] {
    seen.push_back({In().GetButtonDown("Fire1"), In().GetButton("Fire1"), In().GetButtonUp("Fire1"), In().GetAxis("Mouse X")});
  };
  In().PressButton("Fire1");
  In().AddAxisDelta("Mouse X", 2);
  In().AddAxisDelta("Mouse X", 1.5f);
  In().SetAxis("Horizontal", -1);
  Frame();
  sample();
  Frame();
  sample();
  In().ReleaseButton("Fire1");
  Frame();
  sample();
  In().PressButton("Fire1");  // a tap within one frame
  In().ReleaseButton("Fire1");
  Frame();
  sample();
  const Seen expect[] = {{true, true, false, 3.5f}, {false, true, false, 0}, {false, false, true, 0}, {true, false, true, 0}};
  ASSERT_EQ(seen.size(), 4u);
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(seen[i].down, expect[i].down) << i;
    EXPECT_EQ(seen[i].held, expect[i].held) << i;
    EXPECT_EQ(seen[i].up, expect[i].up) << i;
    EXPECT_FLOAT_EQ(seen[i].look, expect[i].look) << i;
  }
  EXPECT_FLOAT_EQ(In().GetAxis("Horizontal"), -1);
  EXPECT_FLOAT_EQ(In().GetAxis("Unfed"), 0);
}

}  // namespace
}  // namespace outpost::test
