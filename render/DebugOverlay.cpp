/*
 * Draws a Dear ImGui layer over the finished game frame: a console, an inspector, a frame-time
 * readout and a bar with the store's notice. SDL events go through Handle, whose result tells the
 * caller whether the game may still have them, and Draw builds and renders the windows. A typed
 * line goes out through submit_, and its output comes back through Print into lines_, which the
 * console shows. The inspector keeps its selection as an object id and passes edits as JSON to the
 * registry's field setters. The three tool windows need visible_; the notice bar does not.
 */
#include "render/DebugOverlay.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <sstream>

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/World.h"
#include "platform/store/SettingsStore.h"
#include "platform/store/StoreNotice.h"
#include "render/Gl.h"

namespace outpost::render {

namespace {

// Print cuts the scrollback to this many lines, dropping the oldest.
constexpr size_t kMaxLines = 2000;

// Up and Down walk the command history; pos is -1 while no old line is recalled. With three
// entries, Up goes from -1 to 2, 1, 0 and stays at 0, while Down from 2 returns to -1.
int HistoryCallback(ImGuiInputTextCallbackData* data) {
  auto* self = static_cast<std::pair<std::vector<std::string>*, int*>*>(data->UserData);
  auto& history = *self->first;
  int& pos = *self->second;
  if (history.empty()) return 0;
  if (data->EventKey == ImGuiKey_UpArrow) pos = pos < 0 ? static_cast<int>(history.size()) - 1 : std::max(0, pos - 1);
  if (data->EventKey == ImGuiKey_DownArrow && pos >= 0) pos = pos + 1 < static_cast<int>(history.size()) ? pos + 1 : -1;
  // The recalled entry replaces the whole text. At -1 nothing is inserted afterwards, so stepping
  // past the newest entry leaves an empty line.
  data->DeleteChars(0, data->BufTextLen);
  if (pos >= 0) data->InsertChars(0, history[static_cast<size_t>(pos)].c_str());
  return 0;
}

}  // namespace

// The ImGui context must exist before the IO settings, the style and the two backends, which all
// work on it.
DebugOverlay::DebugOverlay(SDL_Window* window, void* glContext, LineRunner submit) : submit_(std::move(submit)) {
  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // no imgui.ini next to the game
  ImGui::StyleColorsDark();
  ImGui_ImplSDL2_InitForOpenGL(window, glContext);
#ifdef __EMSCRIPTEN__
  // The backend puts this line in front of its shaders, so it must suit the GL context: ES 3.00 in
  // the browser, 3.30 core on the desktop.
  ImGui_ImplOpenGL3_Init("#version 300 es");
#else
  ImGui_ImplOpenGL3_Init("#version 330 core");
#endif
  lines_.push_back("console: the same commands as scripts; `help` lists them");
}

// The reverse of the constructor: the backends still need the context while they shut down, so it
// goes last.
DebugOverlay::~DebugOverlay() {
  ImGui_ImplOpenGL3_Shutdown();
  ImGui_ImplSDL2_Shutdown();
  ImGui::DestroyContext();
}

// Splits the text at newlines, so empty text adds no line, while a blank line in the middle is
// kept.
void DebugOverlay::Print(const std::string& text) {
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) lines_.push_back(line);
  // Trimming waits until the whole text is in: at 2005 lines the first 5 are erased.
  if (lines_.size() > kMaxLines) lines_.erase(lines_.begin(), lines_.begin() + static_cast<long>(lines_.size() - kMaxLines));
}

bool DebugOverlay::Handle(const SDL_Event& ev) {
  if (ev.type == SDL_KEYDOWN && ev.key.keysym.scancode == SDL_SCANCODE_GRAVE) {
    // Repeats of a held toggle key are swallowed without toggling, or the overlay would flicker
    // while the key is down.
    if (!ev.key.repeat) {
      visible_ = !visible_;
      // Opening asks for the keyboard; ConsoleWindow carries out the request when it next draws
      // its input line.
      focusInput_ = visible_;
    }
    return true;
  }
  // The back-quote's own character is not typed into anything.
  if (ev.type == SDL_TEXTINPUT && std::strcmp(ev.text.text, "`") == 0) return true;
  if (!visible_) return false;
  ImGui_ImplSDL2_ProcessEvent(&ev);
  // ImGui works out these capture flags when it starts a frame, so they describe the windows as
  // last drawn.
  ImGuiIO& io = ImGui::GetIO();
  switch (ev.type) {
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEWHEEL:
      return io.WantCaptureMouse;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    case SDL_TEXTINPUT:
      return io.WantCaptureKeyboard || io.WantTextInput;
    default:
      return false;
  }
}

