/*
 * Lays the items out once and from then on moves only the row: glides and drags write content's
 * anchored position, while the items keep their places inside it. The set-up fills items, CenterOn
 * picks targetPos, and the frame update carries content there while snapping is set. The start of
 * a drag clears snapping, so the glide doesn't pull against the pointer, and its end hands the
 * nearest item back to CenterOn. Until the set-up has filled items, scaling and centring return at
 * once.
 */
#include "menus/CategoryCarousel.h"

#include "platform/math/Math.h"
#include "platform/scene/Inspector.h"
#include "platform/scene/World.h"

#include <cmath>
#include <limits>
#include <string>

void CategoryCarousel::OnStart() { StartRoutine(Init()); }

void CategoryCarousel::OnUpdate() {
    UpdateScale();
    if (!snapping) return;
    // The share of the remaining way covered in this frame: at snapSpeed 12 and a frame of 0.02 s
    // it is 0.24. The clamp to 1 makes a long frame land on the target instead of overshooting it.
    const float k = Clamp01(GetWorld().time.deltaTime * snapSpeed);
    Vector2 p = content->anchoredPosition;
    p = p + (targetPos - p) * k;
    content->anchoredPosition = p;
    // Each step covers a fraction of what is left, so the glide would creep on without quite
    // arriving; within 0.1 units it is put on the target and ended.
    if (Vector2::Distance(p, targetPos) < 0.1f) {
        content->anchoredPosition = targetPos;
        snapping = false;
    }
}

Routine CategoryCarousel::Init() {
    co_await WaitSeconds{1.0};
    World& world = GetWorld();
    items.clear();
    SceneObject& row = content->Owner();
    for (int child = 0; child < row.ChildCount(); ++child) {
        SceneObject& object = row.Child(child);
        RectTransform* item = object.GetComponent<RectTransform>();
        if (!item) {
            world.log.Error("CategoryCarousel on '" + Owner().name + "': child '" + object.name + "' of '" + row.name +
                            "' has no RectTransform; it is left out of the row");
            continue;
        }
        // Counts the items kept so far, not the child index, so a child that is left out leaves no
        // gap in the row.
        const float i = static_cast<float>(items.size());
        items.emplace_back(item);
        // With anchors and pivot in the middle, anchored x is an offset between centres.
        // UpdateScale and CenterOn count on this for the items and for content alike.
        item->anchorMax = Vector2{0.5f, 0.5f};
        item->anchorMin = Vector2{0.5f, 0.5f};
        item->pivot = Vector2{0.5f, 0.5f};
        item->anchoredPosition = Vector2{itemSpacing * i, 0};
        item->Owner().transform.localScale = Vector3{sideScale, sideScale, sideScale};
    }
    if (items.empty()) {
        world.log.Warning("CategoryCarousel on '" + Owner().name + "': '" + row.name +
                          "' has no items to lay out; the row stays where it is");
    }
    content->anchorMax = Vector2{0.5f, 0.5f};
    content->anchorMin = Vector2{0.5f, 0.5f};
    content->pivot = Vector2{0.5f, 0.5f};
    CenterOn(0, true);
}

void CategoryCarousel::UpdateScale() {
    if (items.empty()) return;
    const float contentX = content->anchoredPosition.x;
    if (itemSpacing == 0 && !zeroSpacingReported_) {
        zeroSpacingReported_ = true;
        GetWorld().log.Warning("CategoryCarousel on '" + Owner().name +
                               "': itemSpacing is 0; every item takes the side scale");
    }
    const float k = Clamp01(GetWorld().time.deltaTime * snapSpeed);
    for (std::size_t i = 0; i < items.size(); ++i) {
        RectTransform* item = Item(i);
        if (!item) continue;
        // Item x plus row x is the item's offset from the centre. With spacing 300 and the row at
        // -300, item 1 gives 0 and takes centerScale, while item 0 gives 300 / 300 = 1 and takes
        // sideScale. Spacing 0 is handled apart because 0 / 0 would put a NaN into the scale.
        const float d = itemSpacing == 0 ? 1.0f : Clamp01(std::fabs(item->anchoredPosition.x + contentX) / itemSpacing);
        const float s = centerScale + (sideScale - centerScale) * d;
        Vector3& v = item->Owner().transform.localScale;
        v = Vector3{v.x + (s - v.x) * k, v.y + (s - v.y) * k, v.z + (s - v.z) * k};
    }
}

void CategoryCarousel::CenterOn(int index, bool instant) {
    const int count = static_cast<int>(items.size());
    if (count == 0) return;
    const int c = index < 0 ? 0 : (index > count - 1 ? count - 1 : index);
    snapping = true;
    // Item c stands at itemSpacing * c, so the row shifts by the opposite amount: with spacing
    // 300, item 2 is centred at x = -600. The row's y is kept.
    targetPos = Vector2{-itemSpacing * static_cast<float>(c), content->anchoredPosition.y};
    if (instant) {
        content->anchoredPosition = targetPos;
        snapping = false;
        UpdateScale();
    }
}

RectTransform* CategoryCarousel::Item(std::size_t i) {
    RectTransform* item = items[i].Get();
    if (!item && !lostItemReported_) {
        lostItemReported_ = true;
        GetWorld().log.Warning("CategoryCarousel on '" + Owner().name +
                               "': an item was destroyed; it is skipped from now on");
    }
    // A destroyed item keeps its slot in the list, so the indices of the others still match their
    // places in the row.
    return item;
}

void CategoryCarousel::OnBeginDrag(const PointerEvent&) { snapping = false; }

void CategoryCarousel::OnDrag(const PointerEvent& eventData) { content->anchoredPosition.x += eventData.delta.x; }

void CategoryCarousel::OnEndDrag(const PointerEvent&) {
    const RectTransform* own = GetComponent<RectTransform>();
    const float x0 = own ? own->WorldPosition().x : Owner().transform.Position().x;
    int best = 0;
    float bestDistance = std::numeric_limits<float>::max();
    for (std::size_t i = 0; i < items.size(); ++i) {
        const RectTransform* item = Item(i);
        if (!item) continue;
        const float dist = std::fabs(item->WorldPosition().x - x0);
        if (dist < bestDistance) {
            bestDistance = dist;
            best = static_cast<int>(i);
        }
    }
    CenterOn(best, false);
}

void CategoryCarousel::OnInspect(Inspection& i) {
    i.Heading("References");
    i.Field("content", content);
    i.Heading("Layout");
    i.Field("itemSpacing", itemSpacing);
    i.Field("centerScale", centerScale);
    i.Field("sideScale", sideScale);
    i.Field("snapSpeed", snapSpeed);
}
