/*
 * Keeps the text being edited and reports changes; typing and backspace both go through setText,
 * which applies the limit, updates the label and then calls the handlers.
 */
#include "engine/ui/InputField.h"

#include "engine/render/FontAtlas.h"

namespace engine::ui {

void InputField::setText(std::string t) {
    // The limit counts decoded characters, not bytes, and a text over it is refused whole rather
    // than cut.
    if (characterLimit > 0 && int(DecodeUtf8(t).size()) > characterLimit) return;
    if (t == text_) return;
    text_ = std::move(t);
    show();
    onValueChanged.Invoke(text_);
}

void InputField::TypeText(const std::string& utf8) {
    if (!focused_ || !IsInteractable()) return;
    setText(text_ + utf8);
}

void InputField::Backspace() {
    if (!focused_ || text_.empty()) return;
    std::size_t cut = text_.size() - 1;
    // Step back over UTF-8 continuation bytes to drop a whole character.
    while (cut > 0 && (static_cast<unsigned char>(text_[cut]) & 0xC0) == 0x80) --cut;
    setText(text_.substr(0, cut));
}

void InputField::EndEdit() {
    if (!focused_) return;
    focused_ = false;
    onEndEdit.Invoke(text_);
}

void InputField::show() {
    if (textComponent) textComponent->text = text_;
}

}  // namespace engine::ui
