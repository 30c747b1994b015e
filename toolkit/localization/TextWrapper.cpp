#include "toolkit/localization/TextWrapper.h"

#include "engine/core/SceneObject.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/ui/UiText.h"

namespace toolkit {

void TextWrapper::Visit(engine::FieldVisitor& v) {
    engine::Field(v, "autoFind", autoFind);
    engine::Field(v, "uiTexts", uiTexts);
}

void TextWrapper::OnCreate() {
    AutoFind();
    // A screen filled in while still hidden shows its text once it exists.
    if (hasText_) WriteTexts();
}

void TextWrapper::AutoFind() {
    if (!autoFind || autoFindDone_) return;
    // Searching a hidden object would find nothing and never search again.
    if (!HasOwner() || !Owner().ActiveInHierarchy()) return;
    uiTexts.clear();
    for (engine::UiText* found : Owner().GetComponentsInChildren<engine::UiText>()) uiTexts.emplace_back(found);
    // Children switched on in the same activation may not count as active
    // yet: finding nothing searches again next time.
    autoFindDone_ = !uiTexts.empty();
}

void TextWrapper::SetText(std::string value) {
    text_ = std::move(value);
    hasText_ = true;
    AutoFind();
    WriteTexts();
}

void TextWrapper::WriteTexts() {
    for (const engine::Ref<engine::UiText>& ref : uiTexts)
        if (engine::UiText* uiText = ref.Get()) uiText->text = text_;
}

}  // namespace toolkit
