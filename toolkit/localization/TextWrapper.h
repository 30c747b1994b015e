#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class UiText;
}

namespace toolkit {

// The one way the interface sets a string on its texts. The engine has a
// single text component (UiText, which reads rich-text tags itself), so the
// wrapper drives one list of texts.
class TextWrapper : public engine::Component {
public:
    bool autoFind = true;  // find the active texts on this object and below by itself
    std::vector<engine::Ref<engine::UiText>> uiTexts;

    void Visit(engine::FieldVisitor& v) override;

    // The last text set.
    const std::string& Text() const { return text_; }
    // Stores the text and writes it on every text driven.
    void SetText(std::string value);

    // Once per wrapper, when autoFind is on: uiTexts = the active texts on this
    // object and below; texts added later are not picked up. On an object not
    // yet active in the scene the search waits for its creation, which then
    // writes the text set meanwhile.
    void AutoFind();
    bool AutoFindDone() const { return autoFindDone_; }

protected:
    void OnCreate() override;

private:
    void WriteTexts();

    bool autoFindDone_ = false;
    bool hasText_ = false;
    std::string text_;
};

}  // namespace toolkit
