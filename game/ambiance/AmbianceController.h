#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/core/Event.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "game/ambiance/AmbianceDef.h"
#include "game/ambiance/AmbiancesDef.h"
#include "toolkit/util/UniqueInstance.h"

namespace game {

// Applies the level's ambiance to the scene: sky panorama, fog, and the
// colours of run-time copies of the special materials. Every track model
// shares those copies, so recolouring one recolours them all at once; the
// appliers that need more follow OnAmbianceChange.
//   {"type": "AmbianceController", "ambiancesDef": "@ambiances/Ambiances",
//    "skyMatRef": "@materials/sky", "changeAmbianceSectionCount": 5}
class AmbianceController : public toolkit::UniqueInstance<AmbianceController> {
public:
    using SpecialMatMap = std::unordered_map<std::string, std::shared_ptr<engine::Material>>;

    AmbianceController() = default;
    // Designer fields only: a copy makes its own material copies.
    AmbianceController(const AmbianceController& other);

    // Designer fields.
    std::shared_ptr<AmbiancesDef> ambiancesDef;
    std::shared_ptr<engine::Material> skyMatRef;  // may be null: the sky is left alone
    int changeAmbianceSectionCount = 1;           // consecutive levels that share one ambiance
    engine::Event OnAmbianceChange;               // raised after each application

    // Hand out the flipped copies where allowed (nothing in the game sets it).
    bool Flip = false;

    void Visit(engine::FieldVisitor& v) override;
    void CheckTemplate(engine::AssetProblems& problems) const override;

    const std::shared_ptr<AmbianceDef>& CurrentAmbiance() const { return currentAmbiance_; }
    // CurrentAmbiance or its fire variant: what is on screen.
    const std::shared_ptr<AmbianceDef>& CurrentAmbianceToUse() const { return currentAmbianceToUse_; }
    std::int64_t CurrentLevelIdx() const { return currentLevelIdx_; }
    std::int64_t CurrentAmbianceIdx() const { return currentAmbianceIdx_; }
    std::int64_t CurrentAmbianceRealIdx() const { return currentAmbianceRealIdx_; }
    const std::shared_ptr<engine::Material>& SkyMat() const { return skyMat_; }
    const SpecialMatMap& SpecialMats() const { return specialMats_; }
    const std::shared_ptr<AmbianceDef>& ForcedAmbiance() const { return forcedAmbiance_; }
    bool CurrentlyOnFire() const { return currentlyOnFire_; }

    // Chooses and applies a level's ambiance: the forced one, else the bonus
    // levels' own for a bonus level, else one per block of
    // changeAmbianceSectionCount levels, round the list.
    void SetLevelIdx(std::int64_t levelIdx, bool onFire, bool forceReload, bool isBonusLevel);
    // Null clears the forcing; re-applies the level's choice either way.
    void ForceAmbiance(std::shared_ptr<AmbianceDef> amb);
    // Applies an ambiance without changing the level's choice (previews).
    void TryAmbiance(const std::shared_ptr<AmbianceDef>& def, bool onFire);
    // Remembers the camera and applies the current ambiance again.
    void UpdateCameraAmbiance(engine::Camera* camera);

    // The run-time copy for a special id: the flipped one when Flip and
    // allowFlip are both set and it exists. Null before creation or unknown.
    std::shared_ptr<engine::Material> GetSpecialMat(const std::string& id, bool allowFlip) const;
    static std::string GetFlippedId(const std::string& id) { return id + "_f"; }

    // Colours one copy from an ambiance's entry; texture paths "" fall back to
    // the special material's template.
    void ApplySpecialColorToMat(engine::Material& mat, const SpecialColorDef& sc) const;

protected:
    void AwakeInstance() override;

private:
    void SetAmbiance(const std::shared_ptr<AmbianceDef>& def, bool fire);
    void ColorSpecialMaterials(const AmbianceDef& used);

    std::shared_ptr<AmbianceDef> currentAmbiance_;
    std::shared_ptr<AmbianceDef> currentAmbianceToUse_;
    std::shared_ptr<AmbianceDef> forcedAmbiance_;
    // No level chosen yet: the first choice always applies.
    std::int64_t currentLevelIdx_ = -1;
    std::int64_t currentAmbianceIdx_ = 0;
    std::int64_t currentAmbianceRealIdx_ = 0;
    bool currentlyOnFire_ = false;
    bool created_ = false;  // the copies exist
    std::shared_ptr<engine::Material> skyMat_;
    SpecialMatMap specialMats_;
    engine::Ref<engine::Camera> camera_;
};

}  // namespace game
