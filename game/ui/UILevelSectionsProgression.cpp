/*
 * Draws the level's sections as a row of marks and keeps them in step with the run. Setup listens
 * to the core controller, InitSections rebuilds the row from the level's section prefabs, and
 * RefreshSections marks each one as current or complete. InitSections needs Setup to have run
 * first, since it finds the controller through the stored application controller. With
 * followCharacter on, OnUpdate also watches the character's position, so the row can move on
 * before the controller's own index does.
 */
#include "game/ui/UILevelSectionsProgression.h"

#include <algorithm>

#include <glm/glm.hpp>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/UiRect.h"
#include "game/app/AppController.h"
#include "game/player/Player.h"
#include "game/run/CoreController.h"
#include "game/run/Section.h"
#include "game/ui/UISection.h"

namespace game {

// The list of marks and the shown index are not taken over, so a copy does not refer to the
// original's marks; it builds its own in InitSections.
UILevelSectionsProgression::UILevelSectionsProgression(const UILevelSectionsProgression& other)
    : engine::Component(other),
      startSection(other.startSection),
      sectionPrefab(other.sectionPrefab),
      sectionsCont(other.sectionsCont),
      followCharacter(other.followCharacter),
      appController(other.appController) {}

void UILevelSectionsProgression::Visit(engine::FieldVisitor& v) {
    engine::Field(v, "startSection", startSection);
    engine::Field(v, "sectionPrefab", sectionPrefab);
    engine::Field(v, "sectionsCont", sectionsCont);
    engine::Field(v, "followCharacter", followCharacter);
}

void UILevelSectionsProgression::Setup(AppController* app) {
    appController = app;
    CoreController* core = app ? app->coreGame.Get() : nullptr;
    if (!core) return;
    // Both events lead to the same refresh; only a completed section also marks the current one as
    // complete.
    core->onSectionCompleted.AddListener(this, [this] { RefreshSections(true); },
                                         "UILevelSectionsProgression.RefreshSections");
    core->onSectionChanged.AddListener(this, [this] { RefreshSections(false); },
                                       "UILevelSectionsProgression.RefreshSections");
}

void UILevelSectionsProgression::InitSections() {
    AppController* app = appController.Get();
    const std::int64_t level = app ? app->GetPlayerLevel() : 0;
    if (UISection* start = startSection.Get()) {
        // The start mark shows the current level and the last mark the next one: a player level of
        // 4 gives 5 at the start and 6 at the end.
        start->SetLevel(level + 1);
        start->Refresh(false, true);
    }
    // Emptied before the early returns below, so no path leaves references to marks of the
    // previous level.
    sections.clear();
    engine::Transform* cont = sectionsCont.Get();
    if (!cont) return;
    // The old marks leave at once: the bar's layout must not count them this frame.
    const std::vector<engine::Transform*> old = cont->Children();
    // Walks a copy of the child list, so removing children cannot disturb the loop.
    for (engine::Transform* child : old) {
        child->Owner().SetActive(false);
        engine::Destroy(&child->Owner());
    }
    CoreController* core = app ? app->coreGame.Get() : nullptr;
    UISection* prefab = sectionPrefab.Get();
    if (!core || !prefab) return;
    const auto& levelSections = core->CurrentLevelPrefabs();
    for (std::size_t i = 0; i < levelSections.size(); ++i) {
        UISection* mark = GetScene().Instantiate(*prefab, cont);
        // A mark that could not be made leaves the list shorter than the level;
        // CharacterSectionIndex notices the different sizes and stops following the character.
        if (!mark) continue;
        if (i + 1 == levelSections.size()) mark->SetLevel(level + 2);
        sections.emplace_back(mark);
    }
    SpreadMarks(*cont, static_cast<int>(sections.size()));
    RefreshSections(false);
}

void UILevelSectionsProgression::SpreadMarks(engine::Transform& cont, int count) {
    // Levels have more or fewer sections: the marks share the bar's width
    // in one row, whatever their number.
    auto* grid = cont.Owner().GetComponent<engine::GridLayout>();
    auto* rect = cont.Owner().GetComponent<engine::UiRect>();
    if (!grid || !rect || count <= 0) return;
    // Padding and the gaps between marks come off before the division. A bar 320 wide with 10 of
    // padding on each side, a spacing of 5 and five marks leaves 320 - 20 - 20 = 280, so 56 for
    // each.
    const float width = rect->Size().x - grid->padding.left - grid->padding.right -
                        grid->spacing.x * static_cast<float>(count - 1);
    // When padding and gaps use up the whole bar, the grid keeps its previous cells and no
    // negative size is set.
    if (width <= 0.0f) return;
    grid->constraintCount = count;
    grid->cellSize.x = width / static_cast<float>(count);
    grid->ApplyLayout();
}

void UILevelSectionsProgression::RefreshSections(bool currentComplete) {
    const int k = CurrentIndex();
    shownIndex_ = k;
    for (std::size_t i = 0; i < sections.size(); ++i) {
        UISection* mark = sections[i].Get();
        if (!mark) continue;
        const int index = static_cast<int>(i);
        // With index 2, marks 0 and 1 are complete and mark 2 is current; if the section was just
        // completed, mark 2 is both.
        mark->Refresh(index == k, index < k || (currentComplete && index == k));
    }
}

int UILevelSectionsProgression::CurrentIndex() const {
    AppController* app = appController.Get();
    CoreController* core = app ? app->coreGame.Get() : nullptr;
    const int k = core ? core->CurrentSectionIndex : 0;
    // The larger index wins, so the character can push the row ahead of the controller but never
    // hold it back.
    return followCharacter ? std::max(k, CharacterSectionIndex()) : k;
}

int UILevelSectionsProgression::CharacterSectionIndex() const {
    AppController* app = appController.Get();
    CoreController* core = app ? app->coreGame.Get() : nullptr;
    const Player* player = core ? core->CurrentPlayer.Get() : nullptr;
    // Marks and live sections must match one to one for a position to mean anything. Returning 0
    // leaves the choice to the controller's index.
    if (!player || core->CurrentSections.size() != sections.size()) return 0;
    const glm::vec3 at = player->GetTransform().Position();
    // The sections follow each other, each facing the way the road goes on:
    // the character is in the last one whose start it has passed, looking in order.
    int k = 0;
    for (std::size_t i = 1; i < core->CurrentSections.size(); ++i) {
        const Section* section = core->CurrentSections[i].Get();
        if (!section) break;
        const engine::Transform& start = section->GetTransform();
        // The sign tells which side of the start the character is on. For a start at z = 20 facing
        // +z, z = 18 gives -2 and stops the search, while z = 23 gives 3 and goes on. Stopping at
        // the first failure keeps a later section from counting when the road bends back.
        if (glm::dot(at - start.Position(), start.Forward()) < 0.0f) break;
        k = static_cast<int>(i);
    }
    return k;
}

void UILevelSectionsProgression::OnUpdate() {
    if (!followCharacter || sections.empty()) return;
    // Redraws only when the index moves, so the complete state set by a section's end is not wiped
    // on the next frame.
    if (CurrentIndex() != shownIndex_) RefreshSections(false);
}

}  // namespace game
