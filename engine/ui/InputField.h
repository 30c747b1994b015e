#pragma once

#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/IPointerHandler.h"

namespace engine {

class UiText;

// A one-line text entry. A tap focuses it; while focused it takes text from
// the backend (SendText), Backspace removes the last character, Return (or a
// press elsewhere, or deactivation) ends the edit and raises onEndEdit.
class InputField : public Component, public IPointerHandler {
public:
    std::string text;
    int characterLimit = 0;  // 0: none (counted in characters, not bytes)
    bool isPassword = false; // shows one '*' per character
    bool interactable = true;
    Ref<UiText> textComponent;  // where the text shows
    Callback<const std::string&> onValueChanged;
    Callback<const std::string&> onEndEdit;

    void Visit(FieldVisitor& v) override;

    // Quiet: no event.
    void SetText(std::string value);
    void Focus();
    bool IsFocused() const;
    // Ends the edit when focused: unfocuses and raises onEndEdit with the text.
    void EndEdit();

    // The focused field, if any.
    static InputField* Focused();
    // Typed text (UTF-8) for the focused field, from the backend's text input.
    static void SendText(std::string_view typed);

    void OnPointerClick(const PointerEventData& data) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

private:
    void Insert(std::string_view typed);
    void Backspace();
    void ShowText();
};

}  // namespace engine
