/*
 * Builds small canvases of widgets in a fresh engine per test and checks what they report and
 * where they are laid out. Bindings aimed at a WidgetProbe write into the shared journal that
 * Calls() returns, so comparing it with a list of strings proves both which operations ran and in
 * what order. Widgets are driven by direct calls, by registry operations through CallOp, or by
 * pointer events followed by a frame. The fixture empties the journal before each test; a test
 * with several phases clears it again in between.
 */
#include <cmath>
#include <limits>

#include "platform/core/Engine.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/HoldButton.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiScreen.h"
#include "platform/input/Input.h"
#include "tests/platform/ui/WidgetFixture.h"

namespace outpost::test {
namespace {

// Makes a binding with a target, a "Class.Op" name and an optional argument. The binding's object
// is left unset, so a test that needs one sets it afterwards.
Binding Bind(Entity* target, std::string call, OpArg arg = {}) {
  Binding b;
  b.target.Reset(target);
  b.call = std::move(call);
  b.arg.value = std::move(arg);
  return b;
}

// The console's way: the registry operation by name.
bool CallOp(Engine& engine, Component& c, const std::string& op, const OpArg& arg = {}) {
  // The error text is dropped here; callers judge by the returned result or by the effects on the
  // widget and the journal.
  std::string error;
  return engine.Objects().CallOp(c, op, arg, error);
}

TEST_F(WidgetTest, ButtonPressRunsBindingsInOrderThenListeners) {
  Entity* canvas = MakeCanvas("Canvas");
  auto* manager = MakeProbe("manager");
  Entity* panel = engine->Objects().CreateEntity("mmPanel", canvas);
  auto* button = MakeWidget<Button>("Play", canvas, {0, 0}, {100, 50});
  auto* own = button->GetEntity()->AddComponent<WidgetProbe>();
  own->label = "own";
  // SetActive writes nothing to the journal, so the second binding is proved by the panel's own
  // state at the end. The other three leave lines whose order can be compared.
  button->onClick = {Bind(manager->GetEntity(), "WidgetProbe.Note", "first"),
                     Bind(panel, "GameObject.SetActive", false),
                     Bind(nullptr, "WidgetProbe.Hit"),  // no target: the button's own object
                     Bind(manager->GetEntity(), "WidgetProbe.Count", 3)};
  // Added after the bindings were set and expected last in the journal: listeners run once the
  // whole binding list is done.
  button->AddListener([] { Calls().push_back("listener"); });

  ASSERT_TRUE(button->CanPress());
  EXPECT_TRUE(CallOp(*engine, *button, "Press"));
  EXPECT_EQ(Calls(), (std::vector<std::string>{"manager.Note first", "own.Hit", "manager.Count 3", "listener"}));
  EXPECT_FALSE(panel->ActiveSelf());
}

TEST_F(WidgetTest, ButtonDoesNothingWhenItCannotBePressed) {
  struct Case {
    const char* what;
    void (*breakIt)(Button&);
  };
  // Each entry breaks one condition only, so a failure points at the condition that was not
  // honoured. The functions take no captures, which lets them convert to plain function pointers.
  const Case cases[] = {
      {"not interactable", [](Button& b) { b.interactable = false; }},
      {"object inactive", [](Button& b) { b.GetEntity()->SetActive(false); }},
      {"parent inactive", [](Button& b) { b.GetEntity()->Parent()->SetActive(false); }},
      {"component disabled", [](Button& b) { b.SetEnabled(false); }},
  };
  for (const Case& c : cases) {
    Calls().clear();
    // A new canvas per case is needed because "parent inactive" switches the canvas itself off,
    // which would carry over into the case after it.
    Entity* canvas = MakeCanvas(std::string("Canvas ") + c.what);
    // The probe has no parent, so deactivating the canvas or the button leaves it active and able
    // to record a call that should not have happened.
    auto* probe = MakeProbe("p");
    auto* button = MakeWidget<Button>("B", canvas, {0, 0}, {10, 10});
    button->onClick = {Bind(probe->GetEntity(), "WidgetProbe.Hit")};
    button->AddListener([] { Calls().push_back("listener"); });
    c.breakIt(*button);
    EXPECT_FALSE(button->CanPress()) << c.what;
    EXPECT_FALSE(button->Press()) << c.what;
    // The result is deliberately not checked: what matters on this route is that neither the
    // binding nor the listener leaves a line in the journal.
    CallOp(*engine, *button, "Press");
    EXPECT_TRUE(Calls().empty()) << c.what;
  }
}

// Six of the seven bindings cannot run, each for a different reason, and the good one comes last.
// Its line in the journal shows that a failing binding does not stop the ones after it.
TEST_F(WidgetTest, BrokenBindingsAreLoggedWithTheWidgetPathAndSkipped) {
  Entity* canvas = MakeCanvas("Canvas");
  auto* probe = MakeProbe("p");
  Entity* bare = engine->Objects().CreateEntity("Bare");
  Entity* doomed = engine->Objects().CreateEntity("Doomed");
  doomed->AddComponent<WidgetProbe>()->label = "doomed";
  auto* button = MakeWidget<Button>("Shop", canvas, {0, 0}, {10, 10});
  button->onClick = {Bind(probe->GetEntity(), "WidgetProbe.NoSuchOp"),
                     Bind(probe->GetEntity(), "NoSuchClass.Hit"),
                     Bind(bare, "WidgetProbe.Hit"),                 // target lacks the class
                     Bind(probe->GetEntity(), "WidgetProbe.Count", "many"),  // wrong argument
                     Bind(probe->GetEntity(), "Hit"),               // not Class.Op
                     Bind(doomed, "WidgetProbe.Hit"),               // target destroyed below
                     Bind(probe->GetEntity(), "WidgetProbe.Note", "still runs")};
  // Destroyed only after the binding was made, so the button holds a reference to an object that
  // has since gone.
  engine->Objects().DestroyImmediate(doomed);
  // Throws away what the log gathered during setup, so the counts below cover the press alone.
  NewLog();

  // The press itself still succeeds; broken bindings show up in the log, not in the result.
  EXPECT_TRUE(button->Press());
  EXPECT_EQ(Calls(), (std::vector<std::string>{"p.Note still runs"}));
  const auto log = NewLog();
  // One line per broken binding, each naming the button by its path from the canvas.
  EXPECT_EQ(CountContaining(log, "Binding: 'Canvas/Shop'"), 6u);
  EXPECT_EQ(CountContaining(log, "NoSuchOp"), 1u);
  EXPECT_EQ(CountContaining(log, "'Bare' has no WidgetProbe"), 1u);
}

// A binding gives an operation that takes an object the configured one.
TEST_F(WidgetTest, ABindingPassesItsConfiguredObject) {
  Entity* canvas = MakeCanvas("Canvas");
  auto* probe = MakeProbe("p");
  auto* button = MakeWidget<Button>("Fire", canvas, {0, 0}, {10, 10});
  Binding pick = Bind(probe->GetEntity(), "WidgetProbe.Pick");
  // Must come before the list is built, since the list takes a copy of the binding. The second
  // binding has no object and so hands the operation a null, which the probe records as "null".
  pick.object.Reset(button->GetEntity());
  button->onClick = {pick, Bind(probe->GetEntity(), "WidgetProbe.Pick")};
  EXPECT_TRUE(button->Press());
  EXPECT_EQ(Calls(), (std::vector<std::string>{"p.Pick Canvas/Fire", "p.Pick null"}));
}

// A hold button reports the finger going down and coming up wherever it lifts; a hold ends
// when the button is hidden under the finger; a button that cannot be pressed takes no hold.
TEST_F(WidgetTest, HoldButtonReportsTheHoldAndItsEnd) {
  Entity* canvas = MakeCanvas("Canvas");
  auto* probe = MakeProbe("p");
  auto* plant = MakeWidget<HoldButton>("Plant", canvas, {100, 100}, {80, 80});
  plant->onDown = {Bind(probe->GetEntity(), "WidgetProbe.Note", "down")};
  plant->onUp = {Bind(probe->GetEntity(), "WidgetProbe.Note", "up")};
  Input& in = engine->Get<Input>();

  // The button covers 100 to 180 on both axes, so this lands at its centre. The same pointer id
  // has to be used for the move and the lift to belong to this hold.
  in.PointerDown(3, {140, 140});
  // Pointer events are checked only after a frame has run, here and in the later steps.
  Frame();
  EXPECT_TRUE(plant->held);
  in.PointerMove(3, {600, 400});
  in.PointerUp(3, {600, 400});  // lifted far away
  Frame();
  EXPECT_FALSE(plant->held);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"p.Note down", "p.Note up"}));

  Calls().clear();
  in.PointerDown(3, {140, 140});
  Frame();
  // No frame runs between this and the check, so the hold has to end within SetActive itself.
  plant->GetEntity()->SetActive(false);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"p.Note down", "p.Note up"})) << "hidden under the finger";
  // Lifts the pointer that is still down, so the next phase starts with a fresh press. The journal
  // must stay at its two lines, with no second "up".
  in.PointerUp(3, {140, 140});
  Frame();
  EXPECT_EQ(Calls().size(), 2u) << "the lift after it went changes nothing";

  Calls().clear();
  plant->GetEntity()->SetActive(true);
  plant->interactable = false;
  in.PointerDown(3, {140, 140});
  Frame();
  in.PointerUp(3, {140, 140});
  Frame();
  EXPECT_TRUE(Calls().empty());
  plant->interactable = true;
  // Down and Up called as operations need neither a pointer nor a frame, but the button has to be
  // interactable again first.
  EXPECT_TRUE(CallOp(*engine, *plant, "Down"));
  EXPECT_TRUE(CallOp(*engine, *plant, "Up"));
  EXPECT_EQ(Calls(), (std::vector<std::string>{"p.Note down", "p.Note up"})) << "the console's hold";
}

