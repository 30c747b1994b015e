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
}

void Image::SetFillAmount(float amount) { fillAmount = std::clamp(amount, 0.0f, 1.0f); }

float Image::VisibleFill() const { return type == ImageType::Filled ? std::clamp(fillAmount, 0.0f, 1.0f) : 1.0f; }

}  // namespace engine
