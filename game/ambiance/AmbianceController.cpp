/*
 * Turns a level number into a look for the whole scene. On waking, the controller makes its own
 * copies of the special materials and the sky; SetLevelIdx then picks an ambiance, and SetAmbiance
 * writes it into those copies and the current render settings before raising OnAmbianceChange.
 * Forcing, previews and camera changes end in the same SetAmbiance, so listeners hear of each one
 * that has an ambiance to apply. Materials can be fetched only after AwakeInstance.
 */
#include "game/ambiance/AmbianceController.h"

#include <set>
#include <vector>

#include "engine/platform/Log.h"
#include "engine/render/RenderSettings.h"
#include "engine/serial/FieldVisitor.h"

namespace game {

namespace {

// Recolouring later changes this copy and leaves the source material as it was loaded.
std::shared_ptr<engine::Material> NamedCopy(const engine::Material& source, const std::string& name) {
    auto copy = std::make_shared<engine::Material>();
    copy->CopyPropertiesFrom(source);
    copy->SetName(name);
    return copy;
}

}  // namespace

// The run-time members are left at their defaults, so a copy starts with no level chosen and no
// materials. A new designer field must be added here by hand, or copies lose it.
AmbianceController::AmbianceController(const AmbianceController& other)
    : UniqueInstance(other),
      ambiancesDef(other.ambiancesDef),
      skyMatRef(other.skyMatRef),
      changeAmbianceSectionCount(other.changeAmbianceSectionCount),
      OnAmbianceChange(other.OnAmbianceChange),
      Flip(other.Flip) {}

void AmbianceController::Visit(engine::FieldVisitor& v) {
    engine::Field(v, "ambiancesDef", ambiancesDef);
    engine::Field(v, "skyMatRef", skyMatRef);
    engine::Field(v, "changeAmbianceSectionCount", changeAmbianceSectionCount);
    engine::Field(v, "OnAmbianceChange", OnAmbianceChange);
}

void AmbianceController::CheckTemplate(engine::AssetProblems& problems) const {
    if (changeAmbianceSectionCount < 1)
        problems.Fail("changeAmbianceSectionCount",
                      "expected at least 1 level per ambiance, got " + std::to_string(changeAmbianceSectionCount));
    if (!ambiancesDef) problems.Fail("ambiancesDef", "expected an AmbiancesDef such as \"@ambiances/Ambiances\"");
}

void AmbianceController::AwakeInstance() {
    specialMats_.clear();
    if (ambiancesDef) {
        for (const SpecialMatDef& def : ambiancesDef->specialsMatRef) {
            // An entry without a material gets no copy, so an ambiance that colours its id is
            // reported as naming an undefined material.
            if (!def.materialRef) continue;
            const std::string name = def.materialRef->Name();
            // For a material named "road" and the id "ground", the copy is stored under "ground"
            // and named "road_ground"; a flippable entry adds "ground_f", named "road_ground_f".
            specialMats_[def.id] = NamedCopy(*def.materialRef, name + "_" + def.id);
            if (def.flippable) {
                const std::string flippedId = GetFlippedId(def.id);
                auto flipped = NamedCopy(*def.materialRef, name + "_" + flippedId);
                flipped->mainTextureScale.y = -flipped->mainTextureScale.y;
                specialMats_[flippedId] = std::move(flipped);
            }
        }
    }
    created_ = true;
    if (skyMatRef) {
        // Cloned because SetAmbiance changes the sky's texture, which would otherwise alter the
        // loaded material itself.
        skyMat_ = skyMatRef->Clone();
        // A second controller keeps its copies but leaves the scene's sky alone.
        if (Instance() == this) engine::RenderSettings::Current().skyMaterial = skyMat_;
    }
}

void AmbianceController::SetLevelIdx(std::int64_t levelIdx, bool onFire, bool forceReload, bool isBonusLevel) {
    // isBonusLevel is not compared, so a caller that changes only that flag has to pass
    // forceReload.
    if (!forceReload && levelIdx == currentLevelIdx_ && onFire == currentlyOnFire_) return;
    currentLevelIdx_ = levelIdx;
    currentlyOnFire_ = onFire;

    std::shared_ptr<AmbianceDef> chosen;
    // The forced and bonus branches leave both ambiance indices at the last choice made from the
    // list.
    if (forcedAmbiance_) {
        chosen = forcedAmbiance_;
    } else if (isBonusLevel && ambiancesDef && ambiancesDef->ambianceBonusLevelDef) {
        chosen = ambiancesDef->ambianceBonusLevelDef;
    } else {
        static const std::vector<std::shared_ptr<AmbianceDef>> none;
        const auto& list = ambiancesDef ? ambiancesDef->GetAmbiancesList() : none;
        if (list.empty()) {
            engine::Log::Error("AmbianceController has no ambiances to choose from", this);
            return;
        }
        // The loader refuses a block size below 1; code-built scenes get 1.
        const std::int64_t block = changeAmbianceSectionCount < 1 ? 1 : changeAmbianceSectionCount;
        const auto count = static_cast<std::int64_t>(list.size());
        // With blocks of 5 and 3 ambiances, level 17 gives 17 / 5 = 3 and 3 % 3 = 0, the first
        // ambiance again. Level -7 gives -1, then (-1 + 3) % 3 = 2, the last one. Division
        // truncates towards zero, so levels -4 to -1 share block 0 with levels 0 to 4.
        currentAmbianceIdx_ = levelIdx / block;
        // Non-negative modulo, so a negative level still names an ambiance.
        currentAmbianceRealIdx_ = ((currentAmbianceIdx_ % count) + count) % count;
        chosen = list[static_cast<std::size_t>(currentAmbianceRealIdx_)];
    }
    SetAmbiance(chosen, onFire);
}

void AmbianceController::ForceAmbiance(std::shared_ptr<AmbianceDef> amb) {
    forcedAmbiance_ = std::move(amb);
    // The level and fire state are unchanged here, so without forceReload the early return would
    // skip the new choice.
    SetLevelIdx(currentLevelIdx_, currentlyOnFire_, true, false);
}

// The stored level stays as it was, so a later SetLevelIdx with the same level and fire state
// leaves the preview in place unless it forces a reload.
void AmbianceController::TryAmbiance(const std::shared_ptr<AmbianceDef>& def, bool onFire) { SetAmbiance(def, onFire); }

void AmbianceController::UpdateCameraAmbiance(engine::Camera* camera) {
    camera_ = camera;
    if (currentAmbiance_) SetAmbiance(currentAmbiance_, currentlyOnFire_);
}

// A null ambiance is ignored and the previous one stays in force, with no event raised.
void AmbianceController::SetAmbiance(const std::shared_ptr<AmbianceDef>& def, bool fire) {
    if (!def) return;
    currentAmbiance_ = def;
    // An ambiance without a fire variant is used as it is, even when fire is asked for.
    currentAmbianceToUse_ = fire && def->fireAmbiance ? def->fireAmbiance : def;
    const AmbianceDef& used = *currentAmbianceToUse_;

    engine::RenderSettings& settings = engine::RenderSettings::Current();
    settings.fog = true;
    settings.fogColor = used.fogColor;
    ColorSpecialMaterials(used);
    if (skyMat_) {
        // The panorama and the fog distances are the chosen ambiance's, also
        // under its fire variant.
        skyMat_->SetMainTexture(def->skyPano);
        // The scene's settings may have been enabled after this controller.
        if (Instance() == this) settings.skyMaterial = skyMat_;
    }
    // The ambiance's own distances win, then the catalogue's default; with neither, fogStart and
    // fogEnd keep their previous values.
    const FogDistance* fog = def->fogDistance ? def->fogDistance.get()
                             : ambiancesDef                       ? ambiancesDef->defaultFogDistance.get()
                                                                  : nullptr;
    if (fog) {
        settings.fogStart = fog->start;
        settings.fogEnd = fog->end;
    }
    // Raised last, so that listeners reading CurrentAmbianceToUse or the materials see the new
    // state.
    OnAmbianceChange.Invoke();
}

void AmbianceController::ColorSpecialMaterials(const AmbianceDef& used) {
    std::set<std::string> reported;  // one line per missing id and application
    // Only the ids listed here are touched; other special materials keep the colours of the
    // ambiance before. Entries apply in order, so for a repeated id the last colours stand.
    for (const SpecialColorDef& sc : used.specialColors) {
        if (std::shared_ptr<engine::Material> mat = GetSpecialMat(sc.id, false)) {
            ApplySpecialColorToMat(*mat, sc);
        } else if (reported.insert(sc.id).second) {
            engine::Log::Error("Ambiance " + used.Id() + " is trying to set undefined special material " + sc.id +
                                   ". Please check ambiance or define it in AmbianceController ",
                               this);
        }
        // Flipped copies always carry their original's colours.
        if (auto it = specialMats_.find(GetFlippedId(sc.id)); it != specialMats_.end() && it->second)
            ApplySpecialColorToMat(*it->second, sc);
    }
}

void AmbianceController::ApplySpecialColorToMat(engine::Material& mat, const SpecialColorDef& sc) const {
    mat.SetColor(sc.color);
    // Properties are checked first because the special materials need not all have the same ones.
    if (mat.HasProperty("_TintColor")) mat.SetColor("_TintColor", sc.color);
    if (mat.HasProperty("_ColorAdd")) mat.SetColor("_ColorAdd", sc.colorAdd);
    if (mat.HasProperty("_EmissionColor")) {
        mat.EnableKeyword("_EMISSION");
        mat.SetColor("_EmissionColor", sc.colorEmission);
    }
    // Looked up by the entry's id rather than by the material, so a flipped copy falls back to the
    // same template as its original.
    const SpecialMatDef* source = ambiancesDef ? ambiancesDef->FindSpecialMat(sc.id) : nullptr;
    const engine::Material* templ = source ? source->materialRef.get() : nullptr;
    if (mat.HasProperty("_EmissionMap")) {
        // An ambiance without an emission map goes back to the template's, so
        // one ambiance's glow pattern does not stay on the next.
        if (!sc.textureEmission.empty())
            mat.SetTexture("_EmissionMap", sc.textureEmission);
        else if (templ)
            mat.SetTexture("_EmissionMap", templ->GetTexture("_EmissionMap"));
    }
    if (!sc.texture.empty())
        mat.SetMainTexture(sc.texture);
    else if (templ)
        mat.SetMainTexture(templ->MainTexture());
}

std::shared_ptr<engine::Material> AmbianceController::GetSpecialMat(const std::string& id, bool allowFlip) const {
    if (!created_) return nullptr;
    // When no flipped copy exists, the search goes on to the ordinary one.
    if (Flip && allowFlip)
        if (auto it = specialMats_.find(GetFlippedId(id)); it != specialMats_.end()) return it->second;
    auto it = specialMats_.find(id);
    return it == specialMats_.end() ? nullptr : it->second;
}

}  // namespace game