TEST_F(WidgetTest, SliderClampsRoundsAndNotifiesOnlyOnChange) {
  struct Case {
    float min, max;
    bool whole;
    float set, expect;
  };
  // With whole numbers the result must be both whole and in range: 3.4 gives 3, 11.2 is held to
  // 10, and 0.5 in 0.5..2.5 gives 1, because 0 would lie below the minimum. The range 1..0 is
  // given backwards and still accepts 0.5.
  const Case cases[] = {
      {0, 1, false, 0.25f, 0.25f}, {0, 1, false, -3, 0},    {0, 1, false, 7, 1},
      {0, 10, true, 3.4f, 3},      {0, 10, true, 3.6f, 4},  {0, 10, true, 11.2f, 10},
      {1, 0, false, 0.5f, 0.5f},   {0.5f, 2.5f, true, 0.5f, 1},  // rounding stays inside the range
  };
  Entity* canvas = MakeCanvas("Canvas");
  auto* probe = MakeProbe("p");
  for (const Case& c : cases) {
    // A new slider per case keeps the value and range of one case out of the next.
    auto* s = MakeWidget<Slider>("S", canvas, {0, 0}, {100, 10});
    s->minValue = c.min;
    s->maxValue = c.max;
    s->wholeNumbers = c.whole;
    CallOp(*engine, *s, "SetValue", c.set);
    EXPECT_FLOAT_EQ(s->value, c.expect) << c.min << ".." << c.max << " set " << c.set;
  }

  auto* s = MakeWidget<Slider>("Sensitivity", canvas, {0, 0}, {100, 10});
  s->onValueChanged = {Bind(probe->GetEntity(), "WidgetProbe.Amount"),          // receives the value
                       Bind(probe->GetEntity(), "WidgetProbe.Count", 9)};        // its own argument
  int heard = 0;
  // Captures a local by reference while the slider lives until TearDown, so nothing may change the
  // slider after the test body ends.
  s->AddListener([&](float) { ++heard; });
  s->SetValue(0.5f);
  s->SetValue(0.5f);   // no change
  s->SetValue(0.25f);
  s->SetValue(std::numeric_limits<float>::quiet_NaN());  // ignored
  // Four calls but two changes, 0.5 and then 0.25; the repeat and the NaN notify nobody. Each
  // change runs both bindings, hence four journal lines.
  EXPECT_EQ(heard, 2);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"p.Amount 0.500000", "p.Count 9", "p.Amount 0.250000", "p.Count 9"}));
  EXPECT_FLOAT_EQ(s->value, 0.25f);
  s->SetValueWithoutNotify(0.75f);
  EXPECT_EQ(heard, 2);
}

