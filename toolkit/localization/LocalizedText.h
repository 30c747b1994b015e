#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "toolkit/localization/LangChangedSubscription.h"
#include "toolkit/localization/TextWrapper.h"

namespace toolkit {

// A static label: shows the text of its key in the current language, from
// before its first frame on, and again whenever the language changes.
class LocalizedText : public engine::Component {
public:
    std::string key;
    engine::Ref<TextWrapper> text;  // the wrapper on the same object, found at creation

    void Visit(engine::FieldVisitor& v) override;

    // Sets the key and shows its text.
    void ChangeKey(std::string newKey);
    // "" without a key, else the key's text.
    void ApplyLocalization();
    void SetText(const std::string& content);

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    LangChangedSubscription langChanged_;
};

}  // namespace toolkit
