/*
 * Stores an image's look and bounds the values drawing depends on. Limits are applied when values
 * are read, since the public fields and loaded data can hold anything.
 */
#include "engine/ui/Image.h"

#include <algorithm>

namespace engine {

void Image::Visit(FieldVisitor& v) {
    Graphic::Visit(v);
    Field(v, "sprite", sprite);
    Field(v, "imageType", type);
    Field(v, "fillMethod", fillMethod);
    Field(v, "fillAmount", fillAmount);
    Field(v, "preserveAspect", preserveAspect);
    Field(v, "cornerRadius", cornerRadius);
    Field(v, "outlineColor", outlineColor);
    Field(v, "outlineWidth", outlineWidth);
    Field(v, "gradientTopColor", gradientTopColor);
    Field(v, "gradientBottomColor", gradientBottomColor);
    Field(v, "shadowColor", shadowColor);
    Field(v, "shadowOffset", shadowOffset);
    Field(v, "shadowSoftness", shadowSoftness);
}

void Image::SetFillAmount(float amount) { fillAmount = std::clamp(amount, 0.0f, 1.0f); }

float Image::VisibleFill() const { return type == ImageType::Filled ? std::clamp(fillAmount, 0.0f, 1.0f) : 1.0f; }

float Image::CornerRadiusFor(const glm::vec2& size) const {
    // A radius of 30 on a 200 x 40 rectangle becomes 20. The inner max keeps the upper bound from
    // falling below zero for negative sizes, which std::clamp does not allow.
    return std::clamp(cornerRadius, 0.0f, std::max(0.0f, std::min(size.x, size.y) * 0.5f));
}

}  // namespace engine