TEST_F(WidgetTest, ScrollPositionIsHeldWithinZeroToOneAndMovesTheContent) {
  Entity* canvas = MakeCanvas("Canvas");
  auto* view = MakeWidget<ScrollView>("Levels", canvas, {100, 100}, {1000, 200});
  Entity* strip = engine->Objects().CreateEntity("Content", view->GetEntity());
  auto* rect = strip->AddComponent<UiRect>();
  // Anchor and pivot both sit at the left edge, so the content's left edge lines up with the
  // view's when the position is 0.
  rect->anchorMin = rect->anchorMax = {0, 0.5f};
  rect->pivot = {0, 0.5f};
  rect->size = {3000, 200};
  view->content.Reset(strip);

  // Content width less view width: 3000 - 1000 = 2000.
  EXPECT_FLOAT_EQ(view->ScrollableWidth(), 2000);
  const std::pair<float, float> cases[] = {{0.5f, 0.5f}, {-0.5f, 0}, {1.7f, 1}, {1, 1}};
  for (auto [set, expect] : cases) {
    CallOp(*engine, *view, "SetNormalizedPosition", set);
    EXPECT_FLOAT_EQ(view->horizontalNormalizedPosition, expect) << set;
    // The content moves left as the position grows: from the view's edge at 100, position 0.5 puts
    // it at 100 - 1000 = -900 and position 1 at -1900.
    EXPECT_FLOAT_EQ(rect->ScreenRect().x, 100 - expect * 2000) << set;
  }
  // The last case left the position at 1, so this checks that infinity does not carry it past the
  // end.
  view->SetNormalizedPosition(std::numeric_limits<float>::infinity());
  EXPECT_FLOAT_EQ(view->horizontalNormalizedPosition, 1);
}

