/*
 * Registers each light in ActiveSet<Light> when enabled and takes it out when disabled; Active()
 * reads that same set, so it depends on the two calls staying paired.
 */
#include "engine/render/Light.h"

#include "engine/core/Transform.h"
#include "engine/render/ActiveSet.h"

namespace engine {

void Light::Visit(FieldVisitor& v) {
    Field(v, "lightType", type);
    Field(v, "color", color);
    Field(v, "intensity", intensity);
    Field(v, "range", range);
    Field(v, "shadows", shadows);
}

glm::vec3 Light::Direction() const { return GetTransform().Forward(); }

std::vector<Light*> Light::Active(const Scene* scene) { return ActiveSet<Light>::InScene(scene); }

void Light::OnEnable() { ActiveSet<Light>::Add(this); }
void Light::OnDisable() { ActiveSet<Light>::Remove(this); }

}  // namespace engine
