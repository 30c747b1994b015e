#pragma once

#include <string>

#include "engine/serial/FieldVisitor.h"
#include "engine/ui/Graphic.h"

namespace engine {

enum class ImageType { Simple, Filled };
template <>
struct EnumNames<ImageType> {
    static constexpr const char* names[] = {"Simple", "Filled"};
    static constexpr EnumInfo Info() { return {names, 2}; }
};

enum class FillMethod { Horizontal, Vertical, Radial360 };
template <>
struct EnumNames<FillMethod> {
    static constexpr const char* names[] = {"Horizontal", "Vertical", "Radial360"};
    static constexpr EnumInfo Info() { return {names, 3}; }
};

// A picture in a rectangle: a sprite (texture path; none draws the colour),
// tinted by the colour. Filled images show only fillAmount of it, growing from
// the left (or bottom, or clockwise from the top for radial fills).
class Image : public Graphic {
public:
    std::string sprite;
    ImageType type = ImageType::Simple;  // in data "imageType": "type" names the component
    FillMethod fillMethod = FillMethod::Horizontal;
    float fillAmount = 1.0f;  // 0..1
    bool preserveAspect = false;

    void Visit(FieldVisitor& v) override;

    void SetFillAmount(float amount);
    // The share drawn: fillAmount clamped for filled images, else 1.
    float VisibleFill() const;
};

}  // namespace engine