TEST_F(WidgetTest, InputFieldTypesThenEndsEditWithTheText) {
  Entity* canvas = MakeCanvas("Canvas");
  auto* probe = MakeProbe("p");
  auto* field = MakeWidget<InputField>("Name", canvas, {0, 0}, {300, 40});
  // The limit counts characters, not bytes: the text kept below has 5 characters in 6 bytes, so a
  // cut by bytes would lose the last letter.
  field->characterLimit = 5;
  field->onValueChanged = {Bind(probe->GetEntity(), "WidgetProbe.Note")};
  field->onEndEdit = {Bind(probe->GetEntity(), "WidgetProbe.Note")};

  CallOp(*engine, *field, "SetText", std::string("J\xC3\xBCrgenson"));  // 'ü' is two bytes
  EXPECT_EQ(field->text, "J\xC3\xBCrge");
  CallOp(*engine, *field, "SetText", std::string("J\xC3\xBCrge"));     // unchanged: no notice
  CallOp(*engine, *field, "EndEdit");
  // Both events are bound to the same operation without an argument, so each passes the field's
  // text. The first line comes from the change and the second from the end of editing.
  EXPECT_EQ(Calls(), (std::vector<std::string>{"p.Note J\xC3\xBCrge", "p.Note J\xC3\xBCrge"}));
}