void DebugOverlay::Draw(Engine& engine, int width, int height) {
  const SettingsStore& store = engine.Store();
  // The text is fetched again only when the store's version number has moved, not on each frame.
  if (store.NoticeVersion() != noticeVersion_) {
    noticeVersion_ = store.NoticeVersion();
    notice_ = store.Notice();
  }
  // The menu shows the notice itself; anywhere else (a level) the overlay does.
  const StoreNotice* shown = engine.Objects().FindComponent<StoreNotice>();
  const bool bar = !notice_.empty() && !(shown && shown->panel && shown->panel->ActiveInHierarchy());
  // Leaving before NewFrame keeps each NewFrame paired with the Render below.
  if (!visible_ && !bar) return;
  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  ImGui::NewFrame();
  if (bar) NoticeBar(width);
  if (visible_) {
    FrameWindow(engine);
    ConsoleWindow();
    InspectorWindow(engine);
  }
  ImGui::Render();
  glViewport(0, 0, width, height);
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

void DebugOverlay::NoticeBar(int width) {
  // Leaves 10 pixels at each side up to a width of 900: a 600 pixel window gives a bar of 580, a
  // 1280 pixel one gives 900.
  const float w = std::min(static_cast<float>(width) - 20.0f, 900.0f);
  // The pivot of 0.5 centres the bar on the given x instead of starting it there.
  ImGui::SetNextWindowPos(ImVec2(static_cast<float>(width) * 0.5f, 10), ImGuiCond_Always, ImVec2(0.5f, 0));
  ImGui::SetNextWindowSize(ImVec2(w, 0), ImGuiCond_Always);
  ImGui::SetNextWindowBgAlpha(0.9f);
  ImGui::PushStyleColor(ImGuiCol_WindowBg, ImVec4(0.45f, 0.12f, 0.06f, 1));
  const ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoInputs | ImGuiWindowFlags_NoNav |
                                 ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoFocusOnAppearing |
                                 ImGuiWindowFlags_AlwaysAutoResize;
  // End and PopStyleColor run whatever Begin returns, since ImGui wants both pairs balanced.
  if (ImGui::Begin("Save", nullptr, flags)) ImGui::TextWrapped("%s", notice_.c_str());
  ImGui::End();
  ImGui::PopStyleColor();
}

// Stores one frame time per call in a ring, so times are gathered only while the overlay is
// visible. Storing comes before Begin, so a collapsed window still collects them, and n is at
// least 1 when the arrays are read.
void DebugOverlay::FrameWindow(Engine& engine) {
  frameTimes_[frameCount_++ % kFrameTimes] = engine.GetTime().unscaledDeltaTime;
  size_t n = std::min(frameCount_, kFrameTimes);
  // Sorting a copy leaves the ring in order of arrival. For an even count the median is the upper
  // middle one: with 4 samples, index 2.
  float sorted[kFrameTimes];
  std::copy(frameTimes_, frameTimes_ + n, sorted);
  std::sort(sorted, sorted + n);
  float median = sorted[n / 2] * 1000, worst = sorted[n - 1] * 1000;
  ImGui::SetNextWindowPos(ImVec2(10, 350), ImGuiCond_FirstUseEver);
  if (ImGui::Begin("Frame", nullptr, ImGuiWindowFlags_AlwaysAutoResize)) {
    ImGui::Text("%.1f ms median (%.0f fps), %.1f ms slowest of %zu frames", static_cast<double>(median),
                median > 0 ? 1000.0 / static_cast<double>(median) : 0.0, static_cast<double>(worst), n);
  }
  ImGui::End();
}

void DebugOverlay::ConsoleWindow() {
  ImGui::SetNextWindowPos(ImVec2(10, 10), ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowSize(ImVec2(620, 330), ImGuiCond_FirstUseEver);
  if (!ImGui::Begin("Console")) {
    ImGui::End();
    return;
  }
  // Height kept free for the input line; the negative child height below means "all but this
  // much".
  float footer = ImGui::GetStyle().ItemSpacing.y + ImGui::GetFrameHeightWithSpacing();
  ImGui::BeginChild("lines", ImVec2(0, -footer), false, ImGuiWindowFlags_HorizontalScrollbar);
  for (const std::string& l : lines_) {
    // A plain case-sensitive substring test, so "error" anywhere in a line colours it.
    bool bad = l.find("error") != std::string::npos || l.find("FAIL") != std::string::npos;
    if (bad) ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(1, 0.45f, 0.4f, 1));
    // Output is shown without formatting, so a percent sign in it stays as it is.
    ImGui::TextUnformatted(l.c_str());
    if (bad) ImGui::PopStyleColor();
  }
  // Follows new output only when the view is already at the bottom, so scrolling up to read is not
  // undone.
  if (ImGui::GetScrollY() >= ImGui::GetScrollMaxY()) ImGui::SetScrollHereY(1.0f);
  ImGui::EndChild();
  // A local is enough here, because ImGui runs the callback inside the InputText call.
  std::pair<std::vector<std::string>*, int*> hist{&history_, &historyPos_};
  if (focusInput_) {
    // Focus goes to the next widget submitted, so this must stay ahead of the InputText.
    ImGui::SetKeyboardFocusHere();
    focusInput_ = false;
  }
  ImGui::PushItemWidth(-1);
  if (ImGui::InputText("##line", input_, sizeof input_,
                       ImGuiInputTextFlags_EnterReturnsTrue | ImGuiInputTextFlags_CallbackHistory, HistoryCallback,
                       &hist)) {
    std::string line = input_;
    input_[0] = 0;
    if (!line.empty()) {
      history_.push_back(line);
      historyPos_ = -1;
      // The echo goes in before the line is run, so that its output lands beneath it.
      lines_.push_back("> " + line);
      Print(submit_(line));
    }
    // Enter ends the editing in ImGui; asking for focus again lets the next command be typed at
    // once, after an empty line too.
    focusInput_ = true;
  }
  ImGui::PopItemWidth();
  ImGui::End();
}

// Draws one object and, while its node is open, its children by recursion. A dead object is
// skipped together with its subtree.
void DebugOverlay::TreeNode(Entity& e) {
  if (!e.IsAlive()) return;
  ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow | ImGuiTreeNodeFlags_SpanAvailWidth;
  if (e.Children().empty()) flags |= ImGuiTreeNodeFlags_Leaf;
  if (e.Id() == selected_) flags |= ImGuiTreeNodeFlags_Selected;
  if (!e.ActiveInHierarchy()) ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(0.6f, 0.6f, 0.6f, 1));
  // The object id serves as the node's identity, so siblings of the same name open and close
  // separately.
  bool open = ImGui::TreeNodeEx(reinterpret_cast<void*>(static_cast<uintptr_t>(e.Id())), flags, "%s", e.Name().c_str());
  if (!e.ActiveInHierarchy()) ImGui::PopStyleColor();
  // This asks about the last item submitted, so it must come before the children are drawn.
  if (ImGui::IsItemClicked()) selected_ = e.Id();
  if (open) {
    for (auto& child : e.Children()) TreeNode(*child);
    ImGui::TreePop();
  }
}

