#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "toolkit/ads/AdResult.h"

namespace toolkit {
class TextWrapper;
class UIFakeVideoAd;
}  // namespace toolkit

namespace game {

// The desktop's ads in the game scene (template ui/ads/VideoAd): plays a
// rewarded video or an interstitial as a full-screen simulated video over
// everything, with a countdown and a close button that is always there.
// Closing a rewarded video before its end means "not watched", after its end
// "watched"; the answer comes once, on a frame after the request. Registers
// itself with the desktop publisher services at creation.
class DesktopAdPresenter : public engine::Component {
public:
    enum class Kind { None, Rewarded, Interstitial };

    engine::Ref<toolkit::UIFakeVideoAd> video;
    engine::Ref<toolkit::TextWrapper> countdown;  // written from the locale's texts
    float rewardedSeconds = 5.0f;      // real seconds before a reward is earned
    float interstitialSeconds = 3.0f;  // real seconds an interstitial plays

    DesktopAdPresenter() = default;
    // Designer fields; a copy shows nothing.
    DesktopAdPresenter(const DesktopAdPresenter& other);

    void Visit(engine::FieldVisitor& v) override;

    // False when nothing is shown: while another ad shows (then this request
    // gets no answer: ask only when !IsShowing()), or without a video (then it
    // is answered "not watched" on the next frame).
    bool ShowRewarded(const std::string& type, std::function<void(bool watched)> onDone);
    bool ShowInterstitial();
    // From the request until its answer has been given.
    bool IsShowing() const { return request_.has_value(); }
    Kind ShowingKind() const { return request_ ? request_->kind : Kind::None; }
    const std::string& ShowingType() const;

    // The close button: before the end it skips, after it finishes.
    void Close();

protected:
    void OnCreate() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    struct Request {
        Kind kind = Kind::None;
        std::string type;
        std::function<void(bool)> onDone;
        long long frame = 0;          // the frame it was asked in
        std::optional<bool> watched = {};  // set once the video has ended
    };
    bool Show(Request request, float seconds);
    void OnVideoEnded(toolkit::AdResult result);
    void RefreshCountdown();
    void Deliver();

    std::optional<Request> request_;
};

}  // namespace game
