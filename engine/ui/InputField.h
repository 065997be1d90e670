#pragma once
// A one-line text entry: a click focuses it, typed text appends, backspace
// removes the last character, Enter (or losing focus) ends the edit.
#include <string>

#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace engine::ui {

class InputField : public Selectable {
public:
    UiEvent<const std::string&> onValueChanged;
    UiEvent<const std::string&> onEndEdit;
    Ref<Text> textComponent;
    int characterLimit = 0;  // 0: none

    const std::string& text() const { return text_; }
    void setText(std::string t);
    bool isFocused() const { return focused_; }
    void Focus() { focused_ = true; }
    void TypeText(const std::string& utf8);
    void Backspace();
    void EndEdit();
    void OnPointerClick(Vec2) override { Focus(); }

private:
    void show();
    std::string text_;
    bool focused_ = false;
};

}  // namespace engine::ui