// Reads each registered field as JSON, picks a widget by the JSON type, and calls the setter only
// when the widget reports a change. The component's address is the ImGui id scope, so two
// components of one class do not share widget state; each return must pop it.
void DebugOverlay::ComponentFields(Engine& engine, Component& c) {
  const ClassInfo& cls = c.Class();
  bool enabled = c.Enabled();
  ImGui::PushID(&c);
  if (ImGui::Checkbox("##enabled", &enabled)) c.SetEnabled(enabled);
  ImGui::SameLine();
  if (!ImGui::CollapsingHeader(cls.name.c_str(), ImGuiTreeNodeFlags_DefaultOpen)) {
    ImGui::PopID();
    return;
  }
  for (const FieldInfo* f : cls.AllFields()) {
    ImGui::PushID(f->name.c_str());
    Json value = f->get(c);
    Json edited;
    bool changed = false;
    std::string label = f->name + (f->isState ? " (state)" : "");
    if (value.is_boolean()) {
      bool b = value.get<bool>();
      if ((changed = ImGui::Checkbox(label.c_str(), &b))) edited = b;
    } else if (value.is_number_integer()) {
      int i = value.get<int>();
      // Enter confirms a typed number, so half-typed values do not reach the component.
      if ((changed = ImGui::InputInt(label.c_str(), &i, 1, 10, ImGuiInputTextFlags_EnterReturnsTrue))) edited = i;
    } else if (value.is_number()) {
      float v = value.get<float>();
      if ((changed = ImGui::DragFloat(label.c_str(), &v, 0.01f))) edited = v;
    } else if (value.is_string()) {
      char buf[512];
      std::snprintf(buf, sizeof buf, "%s", value.get<std::string>().c_str());
      if ((changed = ImGui::InputText(label.c_str(), buf, sizeof buf, ImGuiInputTextFlags_EnterReturnsTrue)))
        edited = std::string(buf);
    } else if (value.is_array() && value.size() >= 2 && value.size() <= 4 &&
               std::all_of(value.begin(), value.end(), [](const Json& j) { return j.is_number(); })) {
      float v[4] = {0, 0, 0, 0};
      for (size_t i = 0; i < value.size(); ++i) v[i] = value[i].get<float>();
      int n = static_cast<int>(value.size());
      // The drag step depends on the number of values: 0.5 per pixel for two, 0.05 for three, 0.01
      // for four.
      changed = n == 2 ? ImGui::DragFloat2(label.c_str(), v, 0.5f)
                : n == 3 ? ImGui::DragFloat3(label.c_str(), v, 0.05f)
                         : ImGui::DragFloat4(label.c_str(), v, 0.01f);
      if (changed) {
        edited = Json::array();
        for (int i = 0; i < n; ++i) edited.push_back(v[i]);
      }
    } else {
      // Records, lists, references: edited as JSON text.
      char buf[2048];
      std::snprintf(buf, sizeof buf, "%s", value.dump().c_str());
      if (ImGui::InputText(label.c_str(), buf, sizeof buf, ImGuiInputTextFlags_EnterReturnsTrue)) {
        // Parsing without exceptions gives a discarded value for bad text; the field then keeps
        // its value and the message is shown above the components.
        edited = Json::parse(buf, nullptr, false);
        changed = !edited.is_discarded();
        if (!changed) editError_ = f->name + ": not JSON";
      }
    }
    if (changed) {
      // The setter gets the engine and the component's scene, null without an entity, and reports
      // through ctx.errors. Only the first error is shown; a successful edit clears the old
      // message.
      CodecContext ctx;
      ctx.engine = &engine;
      ctx.scene = c.GetEntity() ? c.GetEntity()->OwnerScene() : nullptr;
      f->set(c, edited, ctx);
      editError_ = ctx.errors.empty() ? std::string() : f->name + ": " + ctx.errors.front();
    }
    ImGui::PopID();
  }
  ImGui::PopID();
}

