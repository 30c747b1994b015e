/*
 * Finds the rating page configured for the running platform and asks the application to open it.
 */
#include "toolkit/ads/RatingManager.h"

#include "engine/platform/Application.h"
#include "engine/platform/Log.h"

namespace toolkit {

void RatingManager::Visit(engine::FieldVisitor& v) { engine::Field(v, "conf", conf); }

bool RatingManager::OpenRating() {
    const engine::RuntimePlatform platform = engine::Application::Platform();
    if (conf) {
        for (const RatingPlatformConf& entry : conf->platformsConf) {
            // The first matching entry decides: if its page cannot be opened, the result is false
            // and later entries are not tried. The error below is therefore logged only when no
            // entry matches or conf is null.
            if (entry.platform != platform) continue;
            // The application refuses anything but http and https, and uses no shell.
            return engine::Application::OpenURL(entry.ratingUrl);
        }
    }
    engine::Log::Error("OpenRating called but no conf defined for current platform.", this);
    return false;
}

void RatingManager::TryOpenRating() {
    if (RatingManager* manager = Instance())
        manager->OpenRating();
    else
        engine::Log::Error("TryOpenRating but there is not RatingManager instance in the scene.");
}

}  // namespace toolkit
