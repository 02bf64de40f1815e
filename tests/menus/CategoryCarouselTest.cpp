/*
 * Drives the carousel with a simulated pointer and fixed frame times, then reads the row's
 * position and the items' scales. One second after the start the carousel collects the children of
 * its content, spaces them 300 apart and centres item 0; before that it knows no items. A drag
 * moves the content's x directly, and releasing it starts a glide that centres the nearest item,
 * so item i is centred when the content stands at -300 x i. Expected positions below follow from
 * that formula.
 */
#include "menus/CategoryCarousel.h"
#include "platform/ui/Image.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// The carousel's private steps, for the cases no pointer can reach.
struct CategoryCarouselAccess {
    // The struct stands outside the unnamed namespace, so that the carousel's header can name it
    // as a friend and open its private members to these calls.
    static void CenterOn(CategoryCarousel& c, int index, bool instant) { c.CenterOn(index, instant); }
    [[nodiscard]] static bool Snapping(const CategoryCarousel& c) { return c.snapping; }
    [[nodiscard]] static std::size_t ItemCount(const CategoryCarousel& c) { return c.items.size(); }
};

namespace {

using Access = CategoryCarouselAccess;

// 1/64 s: a binary fraction, so frame counts and easing factors (12/64) are exact.
constexpr double kDt = 1.0 / 64;
constexpr Vector2 kCentre{960, 540}; // the middle of the default 1920 x 1080 screen

// The carousel at the middle of the screen with a background that takes presses, its
// content as its child, and `count` items
// that the scene data left anchored at a corner, so the set-up shows in their fields.
struct Row {
    // Kept apart from the fixture so that a test can build further rows, each with its own world,
    // clock and log.
    TestWorld w;
    CategoryCarousel* carousel = nullptr;
    RectTransform* content = nullptr;
    std::vector<RectTransform*> items;

    // `inactive` holds indices into the items created here, so each must be below `count`. They
    // are switched off only after the whole row exists.
    void Build(int count, const std::vector<int>& inactive = {}) {
        SceneObject& root = w->CreateObject("Carousel");
        root.AddComponent<RectTransform>().sizeDelta = {1600, 400};
        root.AddComponent<Image>(); // takes presses between and before the items
        SceneObject& row = w->CreateObject("Content", &root);
        content = &row.AddComponent<RectTransform>();
        // Anchors and pivot differ from the centred 0.5 that the set-up writes, and the y of 7
        // shows later whether something touched the vertical position.
        content->anchorMin = {0, 0};
        content->anchorMax = {1, 1};
        content->pivot = {0, 1};
        content->sizeDelta = {0, 0};
        content->anchoredPosition = {0, 7};
        for (int i = 0; i < count; ++i) AddItem(row, "Item" + std::to_string(i));
        for (int i : inactive) items[static_cast<std::size_t>(i)]->Owner().SetActive(false);
        carousel = &root.AddComponent<CategoryCarousel>();
        // Set after the component is added, which is early enough because the content is not read
        // until the set-up a second later.
        carousel->content = content;
    }
    RectTransform& AddItem(SceneObject& row, const std::string& name) {
        SceneObject& o = w->CreateObject(name, &row);
        auto& rect = o.AddComponent<RectTransform>();
        rect.anchorMin = rect.anchorMax = rect.pivot = {0, 0};
        rect.sizeDelta = {200, 200};
        // Marks an item that has not been laid out: no place in the row has this position.
        rect.anchoredPosition = {5, 5};
        o.AddComponent<Image>();
        // Creation order gives the index, which the tests use as the item's place in the row.
        items.push_back(&rect);
        return rect;
    }
    // Past the one-second set-up.
    void LayOut() { RunFor(1.1); }
    void RunFor(double seconds, double dt = kDt) { w.Run(seconds, dt); }
    [[nodiscard]] float X() const { return content->anchoredPosition.x; }
    // Reads x only; the test of the scales also checks z.
    [[nodiscard]] float Scale(std::size_t i) const { return items[i]->Owner().transform.localScale.x; }