void DebugOverlay::InspectorWindow(Engine& engine) {
  ImGui::SetNextWindowPos(ImVec2(640, 10), ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowSize(ImVec2(420, 600), ImGuiCond_FirstUseEver);
  if (!ImGui::Begin("Inspector")) {
    ImGui::End();
    return;
  }
  ImGui::BeginChild("tree", ImVec2(0, ImGui::GetContentRegionAvail().y * 0.45f), true);
  for (Scene* s : engine.Scenes().LoadedScenes()) {
    if (ImGui::TreeNodeEx(s, ImGuiTreeNodeFlags_DefaultOpen, "scene %s", s->Name().c_str())) {
      for (auto& root : s->Roots()) TreeNode(*root);
      ImGui::TreePop();
    }
  }
  ImGui::EndChild();
  // Looking the id up on each frame avoids holding a pointer to an object that may have been
  // destroyed; id 0 means nothing is selected.
  Entity* e = selected_ ? engine.Objects().FindById(selected_) : nullptr;
  if (e && e->IsAlive()) {
    ImGui::Text("%s", e->Path().c_str());
    // This is the object's own switch: it can be ticked while the tree shows the object grey
    // because a parent is off.
    bool active = e->ActiveSelf();
    if (ImGui::Checkbox("active", &active)) e->SetActive(active);
    ImGui::SameLine();
    ImGui::Text("tag %s  layer %d", e->Tag().c_str(), e->Layer());
    if (!editError_.empty()) ImGui::TextColored(ImVec4(1, 0.45f, 0.4f, 1), "%s", editError_.c_str());
    for (auto& c : e->Components())
      if (c->IsAlive()) ComponentFields(engine, *c);
  }
  ImGui::End();
}

}  // namespace outpost::render
