/*
 * Feeds presses, moves and releases to a world's pointer input and checks which UI object is hit,
 * clicked or dragged. The fixture builds square panels, and the tests read the shared click
 * counter or a handler's event log after the gesture. Tap sends its press and release before one
 * frame runs; Drag runs a frame after each move and one more after the release. A click is lost
 * once the pointer has moved past a small threshold, and from then on the gesture is reported as
 * drag events.
 */
#include "platform/input/Pointer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {


// Records the drag events it handles.
class DragLog : public Component {
public:
    std::vector<std::string> events;
    // Filled by OnDrag alone, so a complete drag leaves two more entries in events than here, the
    // begin and the end.
    std::vector<Vector2> deltas;

    void OnBeginDrag(const PointerEvent&) override { events.push_back("begin"); }
    void OnDrag(const PointerEvent& e) override {
        events.push_back("drag");
        deltas.push_back(e.delta);
    }
    void OnEndDrag(const PointerEvent&) override { events.push_back("end"); }
};

class PointerTest : public ::testing::Test {
protected:
    TestWorld w;

    // A UI object centred at (x, y), `size` pixels square, under `parent` (or the screen).
    SceneObject& Panel(const std::string& name, float x, float y, float size, SceneObject* parent = nullptr,
                       bool image = true) {
        SceneObject& o = w->CreateObject(name, parent);
        auto& rect = o.AddComponent<RectTransform>();
        rect.sizeDelta = {size, size};
        rect.SetWorldPosition({x, y});
        if (image) o.AddComponent<Image>();
        return o;
    }
    int Clicks(SceneObject& o) {
        auto& b = o.AddComponent<Button>();
        b.onClick.AddListener([this] { ++clicks; });
        return 0;
    }
    // The frame runs before returning, so callers can compare the click count directly afterwards.
    void Tap(Vector2 at) {
        w->input.PointerDown(at);
        w->input.PointerUp(at);
        w.Frame();
    }
    // Press at `from`, move by `by` in `steps` frames, release.
    void Drag(Vector2 from, Vector2 by, int steps) {
        w->input.PointerDown(from);
        for (int i = 1; i <= steps; ++i) {
            // Each position is computed from the start rather than from the previous move, so
            // rounding does not build up and the last move lands on from + by, where the release
            // follows.
            const float f = static_cast<float>(i) / static_cast<float>(steps);
            w->input.PointerMove(from + by * f);
            w.Frame();
        }
        w->input.PointerUp(from + by);
        w.Frame();
    }

    int clicks = 0;
};

TEST_F(PointerTest, TheTopmostObjectThatTakesInputIsHit) {
    SceneObject& back = Panel("Back", 500, 500, 400);
    SceneObject& front = Panel("Front", 500, 500, 100); // a later root, drawn over Back
    SceneObject& child = Panel("Child", 520, 500, 40, &back); // Back's child, still under Front
    SceneObject& bare = Panel("Bare", 500, 500, 20, &front, /*image=*/false);
    SceneObject& hidden = Panel("Hidden", 500, 500, 10, &front);
    hidden.SetActive(false);
    const PointerInput& p = w->input.pointer;

    EXPECT_EQ(p.HitTest(*w, {500, 500}), &front) << "no input on Bare, Hidden inactive";
    // Back reaches from 300 to 700, Front only from 450 to 550, so x = 650 lies on Back alone.
    EXPECT_EQ(p.HitTest(*w, {650, 500}), &back);
    EXPECT_EQ(p.HitTest(*w, {10, 10}), nullptr);
    // Front still covers x = 520 but no longer takes input, so the hit falls through to what lies
    // beneath it: Child, then Back.
    front.GetComponent<Image>()->raycastTarget = false;
    EXPECT_EQ(p.HitTest(*w, {520, 500}), &child) << "a later sibling's child draws over its parent";
    (void)bare;
}

TEST_F(PointerTest, ATapClicksTheNearestButtonAndADragDoesNot) {
    SceneObject& button = Panel("Button", 300, 300, 100);
    Clicks(button);
    Panel("Label", 300, 300, 50, &button); // pressed on the label, clicked on its button

    Tap({300, 300});
    EXPECT_EQ(clicks, 1);
    Tap({300, 400}); // outside
    EXPECT_EQ(clicks, 1);

    Drag({300, 300}, {5, 0}, 2); // under the threshold: still a tap
    EXPECT_EQ(clicks, 2);
    // Ends at x = 330, still inside the button's 250 to 350, so it is the distance moved and not
    // the place of release that prevents the click.
    Drag({300, 300}, {30, 0}, 3); // a drag, also ending over the button
    EXPECT_EQ(clicks, 2);

    w->input.PointerDown({300, 300});
    w->input.PointerUp({900, 900}); // released elsewhere
    w.Frame();
    EXPECT_EQ(clicks, 2);
}

TEST_F(PointerTest, ADragGoesToTheNearestHandlerAboveThePressedObjectWithTheMovementSinceTheLastEvent) {
    SceneObject& carousel = Panel("Carousel", 960, 540, 800, nullptr, /*image=*/false);
    auto& handler = carousel.AddComponent<DragLog>();
    SceneObject& content = Panel("Content", 960, 540, 800, &carousel, /*image=*/false);
    // The one object here with an image, so the press hits it, and the search for a handler passes
    // Content, which has none, to reach Carousel.
    Panel("Item", 960, 540, 200, &content);

    // One move covers 7.7 pixels and two cover 15.5, so moves 2 to 16 give 15 drag events, and
    // begin and end make 17. The last moves lie left of Item's edge at x = 860, yet still reach
    // the handler.
    Drag({960, 540}, {-120, 30}, 16); // steps of 7.7 pixels: the second crosses the threshold
    ASSERT_EQ(handler.events.size(), 17u);
    EXPECT_EQ(handler.events.front(), "begin");
    EXPECT_EQ(handler.events.back(), "end");
    ASSERT_EQ(handler.deltas.size(), 15u);
    float x = 0, y = 0;
    for (Vector2 d : handler.deltas) {
        x += d.x;
        y += d.y;
    }
    EXPECT_FLOAT_EQ(x, -120);
    EXPECT_FLOAT_EQ(y, 30);
    EXPECT_FLOAT_EQ(handler.deltas[0].x, -15) << "the first drag event carries the way from the press";
    EXPECT_FLOAT_EQ(handler.deltas[1].x, -7.5f);

    handler.events.clear();
    Drag({100, 100}, {-120, 0}, 4); // pressed on nothing
    EXPECT_TRUE(handler.events.empty());
}

TEST_F(PointerTest, PointsThatAreNotNumbersAreDropped) {
    SceneObject& button = Panel("Button", 300, 300, 100);
    Clicks(button);
    w->input.PointerDown({NAN, 300});
    w->input.PointerDown({300, 300});
    // Had this move counted, the distance would be past the threshold and the release below would
    // no longer click.
    w->input.PointerMove({INFINITY, 0});
    w->input.PointerUp({300, 300});
    w.Frame();
    EXPECT_EQ(clicks, 1);
}

} // namespace
