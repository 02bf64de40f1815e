#pragma once
// CategoryCarousel: the children of `content` as a horizontal, swipeable row. One second of
// game time after its first frame it lays them out `itemSpacing` apart and centres item 0 at
// once. A drag moves the row sideways by the pointer's horizontal movement; at the drag's end
// the row glides until the item nearest the carousel's centre sits in the middle. Every frame
// each item eases toward a scale between centerScale (at the centre) and sideScale (one
// spacing or more away). Both easings use the scaled frame time, so they stand still while
// the time scale is 0.
//
// Added by the scene data to the parent of `content` (or an object at its centre); lives and
// dies with its scene. Routine: the one-second set-up, owned by the carousel; it ends with the
// object's deactivation and then never runs.
//
// Scene data it relies on, and what it does otherwise: a child of content without a
// RectTransform is left out of the row (an error names it); an item destroyed later is
// skipped from then on (one warning); an itemSpacing of 0 gives every item the side scale
// (one warning); with no items, a drag's end leaves the row where it is.

#include "platform/input/Pointer.h"
#include "platform/scene/Component.h"
#include "platform/ui/RectTransform.h"

#include <vector>

struct CategoryCarouselAccess; // tests reach the private steps through it

class CategoryCarousel : public Component {
public:
    // --- References ------------------------------------------------------------------------
    Ref<RectTransform> content; // the rectangle whose children are the items; the drag moves it

    // --- Layout ----------------------------------------------------------------------------
    float itemSpacing = 300;  // default 300: between neighbouring items' centres, in content units
    float centerScale = 1.2f; // default 1.2: the scale of an item at the centre
    float sideScale = 0.7f;   // default 0.7: the scale one spacing or more from the centre
    float snapSpeed = 12;     // default 12: easing rate per second of the glide and the scales

    // --- Pointer drags ---------------------------------------------------------------------
    // Stops the glide; the row stays where it is.
    void OnBeginDrag(const PointerEvent& eventData) override;
    // Adds the horizontal movement since the previous drag event (screen pixels, unconverted)
    // to content's anchored x.
    void OnDrag(const PointerEvent& eventData) override;
    // Glides to the item whose world x is nearest this object's; of two as near, the lower index.
    void OnEndDrag(const PointerEvent& eventData) override;

protected:
    // The editor shows the fields under "References" and "Layout".
    void OnInspect(Inspection& inspection) override;
    // Starts the set-up routine.
    void OnStart() override;
    // The scale step, then the glide step.
    void OnUpdate() override;

private:
    friend struct CategoryCarouselAccess;

    // Waits 1 s of game time, then lays out content's children and centres item 0 at once.
    Routine Init();
    // One easing step of every item's scale toward its scale by distance from the centre.
    void UpdateScale();
    // Targets item `index` (clamped to the items), jumping there with one scale step when
    // `instant`; does nothing while there are no items.
    void CenterOn(int index, bool instant);
    // The live item `i`, or nullptr (reported once) when it was destroyed.
    RectTransform* Item(std::size_t i);

    std::vector<Ref<RectTransform>> items; // content's children in sibling order, from the set-up
    Vector2 targetPos{};                   // the anchored position the glide heads for
    bool snapping = false;                 // the glide runs
    bool zeroSpacingReported_ = false;
    bool lostItemReported_ = false;
};
