/*
 * Keeps a label showing the text of its key: creation finds the wrapper, start writes the text and
 * subscribes to language changes, and destruction unsubscribes. A new key and a new language both
 * go through ApplyLocalization.
 */
#include "toolkit/localization/LocalizedText.h"

#include "engine/core/SceneObject.h"
#include "engine/serial/FieldVisitor.h"
#include "toolkit/localization/LocalizationManager.h"
#include "toolkit/localization/LocalizationUtils.h"

namespace toolkit {

void LocalizedText::Visit(engine::FieldVisitor& v) { engine::Field(v, "key", key); }

void LocalizedText::OnCreate() { text = Owner().GetComponent<TextWrapper>(); }

void LocalizedText::OnStart() {
    ApplyLocalization();
    // The callback captures this, so OnDestroy has to end the subscription.
    langChanged_.Subscribe(this, [this] { ApplyLocalization(); });
}

void LocalizedText::OnDestroy() { langChanged_.Unsubscribe(); }

void LocalizedText::ChangeKey(std::string newKey) {
    key = std::move(newKey);
    ApplyLocalization();
}

void LocalizedText::ApplyLocalization() {
    if (key.empty()) {
        SetText(LocalizationUtils::empty);
        return;
    }
    LocalizationManager* manager = LocalizationManager::Instance();
    // Without a manager the null locale makes a non-empty key show noLocale.
    SetText(manager ? manager->Localize(key) : LocalizationUtils::Localize(nullptr, key));
}

void LocalizedText::SetText(const std::string& content) {
    if (TextWrapper* wrapper = text.Get()) wrapper->SetText(content);
}

}  // namespace toolkit
