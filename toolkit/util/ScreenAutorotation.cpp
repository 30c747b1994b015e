/*
 * Carries the system's rotation lock over to the engine's screen settings. The lock is read again
 * on each gain of focus, so a change made while the game was in the background takes effect on
 * return.
 */
#include "toolkit/util/ScreenAutorotation.h"

#include <optional>

#include "engine/platform/Application.h"
#include "toolkit/util/PlatformSettings.h"

namespace toolkit {

void ScreenAutorotation::Apply() {
    const std::optional<int> setting = PlatformSettings::GetSystemInt("accelerometer_rotation");
    // A setting that can't be read counts as locked, as does any value other than 1.
    const bool autoRotation = setting.has_value() && *setting == 1;
    engine::ScreenSettings& screen = engine::Application::Screen();
    screen.autorotateToPortrait = autoRotation;
    screen.autorotateToPortraitUpsideDown = autoRotation;
    screen.autorotateToLandscapeLeft = autoRotation;
    screen.autorotateToLandscapeRight = autoRotation;
    // With every orientation refused, automatic mode keeps the current one.
    screen.orientation = engine::ScreenOrientation::AutoRotation;
}

void ScreenAutorotation::OnAppFocus(bool focused) {
    if (focused) Apply();
}

}  // namespace toolkit
