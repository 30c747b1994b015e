/*
 * Feeds touches, mouse states, keys and text into the engine's input, ticks a real scene, and
 * checks which interface objects are hit and what their handlers report. The fixture builds a
 * scene with an event system and one canvas, and each simulated frame begins the input frame,
 * feeds it, then ticks. Hit tests can be asked between frames, while presses, clicks and focus
 * come out of the ticks. Touch helpers use touch id 0 throughout, so a gesture must end before the
 * next begins.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiText.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Records what a hold-style handler hears.
class PressRecorder : public Component, public IPointerHandler {
public:
    // Grows in call order until a test clears it, so comparing the whole list checks the order and
    // also that nothing extra was heard.
    std::vector<std::string> heard;
    void OnPointerDown(const PointerEventData&) override { heard.push_back("down"); }
    void OnPointerUp(const PointerEventData&) override { heard.push_back("up"); }
    void OnPointerClick(const PointerEventData&) override { heard.push_back("click"); }
};

// A screen of 1080 x 1920 (one pixel per canvas unit) with an event system.
class UiEventTest : public ::testing::Test {
protected:
    // Time and Input hold static state that outlives the fixture, so both are reset before the
    // scene is filled.
    void SetUp() override {
        Time::Reset();
        Input::Reset();
        scene.CreateObject("EventSystem")->AddComponent<EventSystem>();
        canvas = MakeCanvas("Canvas", 0);
    }
    void TearDown() override { Input::Reset(); }

    Canvas* MakeCanvas(const std::string& name, int sortingOrder) {
        auto* c = scene.CreateObject(name)->AddComponent<Canvas>();
        c->sortingOrder = sortingOrder;
        return c;
    }
    // A square image of `size` centred on the screen point.
    Image* MakeImage(const std::string& name, Component* parent, glm::vec2 center, float size = 200) {
        SceneObject* o = scene.CreateObject(name, &parent->GetTransform());
        auto* r = o->AddComponent<UiRect>();
        r->anchorMin = r->anchorMax = glm::vec2(0.0f);
        r->sizeDelta = glm::vec2(size);
        // Anchored to the parent's bottom-left corner.
        UiRect* parentRect = parent->Owner().GetComponent<UiRect>();
        // With both anchors at the parent's bottom-left, the anchored position is the screen point
        // minus that corner. For a child at (500, 500) in a 400-wide parent centred on the same
        // point, the corner is (300, 300) and the position (200, 200). A parent without a UiRect
        // counts as starting at (0, 0). The subtraction relies on one pixel per canvas unit.
        r->SetAnchoredPosition(center - (parentRect ? parentRect->CanvasRect().min : glm::vec2(0.0f)));
        return o->AddComponent<Image>();
    }
    std::vector<std::string> HitNames(glm::vec2 p) {
        std::vector<std::string> names;
        for (const UiRaycastHit& hit : EventSystem::RaycastAll(p)) names.push_back(hit.graphic->Owner().Name());
        return names;
    }
    // Feeding has to sit between BeginFrame and Tick so that the tick sees this frame's input. The
    // check on feed matters because calling an empty std::function throws; a frame without feed is
    // an idle one.
    void Frame(const std::function<void()>& feed = {}) {
        Input::BeginFrame();
        if (feed) feed();
        scene.Tick(kFrame);
    }
    void Touch(glm::vec2 p, TouchPhase phase) {
        Frame([&] { Input::FeedTouch(0, p, phase); });
    }
    // Takes three frames: press, release, and an idle one. The idle frame lets the ended touch go,
    // so the next tap starts with nothing left over from this one.
    void Tap(glm::vec2 down, glm::vec2 up) {
        Touch(down, TouchPhase::Began);
        Touch(up, TouchPhase::Ended);
        Frame();
    }

    // Owns the objects that the raw pointers in these tests refer to, including canvas below.
    Scene scene;
    Canvas* canvas = nullptr;
};

// Sorting order wins over creation order: Under is made last yet comes last in the list, since its
// order is -1. Back spans 300 to 700 on both axes while Front, Popup and Under span 400 to 600, so
// (680, 680) reaches Back alone.
TEST_F(UiEventTest, HitsComeFrontToBackBySortingThenDrawingOrder) {
    Image* back = MakeImage("Back", canvas, {500, 500}, 400);
    MakeImage("ChildOfBack", back, {500, 500}, 50);  // drawn after Back, before Front
    MakeImage("Front", canvas, {500, 500});
    Canvas* popup = MakeCanvas("Popup", 5);
    MakeImage("Popup", popup, {500, 500});
    Canvas* under = MakeCanvas("Under", -1);
    MakeImage("Under", under, {500, 500});

    EXPECT_EQ(HitNames({500, 500}), (std::vector<std::string>{"Popup", "Front", "ChildOfBack", "Back", "Under"}));
    EXPECT_EQ(HitNames({680, 680}), (std::vector<std::string>{"Back"}));
    EXPECT_TRUE(HitNames({900, 900}).empty());
    EXPECT_TRUE(EventSystem::IsPointerOverUi({500, 500}));
    EXPECT_FALSE(EventSystem::IsPointerOverUi({900, 900}));
}

// Each image here covers (500, 500), so a name absent from the list was skipped for its state and
// not for its place. OffCanvas would come first with sorting order 9 if its canvas were enabled.
TEST_F(UiEventTest, HitsSkipWhatCannotBeHit) {
    MakeImage("Plain", canvas, {500, 500}, 400);
    MakeImage("NotATarget", canvas, {500, 500})->raycastTarget = false;
    MakeImage("Disabled", canvas, {500, 500})->SetEnabled(false);
    MakeImage("Hidden", canvas, {500, 500})->Owner().SetActive(false);
    Image* group = MakeImage("Group", canvas, {500, 500});
    auto* cg = group->Owner().AddComponent<CanvasGroup>();
    cg->blocksRaycasts = false;
    MakeImage("InGroup", group, {500, 500});
    Image* again = MakeImage("OptsBackIn", group, {500, 500});
    auto* inner = again->Owner().AddComponent<CanvasGroup>();
    // Cuts this object off from the outer group, so it stays hittable while cg takes Group and
    // InGroup out.
    inner->ignoreParentGroups = true;
    Canvas* off = MakeCanvas("Off", 9);
    MakeImage("OffCanvas", off, {500, 500});
    off->SetEnabled(false);

    EXPECT_EQ(HitNames({500, 500}), (std::vector<std::string>{"OptsBackIn", "Plain"}));
    cg->alpha = 0.0f;  // transparency does not matter, only blocksRaycasts
    cg->blocksRaycasts = true;
    EXPECT_EQ(HitNames({500, 500}), (std::vector<std::string>{"OptsBackIn", "InGroup", "Group", "Plain"}));
}

// A hit test lays the interface out again first: what moved or appeared
// since the frame's layout is hit where it is now.
TEST_F(UiEventTest, HitTestsSeeWhatChangedSinceTheLastLayout) {
    Image* coin = MakeImage("Coin", canvas, {200, 200}, 100);
    // Gives the coin one regular layout first. No further frame runs in this test, so each later
    // change can only be noticed by the hit test itself.
    Frame();
    EXPECT_EQ(HitNames({200, 200}), (std::vector<std::string>{"Coin"}));
    coin->GetTransform().SetLocalPosition({-340, -460, 0});  // a flight's step: canvas centre - (540, 960)
    EXPECT_EQ(HitNames({200, 500}), (std::vector<std::string>{"Coin"}));
    EXPECT_TRUE(HitNames({200, 200}).empty());
    // The width now runs from -100 to 500 around x = 200, so x = 450 is inside; at the old size of
    // 100 it ended at 250.
    coin->Rect()->sizeDelta = {600, 100};  // grown from code
    EXPECT_EQ(HitNames({450, 500}), (std::vector<std::string>{"Coin"}));
    Image* late = MakeImage("Late", canvas, {800, 800}, 100);
    late->Owner().SetActive(false);
    EXPECT_TRUE(HitNames({800, 800}).empty());
    late->Owner().SetActive(true);
    EXPECT_EQ(HitNames({800, 800}), (std::vector<std::string>{"Late"}));
    auto* group = late->Owner().AddComponent<CanvasGroup>();
    group->blocksRaycasts = false;
    EXPECT_TRUE(HitNames({800, 800}).empty());
}

// One gesture with the two interactable flags in force during it, and the clicks it must give.
struct TapCase {
    const char* what;
    glm::vec2 down, up;
    bool interactable;
    bool groupInteractable;
    int clicks;
};

TEST_F(UiEventTest, ButtonClicksOnlyForAPressAndReleaseOnItWhenInteractable) {
    Image* panel = MakeImage("Panel", canvas, {540, 960}, 1000);
    auto* group = panel->Owner().AddComponent<CanvasGroup>();
    Image* face = MakeImage("Play", panel, {540, 960});
    auto* button = face->Owner().AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    // The button spans x 440 to 640 and y 860 to 1060, so alsoOn is still inside. The point off
    // misses the button but still lands on the panel, which reaches up to y 1460; sliding off is
    // therefore tested against a release over other interface.
    const glm::vec2 on(540, 960), alsoOn(600, 1000), off(540, 1300);
    const std::vector<TapCase> cases = {
        {"tap", on, on, true, true, 1},
        {"moved but stayed on", on, alsoOn, true, true, 1},
        {"slid off before release", on, off, true, true, 0},
        {"slid on before release", off, on, true, true, 0},
        {"not interactable", on, on, false, true, 0},
        {"group not interactable", on, on, true, false, 0},
    };
    for (const TapCase& c : cases) {
        // The counter and both flags are set anew for each row, so no row depends on the one
        // before.
        clicks = 0;
        button->interactable = c.interactable;
        group->interactable = c.groupInteractable;
        Tap(c.down, c.up);
        EXPECT_EQ(clicks, c.clicks) << c.what;
    }
    // From code, the same rules.
    button->interactable = true;
    // The last row left the group non-interactable.
    group->interactable = true;
    clicks = 0;
    EXPECT_TRUE(button->Click());
    button->Owner().SetActive(false);
    EXPECT_FALSE(button->Click());
    // One click in total: the refused call on the inactive object did not reach the listener.
    EXPECT_EQ(clicks, 1);
}

// The recorder and the button sit on the same object and both react to one press. The icon covers
// the touched point but has no handler, so the press climbs to its parent.
TEST_F(UiEventTest, PressGoesToTheNearestHandlerAboveTheTopHit) {
    Image* face = MakeImage("Hold", canvas, {540, 960}, 300);
    auto* holder = face->Owner().AddComponent<PressRecorder>();
    auto* button = face->Owner().AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    MakeImage("Icon", face, {540, 960}, 100);  // a picture on the button, no handler of its own

    Touch({540, 960}, TouchPhase::Began);
    EXPECT_EQ(holder->heard, (std::vector<std::string>{"down"}));
    EXPECT_TRUE(button->IsPressed());
    Touch({540, 1500}, TouchPhase::Moved);  // held, slid away
    Touch({540, 1500}, TouchPhase::Ended);  // up still reaches it, no click
    EXPECT_EQ(holder->heard, (std::vector<std::string>{"down", "up"}));
    EXPECT_FALSE(button->IsPressed());

    holder->heard.clear();
    Tap({540, 960}, {540, 960});  // on the icon: the button's object gets it all
    EXPECT_EQ(holder->heard, (std::vector<std::string>{"down", "up", "click"}));
    // The counter is never cleared here, so 1 also proves that the earlier press, released off the
    // button, gave no click.
    EXPECT_EQ(clicks, 1);

    holder->heard.clear();
    Touch({540, 960}, TouchPhase::Began);
    Touch({540, 960}, TouchPhase::Canceled);  // the system took the touch: no click
    EXPECT_EQ(holder->heard, (std::vector<std::string>{"down", "up"}));
}

TEST_F(UiEventTest, MouseWithoutTouchesClicksToo) {
    auto* button = MakeImage("Ok", canvas, {300, 300})->Owner().AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    Frame([] { Input::FeedPointer({300, 300}, true); });
    // The id -1 stands for the mouse pointer; real touches count from 0.
    EXPECT_TRUE(EventSystem::IsTouchOwnedByUi(-1));
    Frame([] { Input::FeedPointer({310, 300}, false); });
    EXPECT_EQ(clicks, 1);
    // Standing in for touch 0, the mouse is handled once, as the touch.
    Frame([] { Input::FeedMouseAsTouch(300, 300, true); });
    Frame([] { Input::FeedMouseAsTouch(300, 300, false); });
    // The count carries on from the first click. A mouse handled both as pointer and as touch
    // would make it 3.
    EXPECT_EQ(clicks, 2);
}

TEST_F(UiEventTest, ATouchThatBeganOverTheInterfaceStaysItsForItsWholeLife) {
    // A plain image with no handler is enough to claim a touch.
    MakeImage("Hud", canvas, {540, 1800});
    Touch({540, 1800}, TouchPhase::Began);
    EXPECT_TRUE(EventSystem::IsTouchOwnedByUi(0));
    Touch({540, 600}, TouchPhase::Moved);  // dragged out over the game
    EXPECT_TRUE(EventSystem::IsTouchOwnedByUi(0));
    Touch({540, 600}, TouchPhase::Ended);
    EXPECT_TRUE(EventSystem::IsTouchOwnedByUi(0));  // ending this frame
    Frame();
    EXPECT_FALSE(EventSystem::IsTouchOwnedByUi(0));

    // The id 0 is used again, but ownership is decided afresh where the new touch begins.
    Touch({540, 600}, TouchPhase::Began);  // begins over the game
    EXPECT_FALSE(EventSystem::IsTouchOwnedByUi(0));
    Touch({540, 1800}, TouchPhase::Moved);  // passing over the interface changes nothing
    EXPECT_FALSE(EventSystem::IsTouchOwnedByUi(0));
}

TEST_F(UiEventTest, ToggleSetFromCodeIsQuietAndATapNotifies) {
    Image* box = MakeImage("Sound", canvas, {540, 960});
    auto* toggle = box->Owner().AddComponent<Toggle>();
    Image* check = MakeImage("Check", box, {540, 960}, 50);
    toggle->graphic = check;
    std::vector<bool> heard;
    toggle->onValueChanged.Add([&](bool on) { heard.push_back(on); });

    // The quiet setter still switches the check graphic on; only the event is held back.
    toggle->SetIsOn(true);
    EXPECT_TRUE(toggle->isOn);
    EXPECT_TRUE(check->Enabled());
    EXPECT_TRUE(heard.empty());
    toggle->SetIsOnWithNotify(true);  // no change, no event
    EXPECT_TRUE(heard.empty());

    // Lands on the check image, which has no handler, so the tap goes up to the toggle on the box.
    Tap({540, 960}, {540, 960});
    EXPECT_FALSE(toggle->isOn);
    EXPECT_FALSE(check->Enabled());
    toggle->interactable = false;
    Tap({540, 960}, {540, 960});
    // The single false comes from the first tap; the one made while not interactable adds nothing.
    EXPECT_EQ(heard, (std::vector<bool>{false}));
}

TEST_F(UiEventTest, InputFieldEditsWhileFocusedAndReportsTheEnd) {
    Image* box = MakeImage("Password", canvas, {540, 960}, 300);
    auto* field = box->Owner().AddComponent<InputField>();
    auto* shown = scene.CreateObject("Text", &box->GetTransform())->AddComponent<UiText>();
    field->textComponent = shown;
    field->isPassword = true;
    field->characterLimit = 4;
    std::vector<std::string> ended;
    field->onEndEdit.Add([&](const std::string& text) { ended.push_back(text); });

    InputField::SendText("ignored");  // nothing focused
    Tap({540, 960}, {540, 960});
    EXPECT_TRUE(field->IsFocused());
    // The limit counts characters, not bytes: a, b, the two-byte letter and x make four characters
    // in five bytes, and yz is dropped. The mask follows the same count, hence four stars and not
    // five. The x also ends the hex escape; a letter from a to f there would be read as part of
    // it.
    InputField::SendText("ab\xC3\xA9xyz");  // 4 characters kept, one of them two bytes
    EXPECT_EQ(field->text, "ab\xC3\xA9x");
    EXPECT_EQ(shown->text, "****");
    // One key press per frame. The first removes x, the second the two-byte letter whole; deleting
    // by bytes would leave a broken half behind.
    for (int i = 0; i < 2; ++i)
        Frame([] {
            Input::FeedKeyDown(Key::Backspace);
            Input::FeedKeyUp(Key::Backspace);
        });
    EXPECT_EQ(field->text, "ab");
    Frame([] { Input::FeedKeyDown(Key::Return); });
    EXPECT_EQ(ended, (std::vector<std::string>{"ab"}));
    EXPECT_FALSE(field->IsFocused());

    Tap({540, 960}, {540, 960});
    Tap({100, 100}, {100, 100});  // a press elsewhere ends the edit
    // The second entry repeats the text although nothing was typed: the event reports the end of
    // an edit, not a change.
    EXPECT_EQ(ended, (std::vector<std::string>{"ab", "ab"}));
}

}  // namespace