TEST_F(WidgetTest, RectsFollowAnchorsPivotAndParent) {
  Entity* canvas = MakeCanvas("Canvas");
  // A full-screen panel, then a child stretched across its width, 80 px tall at the bottom.
  Entity* panel = engine->Objects().CreateEntity("Panel", canvas);
  auto* p = panel->AddComponent<UiRect>();
  p->anchorMin = {0, 0};
  p->anchorMax = {1, 1};
  p->size = {0, 0};
  Entity* bar = engine->Objects().CreateEntity("Bar", panel);
  auto* b = bar->AddComponent<UiRect>();
  b->anchorMin = {0, 0};
  b->anchorMax = {1, 0};
  b->pivot = {0.5f, 0};
  b->position = {0, 10};
  // Size is added to the span between the anchors: 1280 - 40 = 1240 wide, and 0 + 80 = 80 high
  // because both anchors share the bottom edge.
  b->size = {-40, 80};
  EXPECT_EQ(p->ScreenRect(), (ScreenRectPx{0, 0, 1280, 720}));
  // Positions count upwards but screen rects count down from the top. The bar's bottom is 10 above
  // the screen's, so its top is at 720 - 10 - 80 = 630; centred, its left edge is at 640 - 620 =
  // 20.
  EXPECT_EQ(b->ScreenRect(), (ScreenRectPx{20, 720 - 90, 1240, 80}));
  // A centred 200×100 box moved up and right.
  auto* box = engine->Objects().CreateEntity("Box", canvas)->AddComponent<UiRect>();
  // Anchors and pivot keep their defaults, which centre the box on its parent.
  box->size = {200, 100};
  box->position = {100, 50};
  EXPECT_EQ(box->ScreenRect(), (ScreenRectPx{640 + 100 - 100, 360 - 50 - 50, 200, 100}));
}

