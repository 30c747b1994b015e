#pragma once

#include <string>

#include <glm/glm.hpp>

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
// the left (or bottom, or clockwise from the top for radial fills); the fill
// cuts the shape, so a rounded bar stays rounded at its start.
//
// The shape: corners rounded by cornerRadius (canvas units), an outline drawn
// inside the edge, a vertical gradient (the colour multiplied by
// gradientTopColor at the top edge and gradientBottomColor at the bottom) and
// a soft drop shadow behind it, shadowColor's alpha saying how dark.
class Image : public Graphic {
public:
    std::string sprite;
    ImageType type = ImageType::Simple;  // in data "imageType": "type" names the component
    FillMethod fillMethod = FillMethod::Horizontal;
    float fillAmount = 1.0f;  // 0..1
    bool preserveAspect = false;

    float cornerRadius = 0.0f;  // 0: square corners; at most half the smaller side
    glm::vec4 outlineColor{0.0f, 0.0f, 0.0f, 1.0f};
    float outlineWidth = 0.0f;  // inside the edge; 0: none
    glm::vec4 gradientTopColor{1.0f};
    glm::vec4 gradientBottomColor{1.0f};
    glm::vec4 shadowColor{0.0f, 0.0f, 0.0f, 0.0f};  // alpha 0: no shadow
    glm::vec2 shadowOffset{0.0f, -12.0f};            // y up: below the image
    float shadowSoftness = 16.0f;                    // how far the shadow's edge fades, each way

    void Visit(FieldVisitor& v) override;

    void SetFillAmount(float amount);
    // The share drawn: fillAmount clamped for filled images, else 1.
    float VisibleFill() const;
    // The corner radius a rectangle of `size` can take.
    float CornerRadiusFor(const glm::vec2& size) const;
    bool HasShadow() const { return shadowColor.a > 0.0f; }
};

}  // namespace engine
