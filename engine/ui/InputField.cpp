/*
 * Edits one line of UTF-8 text for whichever field holds the focus. A single static reference
 * names that field, so focusing one ends the edit of another. Typed text arrives through SendText,
 * while Backspace and Return are polled in the update; edits refresh the shown text before
 * listeners hear of them.
 */
#include "engine/ui/InputField.h"

#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/ui/UiText.h"

namespace engine {

namespace {
Ref<InputField>& FocusedRef() {
    static Ref<InputField> focused;
    return focused;
}

// UTF-8 bytes after the first of a character have the form 10xxxxxx; counting the others counts
// characters.
bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

std::size_t CharacterCount(std::string_view s) {
    std::size_t n = 0;
    for (char c : s)
        if (!IsContinuation(c)) ++n;
    return n;
}
}  // namespace

void InputField::Visit(FieldVisitor& v) {
    Field(v, "text", text);
    Field(v, "characterLimit", characterLimit);
    Field(v, "isPassword", isPassword);
    Field(v, "interactable", interactable);
    Field(v, "textComponent", textComponent);
}

// Replaces the text without invoking onValueChanged, unlike Insert and Backspace.
void InputField::SetText(std::string value) {
    text = std::move(value);
    ShowText();
}

void InputField::ShowText() {
    UiText* shown = textComponent.Get();
    if (!shown) return;
    shown->text = isPassword ? std::string(CharacterCount(text), '*') : text;
}

void InputField::Focus() {
    if (!IsActiveAndEnabled() || !interactable) return;
    InputField* previous = Focused();
    if (previous == this) return;
    if (previous) previous->EndEdit();
    FocusedRef() = Ref<InputField>(this);
}

bool InputField::IsFocused() const { return Focused() == this; }

void InputField::EndEdit() {
    if (!IsFocused()) return;
    // Focus is dropped before listeners run, so an EndEdit called from one of them returns at
    // once.
    FocusedRef().Reset();
    onEndEdit.Invoke(text);
}

InputField* InputField::Focused() { return FocusedRef().Get(); }

void InputField::SendText(std::string_view typed) {
    if (InputField* field = Focused()) field->Insert(typed);
}

void InputField::Insert(std::string_view typed) {
    std::string before = text;
    for (std::size_t i = 0; i < typed.size();) {
        std::size_t end = i + 1;
        while (end < typed.size() && IsContinuation(typed[end])) ++end;
        const std::string_view character = typed.substr(i, end - i);
        i = end;
        if (character == "\n" || character == "\r") continue;  // one line
        // The limit is in characters, not bytes, and what was accepted before reaching it stays.
        if (characterLimit > 0 && CharacterCount(text) >= static_cast<std::size_t>(characterLimit)) break;
        text += character;
    }
    // Input made up of line breaks, or typed into a full field, raises no change event.
    if (text == before) return;
    ShowText();
    onValueChanged.Invoke(text);
}

void InputField::Backspace() {
    if (text.empty()) return;
    // Steps back to the character's first byte, so a two-byte letter is removed whole.
    std::size_t cut = text.size() - 1;
    while (cut > 0 && IsContinuation(text[cut])) --cut;
    text.erase(cut);
    ShowText();
    onValueChanged.Invoke(text);
}

void InputField::OnEnable() { ShowText(); }

// A field that is switched off gives up the focus and reports its text.
void InputField::OnDisable() { EndEdit(); }

void InputField::OnUpdate() {
    if (!IsFocused()) return;
    // Backspace is read before Return, so a deletion in the same frame is part of the text
    // reported.
    if (Input::GetKeyDown(Key::Backspace)) Backspace();
    if (Input::GetKeyDown(Key::Return)) EndEdit();
}

void InputField::OnPointerClick(const PointerEventData&) { Focus(); }

}  // namespace engine