    // The pointer pressed at the centre and moved by `by` in `steps` frames, not released.
    void DragBy(Vector2 by, int steps) {
        w->input.PointerDown(kCentre);
        for (int i = 1; i <= steps; ++i) {
            // The fraction ends at exactly 1, so the last frame puts the pointer precisely at
            // `by`. For -150 in 10 steps the pointer moves 15 px a frame.
            w->input.PointerMove(kCentre + by * (static_cast<float>(i) / static_cast<float>(steps)));
            w.Frame(kDt);
        }
    }
    // `at` should be where the drag ended, or the release would add a further move. The frame
    // length can be chosen because the glide already advances in this frame.
    void Release(Vector2 at, double dt = kDt) {
        w->input.PointerUp(at);
        w.Frame(dt);
    }
    void Swipe(Vector2 by, int steps = 10) {
        DragBy(by, steps);
        Release(kCentre + by);
    }
};

class CategoryCarouselTest : public ::testing::Test, protected Row {};

TEST_F(CategoryCarouselTest, OneSecondInTheItemsAreLaidOutAndItemZeroIsCentredAtOnce) {
    Build(4);
    // Stops short of the second; with the 0.2 s below the clock passes it at about 1.1 s.
    RunFor(0.9);
    EXPECT_EQ(items[1]->anchoredPosition, (Vector2{5, 5})) << "not before the second is over";
    EXPECT_EQ(Access::ItemCount(*carousel), 0u);
    RunFor(0.2);
    ASSERT_EQ(Access::ItemCount(*carousel), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(items[i]->anchorMin, (Vector2{0.5f, 0.5f}));
        EXPECT_EQ(items[i]->anchorMax, (Vector2{0.5f, 0.5f}));
        EXPECT_EQ(items[i]->pivot, (Vector2{0.5f, 0.5f}));
        // The default spacing of 300 puts the items at 0, 300, 600 and 900.
        EXPECT_EQ(items[i]->anchoredPosition, (Vector2{300.0f * static_cast<float>(i), 0}));
    }
    EXPECT_EQ(content->anchorMin, (Vector2{0.5f, 0.5f}));
    EXPECT_EQ(content->anchorMax, (Vector2{0.5f, 0.5f}));
    EXPECT_EQ(content->pivot, (Vector2{0.5f, 0.5f}));
    EXPECT_EQ(content->anchoredPosition, (Vector2{0, 7})) << "item 0 centred, the y kept";
    // The first centring is a jump, not a glide, so nothing is left to animate but the scale of
    // item 0.
    EXPECT_FALSE(Access::Snapping(*carousel));
    EXPECT_GT(Scale(0), 0.7f) << "eases toward the centre scale";
    EXPECT_LT(Scale(0), 1.2f) << "without jumping";
    EXPECT_FLOAT_EQ(Scale(1), 0.7f);
    EXPECT_TRUE(w.log.lines.empty());
}

// The goal falls in a straight line from 1.2 to 0.7 over one spacing and stays there. At -375,
// item 1 (at 300) is 75 from the centre, a quarter of 300, giving 1.2 - 0.25 x 0.5 = 1.075; item 2
// is 225 away, giving 1.2 - 0.75 x 0.5 = 0.825.
TEST_F(CategoryCarouselTest, ScalesEaseTowardTheirValueByDistanceFromTheCentre) {
    Build(4);
    LayOut();
    struct Case {
        float contentX;
        std::vector<float> scales;
    };
    // With the defaults: 1.2 at the centre, 0.95 half a spacing away, 0.7 one or more away.
    const std::vector<Case> cases = {
        {0, {1.2f, 0.7f, 0.7f, 0.7f}},
        {-450, {0.7f, 0.95f, 0.95f, 0.7f}},
        {-750, {0.7f, 0.7f, 0.95f, 0.95f}},
        {-900, {0.7f, 0.7f, 0.7f, 1.2f}},
        {-1500, {0.7f, 0.7f, 0.7f, 0.7f}},
        {-375, {0.7f, 1.075f, 0.825f, 0.7f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.contentX);
        // Writes the position without a drag, so no release follows and no glide pulls the row to
        // an item while the scales settle.
        content->anchoredPosition.x = c.contentX;
        RunFor(2);
        for (std::size_t i = 0; i < 4; ++i) {
            EXPECT_NEAR(Scale(i), c.scales[i], 1e-4) << "item " << i;
            EXPECT_NEAR(items[i]->Owner().transform.localScale.z, c.scales[i], 1e-4) << "all three axes";
        }
    }
}

// At -160 item 0 is 160 away and item 1 only 140, so item 1 wins. At -750 items 2 and 3 are both
// 150 away and the lower index is taken. Outside the row the nearest item is the first or the
// last.
TEST_F(CategoryCarouselTest, ADragEndCentresTheNearestItemAndTheLowerOneOnATie) {
    struct Case {
        float dx;
        float target; // the content's x once centred
    };
    const std::vector<Case> cases = {
        {-150, 0},     // halfway between items 0 and 1
        {-160, -300},  // nearer to item 1
        {-750, -600},  // halfway between 2 and 3
        {400, 0},      // before the first item
        {-3000, -1200}, // past the last
    };
    for (Case c : cases) {
        SCOPED_TRACE(c.dx);
        // A new row for each case starts at x = 0, so the pointer's offset is also the content's
        // position. For -3000 the pointer ends far outside the screen and the drag still counts.
        Row r;
        r.Build(5);
        r.LayOut();
        r.DragBy({c.dx, 0}, 10);
        EXPECT_FLOAT_EQ(r.X(), c.dx) << "the row follows the finger";
        r.Release(kCentre + Vector2{c.dx, 0});
        // Right after the release the row is either still gliding or has arrived already; the
        // exact position is checked once the glide has had time to end.
        EXPECT_TRUE(Access::Snapping(*r.carousel) || r.X() == c.target);
        r.RunFor(2);
        EXPECT_EQ(r.X(), c.target) << "set exactly once within 0.1";
        EXPECT_FALSE(Access::Snapping(*r.carousel));
        EXPECT_EQ(r.content->anchoredPosition.y, 7.0f);
    }
}

TEST_F(CategoryCarouselTest, ASingleItemIsCentredWhateverTheDrag) {
    Build(1);
    LayOut();
    // One drag to each side; with no neighbour to go to, item 0 is the nearest at any distance.
    for (float dx : {-700.0f, 400.0f}) {
        Swipe({dx, 0});
        RunFor(2);
        EXPECT_EQ(X(), 0.0f);
    }
}

TEST_F(CategoryCarouselTest, CenterOnClampsItsIndexToTheItems) {
    Build(5);
    LayOut();
    struct Case {
        int index;
        float x;
    };
    // Valid indices are 0 to 4, so 99 becomes 4 and gives -300 x 4 = -1200. The last case starts
    // from -1200, so its 0 cannot be left over from the case before.
    for (Case c : {Case{-3, 0}, Case{99, -1200}, Case{2, -600}, Case{4, -1200}, Case{-1, 0}}) {
        SCOPED_TRACE(c.index);
        Access::CenterOn(*carousel, c.index, true);
        EXPECT_EQ(X(), c.x);
        EXPECT_FALSE(Access::Snapping(*carousel));
    }
    Access::CenterOn(*carousel, 7, false);
    EXPECT_TRUE(Access::Snapping(*carousel)) << "a glide toward the last item";
    // Each frame closes 12/64 of the remaining gap, so 1200 px shrink below 0.1 after about 46
    // frames; 2 s hold 128.
    RunFor(2);
    EXPECT_EQ(X(), -1200.0f);
}

TEST_F(CategoryCarouselTest, AFrameLongEnoughReachesTheTargetAtOnceAndTheScalesInTheNext) {
    Build(3);
    LayOut();
    // Leaves item 1 100 px from the centre and item 0 200 px, so the target is -300.
    DragBy({-200, 0}, 10);
    Release(kCentre + Vector2{-200, 0}, 1.0 / 12); // frame time x snapSpeed = 1
    EXPECT_EQ(X(), -300.0f);
    EXPECT_FALSE(Access::Snapping(*carousel));
    // Without the clamp a factor above 1 would carry the scales past their goals.
    w.Frame(0.5); // over 1: clamped
    EXPECT_FLOAT_EQ(Scale(0), 0.7f);
    EXPECT_FLOAT_EQ(Scale(1), 1.2f);
    EXPECT_FLOAT_EQ(Scale(2), 0.7f);
}

TEST_F(CategoryCarouselTest, OnlyTheHorizontalPartOfADragMovesTheRow) {
    Build(3);
    LayOut();
    // The release after this drag still centres the nearest item, but that is item 0, which is
    // centred already.
    DragBy({0, -200}, 10);
    EXPECT_EQ(content->anchoredPosition, (Vector2{0, 7})) << "a vertical drag";
    Release(kCentre + Vector2{0, -200});
    RunFor(1);
    EXPECT_EQ(content->anchoredPosition, (Vector2{0, 7}));

    DragBy({-240, 180}, 10);
    EXPECT_EQ(content->anchoredPosition, (Vector2{-240, 7})) << "a diagonal drag";
    Release(kCentre + Vector2{-240, 180});
    RunFor(2);
    // From -240 item 1 is 60 away and item 0 is 240, so the row goes on to -300; neither drag nor
    // glide alters the y.
    EXPECT_EQ(content->anchoredPosition, (Vector2{-300, 7}));
}

TEST_F(CategoryCarouselTest, ADragBeginStopsTheGlideAndTheGlideStandsStillAtTimeScaleZero) {
    Build(3);
    LayOut();
    Swipe({-200, 0});
    const float gliding = X();
    ASSERT_TRUE(Access::Snapping(*carousel));
    w->time.timeScale = 0;
    // Frames keep running, but with a time scale of zero no game time passes, so each glide step
    // has length zero. The glide is paused, not cancelled.
    RunFor(0.5);
    EXPECT_EQ(X(), gliding) << "frozen with the game";
    w->time.timeScale = 1;

    w->input.PointerDown(kCentre);
    w->input.PointerMove(kCentre + Vector2{12, 0}); // a drag begins and moves 12 px
    w.Frame(kDt);
    EXPECT_FALSE(Access::Snapping(*carousel));
    const float held = X();
    RunFor(0.5);
    EXPECT_EQ(X(), held) << "held under the finger";
    Release(kCentre + Vector2{12, 0});
    RunFor(2);
    // 12 px back leave the row still past -150, the midpoint, so item 1 is nearest and the release
    // starts the glide anew.
    EXPECT_EQ(X(), -300.0f);
}

TEST_F(CategoryCarouselTest, InactiveChildrenTakeTheirPlaceAndCanBeCentred) {
    Build(4, /*inactive=*/{2});
    LayOut();
    EXPECT_EQ(items[2]->anchoredPosition, (Vector2{600, 0}));
    // Had the inactive item lost its place, this one would stand at 600.
    EXPECT_EQ(items[3]->anchoredPosition, (Vector2{900, 0}));
    // Ends 20 px past item 2, which is therefore the nearest even though it is not shown.
    Swipe({-620, 0});
    RunFor(2);
    EXPECT_EQ(X(), -600.0f);
    EXPECT_NEAR(Scale(2), 1.2f, 1e-4) << "the inactive item scales like the others";
}

TEST_F(CategoryCarouselTest, WithNoItemsADragEndLeavesTheRowWhereTheDragLeftIt) {
    Build(3);
    Swipe({-200, 0}); // before the set-up
    // The swipe and this wait together stay under one second, so the drag ends while the list of
    // items is still empty and there is nothing to centre.
    RunFor(0.5);
    EXPECT_EQ(X(), -200.0f);

    // The other way to have no items: here the set-up does run, finds no children and says so
    // once.
    Row empty;
    empty.Build(0);
    empty.LayOut();
    EXPECT_EQ(empty.w.log.Texts(LogLevel::Warning),
              (std::vector<std::string>{"CategoryCarousel on 'Carousel': 'Content' has no items to lay out; the row stays where it is"}));
    empty.Swipe({-200, 0});
    empty.RunFor(1);
    EXPECT_EQ(empty.X(), -200.0f);
}

TEST_F(CategoryCarouselTest, AChildWithoutARectangleIsLeftOutOfTheRowWithOneError) {
    Build(2);
    SceneObject& row = content->Owner();
    // Created between Item1 and Item2, so it is the third of four children. Places are counted by
    // items and not by children, or Item2 would land at 900.
    w->CreateObject("Spacer", &row);
    AddItem(row, "Item2");
    LayOut();
    // Further frames after the set-up show that the error is not logged again.
    RunFor(1);
    EXPECT_EQ(w.log.Texts(LogLevel::Error),
              (std::vector<std::string>{
                  "CategoryCarousel on 'Carousel': child 'Spacer' of 'Content' has no RectTransform; it is left out of the row"}));
    EXPECT_EQ(Access::ItemCount(*carousel), 3u);
    EXPECT_EQ(items[2]->anchoredPosition, (Vector2{600, 0})) << "the next item takes the next place";
}

TEST_F(CategoryCarouselTest, ZeroSpacingGivesEveryItemTheSideScaleWithOneWarning) {
    Build(3);
    // Has to be set before the set-up, which uses it to place the items.
    carousel->itemSpacing = 0;
    LayOut();
    RunFor(2);
    // The items lie on top of each other at the centre, so distance alone would suggest 1.2; zero
    // spacing is handled as a case of its own.
    for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(Scale(i), 0.7f, 1e-4) << i;
    EXPECT_EQ(X(), 0.0f);
    EXPECT_EQ(w.log.Texts(LogLevel::Warning),
              (std::vector<std::string>{"CategoryCarousel on 'Carousel': itemSpacing is 0; every item takes the side scale"}));
}

TEST_F(CategoryCarouselTest, ALostItemIsSkippedWithOneWarning) {
    Build(3);
    LayOut();
    // Comes after the set-up, so the carousel already holds this item in its list. From here on
    // items[1] must not be used, as its object is gone.
    w->Destroy(items[1]->Owner());
    Swipe({-280, 0}); // the lost item 1 would be nearest, 20 away
    RunFor(2);
    EXPECT_EQ(X(), 0.0f) << "item 0, 280 away, beats item 2, 320 away";
    EXPECT_NEAR(Scale(0), 1.2f, 1e-4);
    // The carousel goes over its items again for 2 s of frames, yet the loss is reported a single
    // time.
    EXPECT_EQ(w.log.Texts(LogLevel::Warning),
              (std::vector<std::string>{"CategoryCarousel on 'Carousel': an item was destroyed; it is skipped from now on"}));
    EXPECT_TRUE(w.log.Texts(LogLevel::Error).empty());
}

TEST_F(CategoryCarouselTest, DeactivatedBeforeTheSetUpItNeverLaysOut) {
    Build(3);
    RunFor(0.5);
    // Halfway through the wait. Deactivating drops the pending set-up, and activating again does
    // not restart it: 2 s later the items still have their scene position.
    carousel->Owner().SetActive(false);
    RunFor(1);
    carousel->Owner().SetActive(true);
    RunFor(2);
    EXPECT_EQ(Access::ItemCount(*carousel), 0u);
    EXPECT_EQ(items[1]->anchoredPosition, (Vector2{5, 5}));
}

} // namespace
