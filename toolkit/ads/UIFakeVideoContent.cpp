/*
 * Animates the picture inside the simulated ad: a panel bouncing within its parent, a colour cycle
 * and a spinning coin. Pose computes everything from the time since OnEnable, so no motion state
 * builds up between frames. Each part is skipped when its reference or setting is missing.
 */
#include "toolkit/ads/UIFakeVideoContent.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/MathUtil.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"

namespace toolkit {

void UIFakeVideoContent::Visit(engine::FieldVisitor& v) {
    engine::Field(v, "panel", panel);
    engine::Field(v, "panelImage", panelImage);
    engine::Field(v, "coin", coin);
    engine::Field(v, "speed", speed);
    engine::Field(v, "colors", colors);
    engine::Field(v, "colorSeconds", colorSeconds);
    engine::Field(v, "spinSeconds", spinSeconds);
}

void UIFakeVideoContent::OnEnable() {
    startTime_ = engine::Time::RealTime();
    // Applies the starting pose at once, so the previous run's last pose is not shown.
    Pose(0.0f);
}

void UIFakeVideoContent::OnUpdate() { Pose(engine::Time::RealTime() - startTime_); }

void UIFakeVideoContent::Pose(float t) {
    if (engine::UiRect* rect = panel.Get()) {
        const engine::SceneObject* parent = rect->Owner().ParentObject();
        const engine::UiRect* area = parent ? parent->GetComponent<engine::UiRect>() : nullptr;
        if (area) {
            // Free travel on each side of the centre.
            const glm::vec2 room = glm::max((area->Size() - rect->Size()) * 0.5f, glm::vec2(0.0f));
            glm::vec2 position(0.0f);
            // Each axis bounces on its own, starting from the centre. With room 100 and speed 50,
            // the offset is 0 at t = 0, 100 at t = 2 and 0 again at t = 4. An axis without room
            // stays centred, avoiding a zero-length range.
            for (int axis = 0; axis < 2; ++axis)
                if (room[axis] > 0.0f)
                    position[axis] = engine::MathUtil::PingPong(speed[axis] * t + room[axis], 2.0f * room[axis]) - room[axis];
            rect->SetAnchoredPosition(position);
        }
    }
    if (engine::Image* image = panelImage.Get(); image && !colors.empty() && colorSeconds > 0.0f) {
        const float steps = t / colorSeconds;
        // The modulo wraps the last colour to the first. With three colours of 2 seconds each, t =
        // 5.7 gives steps 2.85, so colour 2 is blended halfway into colour 0.
        const std::size_t from = static_cast<std::size_t>(std::floor(steps)) % colors.size();
        const std::size_t to = (from + 1) % colors.size();
        // Hold each colour, then blend quickly into the next.
        const float blend = std::clamp((steps - std::floor(steps) - 0.7f) / 0.3f, 0.0f, 1.0f);
        image->color = glm::mix(colors[from], colors[to], blend);
    }
    if (engine::Transform* c = coin.Get(); c && spinSeconds > 0.0f) {
        glm::vec3 scale = c->LocalScale();
        // The width follows a cosine to look like turning: full at t = 0, narrowest at half of
        // spinSeconds, full again at spinSeconds. The 0.08 floor keeps the coin from vanishing
        // edge-on.
        scale.x = std::max(0.08f, std::fabs(std::cos(3.14159265f * t / spinSeconds)));
        c->SetLocalScale(scale);
    }
}

}  // namespace toolkit
