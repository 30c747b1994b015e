#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Transform;
}

namespace game {

class AppController;
class UISection;

// The in-run section bar: the level's number, one mark per section of the
// level (the last one carrying the next level's number), the current mark
// and the completed ones told apart by their animators.
//
// The run announces section changes only when it plays its sections one by
// one; a level built whole never does. With followCharacter the bar also
// moves on as the character passes the start of each section, so the marks
// fill up along the way in either case.
// Data: {"type": "UILevelSectionsProgression", "startSection": "#Start:UISection",
//        "sectionPrefab": "@ui/widgets/SectionMark", "sectionsCont": "#Marks"}
class UILevelSectionsProgression : public engine::Component {
public:
    engine::Ref<UISection> startSection;
    engine::Ref<UISection> sectionPrefab;  // template of one mark
    engine::Ref<engine::Transform> sectionsCont;
    bool followCharacter = false;
    std::vector<engine::Ref<UISection>> sections;  // run-time: the marks of the level shown
    engine::Ref<AppController> appController;

    UILevelSectionsProgression() = default;
    // Designer fields only: a copy builds its own marks.
    UILevelSectionsProgression(const UILevelSectionsProgression& other);

    void Visit(engine::FieldVisitor& v) override;

    // Follows the run's section events from now on.
    void Setup(AppController* app);
    // Rebuilds the marks for the current level.
    void InitSections();
    // Mark i is current when it is the run's section, complete before it (and
    // the current one too with currentComplete).
    void RefreshSections(bool currentComplete);

    // The section the bar counts as current: the run's, or the one the
    // character has reached when that is further.
    int CurrentIndex() const;

protected:
    void OnUpdate() override;

private:
    void SpreadMarks(engine::Transform& cont, int count);
    int CharacterSectionIndex() const;

    int shownIndex_ = -1;
};

}  // namespace game