// A phone wider or taller than the reference keeps the reference's size at the middle and
// adds room at the edges; corners follow the safe area, a bleeding backdrop the whole screen.
TEST_F(WidgetTest, RootRectsFillTheSafeAreaOfAnyScreen) {
  Entity* canvas = MakeCanvas("Canvas");
  auto* root = canvas->AddComponent<UiRect>();
  root->anchorMin = {0, 0};
  root->anchorMax = {1, 1};
  root->size = {0, 0};
  auto* corner = engine->Objects().CreateEntity("Corner", canvas)->AddComponent<UiRect>();
  corner->anchorMin = corner->anchorMax = {0, 0};  // 60 px in from the bottom-left corner
  // The position places the default middle pivot, so half the size comes off: 100 - 40 = 60 px
  // from each edge.
  corner->position = {100, 100};
  corner->size = {80, 80};
  auto* middle = engine->Objects().CreateEntity("Middle", canvas)->AddComponent<UiRect>();
  middle->size = {200, 100};
  auto* backdrop = engine->Objects().CreateEntity("Backdrop", canvas)->AddComponent<UiRect>();
  backdrop->anchorMin = {0, 0};
  backdrop->anchorMax = {1, 1};
  backdrop->size = {0, 0};
  backdrop->bleed = true;

  struct Case {
    float w, h;
    SafeInsets insets;
    ScreenRectPx safe;  // reference px
  };
  // The scale is the smaller of safe width / 1280 and safe height / 720. For 2340x1080 that is
  // min(1.83, 1.5) = 1.5, giving 1560x720. With the insets, 2208x1020 remains, the scale is 1020 /
  // 720, and the left edge moves in by 132 px divided by that scale. The order matters too: the
  // window of the last entry is what the checks after the loop expect to find.
  const Case cases[] = {
      {1280, 720, {}, {0, 0, 1280, 720}},
      {2340, 1080, {}, {0, 0, 1560, 720}},   // 19.5:9: wider, same height
      {2048, 1536, {}, {0, 0, 1280, 960}},   // 4:3: taller, same width
      {2778, 1284, {}, {0, 0, 2778 / (1284 / 720.0f), 720}},
      // A notch on the left and a gesture bar: the safe area keeps 720 reference px of height.
      {2340, 1080, {132, 0, 0, 60}, {132 / (1020 / 720.0f), 0, 2208 / (1020 / 720.0f), 720}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    UiScreen& screen = engine->Get<UiScreen>();
    screen.SetWindow(c.w, c.h, c.insets);
    const ScreenRectPx safe = screen.SafeArea();
    EXPECT_NEAR(safe.x, c.safe.x, 0.01f);
    EXPECT_NEAR(safe.w, c.safe.w, 0.01f);
    EXPECT_NEAR(safe.h, c.safe.h, 0.01f);
    EXPECT_GE(safe.w, UiRect::kReferenceWidth - 0.01f);
    EXPECT_GE(safe.h, UiRect::kReferenceHeight - 0.01f);
    const ScreenRectPx r = corner->ScreenRect();
    EXPECT_NEAR(r.x, safe.x + 60, 0.01f);
    // The rect's y runs downwards, so y + h is the lower edge and this is the gap beneath the
    // corner widget.
    EXPECT_NEAR(safe.y + safe.h - (r.y + r.h), 60, 0.01f);
    EXPECT_NEAR(middle->ScreenRect().Center().x, safe.x + safe.w / 2, 0.01f);
    EXPECT_EQ(middle->ScreenRect().w, 200);
    const ScreenRectPx whole = backdrop->ScreenRect();
    // The backdrop is in reference px; multiplied by the scale it must give back the full window,
    // insets included.
    EXPECT_NEAR(whole.w * screen.Scale(), c.w, 0.05f);
    EXPECT_NEAR(whole.h * screen.Scale(), c.h, 0.05f);
  }
  // Reports a platform gets wrong never leave the widgets without room.
  UiScreen& screen = engine->Get<UiScreen>();
  screen.SetWindow(0, std::nanf(""), {-5, std::numeric_limits<float>::infinity(), 5000, 0});
  // A width of zero is refused and the 2340 from the last case stays. The negative and infinite
  // insets become 0, and 5000 is cut to a quarter of the width, 585.
  EXPECT_EQ(screen.WindowWidth(), 2340);
  EXPECT_EQ(screen.Insets(), (SafeInsets{0, 0, 2340 * 0.25f, 0}));
  EXPECT_GT(screen.Scale(), 0);
}

TEST_F(WidgetTest, ImageFillAndToggle) {
  Entity* canvas = MakeCanvas("Canvas");
  auto* img = MakeWidget<Image>("Health", canvas, {0, 0}, {10, 10});
  // Only the first element names std::pair; the list's type is deduced from it and the other
  // braces follow.
  for (auto [set, expect] : {std::pair{0.4f, 0.4f}, {-1.0f, 0.0f}, {3.0f, 1.0f}}) {
    img->SetFillAmount(set);
    EXPECT_FLOAT_EQ(img->fillAmount, expect);
  }
  // The last case left the fill at 1, and NaN must not disturb it.
  img->SetFillAmount(std::nanf(""));
  EXPECT_FLOAT_EQ(img->fillAmount, 1);

  auto* toggle = MakeWidget<Toggle>("Sound", canvas, {0, 0}, {10, 10});
  int changes = 0;
  toggle->AddListener([&](bool) { ++changes; });
  EXPECT_TRUE(toggle->Press());
  toggle->SetIsOn(true);  // already on
  toggle->interactable = false;
  EXPECT_FALSE(toggle->Press());
  EXPECT_TRUE(toggle->isOn);
  // Only the first press counts as a change: setting the same state again and the refused press
  // notify nobody.
  EXPECT_EQ(changes, 1);
}

}  // namespace
}  // namespace outpost::test
