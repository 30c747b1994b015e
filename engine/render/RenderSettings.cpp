/*
 * Works out how much shows through linear fog and picks the settings object in force from those
 * currently enabled.
 */
#include "engine/render/RenderSettings.h"

#include <algorithm>

#include "engine/render/ActiveSet.h"

namespace engine {

void RenderSettings::Visit(FieldVisitor& v) {
    Field(v, "skyMaterial", skyMaterial);
    Field(v, "fog", fog);
    Field(v, "fogColor", fogColor);
    Field(v, "fogStart", fogStart);
    Field(v, "fogEnd", fogEnd);
    Field(v, "ambientColor", ambientColor);
}

float RenderSettings::FogVisibility(float distance) const {
    if (!fog) return 1.0f;
    // An empty or reversed range would divide by zero or flip the fade, so fog becomes a hard edge
    // at fogStart.
    if (fogEnd <= fogStart) return distance < fogStart ? 1.0f : 0.0f;
    // From 0 to 300, distance 75 gives 225 / 300 = 0.75.
    return std::clamp((fogEnd - distance) / (fogEnd - fogStart), 0.0f, 1.0f);
}

RenderSettings& RenderSettings::Current() {
    if (RenderSettings* live = ActiveSet<RenderSettings>::LastInScene(nullptr, [](const RenderSettings&) { return true; }))
        return *live;
    static RenderSettings fallback;
    return fallback;
}

void RenderSettings::OnEnable() { ActiveSet<RenderSettings>::Add(this); }
void RenderSettings::OnDisable() { ActiveSet<RenderSettings>::Remove(this); }

}  // namespace engine
