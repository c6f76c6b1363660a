#pragma once
// A one-line text input. The console types with SetText and finishes with EndEdit; a device
// keyboard (later) does the same through these calls.
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/Binding.h"
#include "platform/ui/Selectable.h"

namespace outpost {

class InputField : public Selectable {
 public:
  void OnCreate() override;

  std::string text;         // what was typed
  std::string placeholder;  // shown while text is empty
  int characterLimit = 0;   // most characters (UTF-8 code points); 0 = no limit
  std::vector<Binding> onValueChanged;  // an empty arg receives the text
  std::vector<Binding> onEndEdit;       // an empty arg receives the text

  bool focused = false;  // being edited (drawing, device keyboard)

  // Sets the text (cut to characterLimit) and notifies onValueChanged when it changed.
  void SetText(std::string value);
  void SetTextWithoutNotify(std::string value);
  // Ends editing: notifies onEndEdit with the text.
  void EndEdit();
  bool CanEdit() const { return IsInteractable(); }
  void AddValueChangedListener(std::function<void(const std::string&)> listener);
  void AddEndEditListener(std::function<void(const std::string&)> listener);

  void PointerUp(const PointerEvent&, bool over) override;

  static void Reflect(ClassBuilder<InputField>& c);

 private:
  std::string Limited(std::string value) const;
  std::vector<std::function<void(const std::string&)>> changedListeners_;
  std::vector<std::function<void(const std::string&)>> endListeners_;
};

}  // namespace outpost
