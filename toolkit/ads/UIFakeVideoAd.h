#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "toolkit/ads/AdResult.h"

namespace engine {
class Image;
class SceneObject;
}  // namespace engine

namespace toolkit {

// A full-screen simulated video: shown by Show, it fills its gauge over
// `duration` seconds of real time (so it plays on with the game paused) and
// then shows its finish button. Finish and Skip, bound to its buttons, answer
// the callback and hide it.
class UIFakeVideoAd : public engine::Component {
public:
    AdCallback callback;
    float duration = 5.0f;  // seconds of real time
    bool canSkip = false;
    engine::Ref<engine::Image> gaugeImage;  // filled image showing progress (optional)
    engine::Ref<engine::SceneObject> finishButton;
    float startTime = 0.0f;  // real time of the Show

    UIFakeVideoAd() = default;
    // Designer fields; a copy is not showing anything.
    UIFakeVideoAd(const UIFakeVideoAd& other);

    void Visit(engine::FieldVisitor& v) override;

    void Show(AdCallback cb);
    void Finish();
    void Skip();

    // Share of the video played, 0 to 1 and beyond once it is over.
    float Progress() const;

protected:
    void OnUpdate() override;

private:
    void Refresh();
    void End(AdResult result);

    int shows_ = 0;
};

}  // namespace toolkit
