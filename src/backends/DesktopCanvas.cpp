/*
 * Paints the active UI objects of a World into a GTK snapshot and answers which button or slider
 * lies under a point. Draw starts at the parentless objects and Visit descends from them: an
 * object with a RectTransform is drawn at its own rectangle, while the others get rows and cards
 * from a Flow that fills columns downwards. DrawObject paints one object and records the boxes the
 * host chose for buttons and sliders, which HitAt searches until the next Draw. Pango layouts and
 * GDK textures are cached between draws and swept at the end of each. Boxes are y up; ToWindow
 * flips them for GTK.
 */
#include "backends/DesktopCanvas.h"

#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <cmath>

namespace {
// The host's layout of objects without a RectTransform, in pixels.
constexpr float kMargin = 24;
constexpr float kRowHeight = 56;
constexpr float kGap = 10;
constexpr float kColumnWidth = 420;
constexpr float kCardPadding = 16;
} // namespace

DesktopCanvas::~DesktopCanvas() { Forget(); }

// Gives back the references the two caches own and empties them, so a second call, or the
// destructor's after it, finds nothing to release twice. With the boxes gone too, HitAt finds
// nothing until the next Draw.
void DesktopCanvas::Forget() {
    for (auto& [key, entry] : texts_) g_object_unref(entry.layout);
    texts_.clear();
    for (auto& [key, entry] : textures_) g_object_unref(entry.texture);
    textures_.clear();
    boxes_.clear();
}

// Takes a point in the y-up pixels of the boxes. The search runs backwards because boxes are
// recorded in drawing order, so the one painted last, on top, wins. The pointer goes into boxes_
// and dies with the next Draw or Forget.
const DesktopCanvas::HostBox* DesktopCanvas::HitAt(float x, float y) const {
    for (auto it = boxes_.rbegin(); it != boxes_.rend(); ++it) {
        if (it->box.Contains({x, y}) && (it->button || it->slider)) return &*it;
    }
    return nullptr;
}

bool DesktopCanvas::IsLeaf(const SceneObject& o) {
    return o.GetComponent<Button>() || o.GetComponent<Slider>() || o.GetComponent<Text>() || o.GetComponent<Image>() ||
           o.GetComponent<Joystick>();
}

// An object counts as UI when it or any active descendant has a leaf component or a RectTransform.
// An inactive object hides its whole subtree.
bool DesktopCanvas::IsUi(const SceneObject& o) {
    if (!o.ActiveInHierarchy()) return false;
    if (IsLeaf(o) || o.GetComponent<RectTransform>()) return true;
    for (int i = 0; i < o.ChildCount(); ++i) {
        if (IsUi(o.Child(i))) return true;
    }
    return false;
}

// The height NextRow must reserve for an object. A card with three leaf rows needs 2 * 16 + 3 * 56
// + 2 * 10 = 220 pixels; FlowIn takes the padding off again and leaves 188, exactly those rows and
// gaps.
float DesktopCanvas::Measure(const SceneObject& o) const {
    if (IsLeaf(o)) return kRowHeight;
    float height = 2 * kCardPadding;
    int rows = 0;
    for (int i = 0; i < o.ChildCount(); ++i) {
        const SceneObject& child = o.Child(i);
        // The children skipped here are those that take no row in Visit. Both places must choose
        // alike, or a card's height stops matching its contents.
        if (child.GetComponent<RectTransform>() || !IsUi(child)) continue;
        height += Measure(child) + (rows++ > 0 ? kGap : 0);
    }
    return height;
}

// Cuts the next row off the top of what is left in the column and moves the flow below it. On a
// 1280 by 720 screen the area starts at 24 and its top is 696: the first row has y 640, the next
// starts down from 630, and the eleventh no longer fits and opens a column at x = 24 + 420 + 24 =
// 468.
Rect DesktopCanvas::NextRow(Flow& flow, float height) const {
    const float width = std::min(kColumnWidth, flow.area.width);
    const float top = flow.area.y + flow.area.height;
    // The second test asks whether the column already holds a row. Without it, a row taller than
    // the area would leave an empty column behind; as it is, such a row sticks out at the bottom.
    if (flow.top - height < flow.area.y && flow.top < top) {
        flow.x += width + kMargin; // a new column
        flow.top = top;
    }
    const Rect row{flow.x, flow.top - height, width, height};
    flow.top -= height + kGap;
    return row;
}

// An empty flow over the box shrunk by the inset on every side. A box smaller than two insets
// gives an area of size 0, not a negative one.
DesktopCanvas::Flow DesktopCanvas::FlowIn(const Rect& box, float inset) {
    const Rect area{box.x + inset, box.y + inset, std::max(0.0f, box.width - 2 * inset),
                    std::max(0.0f, box.height - 2 * inset)};
    return Flow{area, area.x, area.y + area.height};
}

namespace {
// A running hash: every byte is mixed in by xor and then a multiplication, so the order of the
// bytes matters too.
struct Hasher {
    std::uint64_t h = 1469598103934665603ull;
    void Bytes(const void* data, std::size_t n) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
    }
    // Hashes the bytes of the value itself, so a pointer counts by its address and not by what it
    // points to. A type with padding would bring in bytes that are not part of its value.
    template <class T> void Add(const T& value) { Bytes(&value, sizeof value); }
};
} // namespace

// Condenses the screen size and the state of the listed objects into one number, for telling
// whether the scene has changed between two calls. Textures count by address; their pixels are not
// read.
std::uint64_t DesktopCanvas::Signature(const World& world, const std::vector<SceneObject*>& objects) {
    Hasher h;
    h.Add(world.screen.width);
    h.Add(world.screen.height);
    for (const SceneObject* o : objects) {
        const bool active = o->ActiveInHierarchy();
        h.Add(o);
        h.Add(active);
        // Nothing more is hashed for an inactive object, so changes to it while hidden leave the
        // number alone.
        if (!active) continue;
        h.Add(o->Parent());
        h.Add(o->ChildCount());
        if (const auto* rect = o->GetComponent<RectTransform>()) {
            const Rect r = rect->WorldRect();
            h.Add(r.x);
            h.Add(r.y);
            h.Add(r.width);
            h.Add(r.height);
            h.Add(o->transform.Rotation());
        }
        if (const auto* image = o->GetComponent<Image>()) {
            h.Add(image->Enabled());
            h.Add(image->color);
            const Sprite* sprite = image->sprite.get();
            h.Add(sprite);
            if (sprite) {
                h.Add(sprite->texture.get());
                h.Add(sprite->rect);
            }
        }
        if (const auto* button = o->GetComponent<Button>()) {
            h.Add(button->Enabled());
            h.Add(button->interactable);
        }
        if (const auto* slider = o->GetComponent<Slider>()) {
            h.Add(slider->Enabled());
            h.Add(slider->Value());
            h.Add(slider->minValue);
            h.Add(slider->maxValue);
        }
        if (const auto* text = o->GetComponent<Text>()) {
            h.Add(text->Enabled());
            // The length goes in ahead of the characters, to mark where one text ends and the next
            // data begins.
            h.Add(text->text.size());
            h.Bytes(text->text.data(), text->text.size());
        }
        h.Add(o->GetComponent<Joystick>() != nullptr);
    }
    return h.h;
}

void DesktopCanvas::Draw(const World& world, const std::vector<SceneObject*>& objects, GtkWidget* widget,
                         GtkSnapshot* snapshot) {
    // The helpers below draw through these members. The snapshot and the screen's flow are valid
    // during this call alone and are cleared at its end; height_ is what ToWindow flips by.
    widget_ = widget;
    snapshot_ = snapshot;
    height_ = static_cast<float>(world.screen.height);
    boxes_.clear();
    // Marks every cache entry as unused. DrawText and DrawSprite set the mark again, and whatever
    // is still unmarked after the walk is released.
    for (auto& [key, entry] : texts_) entry.seen = false;
    for (auto& [key, entry] : textures_) entry.seen = false;

    const Rect screen{0, 0, static_cast<float>(world.screen.width), height_};
    Flow flow = FlowIn(screen, kMargin);
    screenFlow_ = &flow;
    for (SceneObject* o : objects) {
        // Children are reached through their parents in Visit; drawing them from this list as well
        // would paint them twice.
        if (o->Parent() || !o->ActiveInHierarchy()) continue;
        if (auto* rect = o->GetComponent<RectTransform>()) {
            Visit(*o, rect->WorldRect(), false, nullptr);
        } else if (IsUi(*o)) {
            // A plain root lends the screen's flow to its children.
            Visit(*o, screen, false, &flow);
        }
    }

    // Entries of objects gone or changed are dropped.
    for (auto it = texts_.begin(); it != texts_.end();) {
        if (it->second.seen) {
            ++it;
        } else {
            g_object_unref(it->second.layout);
            it = texts_.erase(it);
        }
    }
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.seen) {
            ++it;
        } else {
            g_object_unref(it->second.texture);
            it = textures_.erase(it);
        }
    }
    snapshot_ = nullptr;
    screenFlow_ = nullptr;
}

// Draws an object and then its children, so children lie on top. `hostBox` says that the box was
// assigned by this layout and not by a RectTransform. `flow` is where rows for the children go;
// null lets the object choose one below.
void DesktopCanvas::Visit(const SceneObject& o, const Rect& box, bool hostBox, Flow* flow) {
    const RectTransform* rect = o.GetComponent<RectTransform>();
    // A UI object turned about z (a spinning wheel) turns its drawing and its children's.
    float angle = 0;
    if (rect) {
        const float z = o.transform.EulerAngles().z;
        // Brings the angle into the range around zero: 350 becomes -10.
        angle = z > 180 ? z - 360 : z;
    }
    const bool turned = std::fabs(angle) > 0.01f;
    if (turned) {
        const Vector2 pivot = rect->WorldPosition();
        gtk_snapshot_save(snapshot_);
        const graphene_point_t at{pivot.x, height_ - pivot.y};
        gtk_snapshot_translate(snapshot_, &at);
        // The sign changes because GTK's y axis points down, where a positive angle turns
        // clockwise. The translations before and after make the turn go about the pivot instead of
        // the window's corner.
        gtk_snapshot_rotate(snapshot_, -angle);
        const graphene_point_t back{-pivot.x, -(height_ - pivot.y)};
        gtk_snapshot_translate(snapshot_, &back);
    }
    // A root without a RectTransform is only a container. Its box is the whole screen, so drawing
    // it could cover everything.
    if (o.Parent() || rect) DrawObject(o, box, hostBox);

    const bool leaf = IsLeaf(o);
    Flow inner{};
    if (!leaf && !flow) {
        // Rows go in the object's rectangle when they fit there, else in the screen's flow.
        if (box.width >= kColumnWidth / 2 + 2 * kMargin && box.height >= 3 * kRowHeight) {
            // The smallest box that passes is 210 + 48 = 258 wide and 168 high, which leaves 210
            // by 120 for rows.
            inner = FlowIn(box, kMargin);
            flow = &inner;
        } else {
            // Shared with the plain roots, so these rows continue after the ones already placed
            // there.
            flow = screenFlow_;
        }
    }
    for (int i = 0; i < o.ChildCount(); ++i) {
        const SceneObject& child = o.Child(i);
        if (!child.ActiveInHierarchy()) continue;
        if (auto* childRect = child.GetComponent<RectTransform>()) {
            Visit(child, childRect->WorldRect(), false, nullptr);
            continue;
        }
        if (!IsUi(child)) continue;
        // This case comes first because a leaf may have no flow: the fallback above skips leaves.
        if (leaf) {
            // A button's label shares its box; a plain part of it (a lock) takes the lower half.
            const bool plain = !IsLeaf(child);
            Visit(child, plain ? Rect{box.x, box.y, box.width, box.height * 0.5f} : box, true, nullptr);
        } else if (IsLeaf(child)) {
            Visit(child, NextRow(*flow, kRowHeight), true, nullptr);
        } else {
            // A card: its rows inside it.
            const Rect card = NextRow(*flow, Measure(child));
            Fill(card, 0.1f, 0.12f, 0.16f, 0.92f);
            Flow rows = FlowIn(card, kCardPadding);
            Visit(child, card, true, &rows);
        }
    }
    // Restored after the children, so that they turn with their parent; it pairs with the save
    // above.
    if (turned) gtk_snapshot_restore(snapshot_);
}

// Paints in layers: picture or plain face, then the slider, then the text on top.
void DesktopCanvas::DrawObject(const SceneObject& o, const Rect& box, bool hostBox) {
    const Image* image = o.GetComponent<Image>();
    const Button* button = o.GetComponent<Button>();
    const Slider* slider = o.GetComponent<Slider>();
    const bool enabledButton = button && button->Enabled() && button->interactable;
    if (image && image->Enabled()) {
        const Color c = image->color;
        if (image->sprite && image->sprite->texture) {
            DrawSprite(image->sprite->texture, image->sprite->rect, box, c.r, c.g, c.b, c.a);
        } else {
            Fill(box, c.r, c.g, c.b, c.a);
            Outline(box, c.a);
        }
        // Darkens the picture of a button that takes no clicks.
        if (button && !enabledButton) Fill(box, 0, 0, 0, 0.45f);
    } else if (button) {
        // A button without a picture: a plain face, dimmed while it takes no clicks.
        if (enabledButton) {
            Fill(box, 0.22f, 0.42f, 0.72f, 1);
        } else {
            Fill(box, 0.3f, 0.32f, 0.36f, 1);
        }
    } else if (hostBox && !o.GetComponent<Text>() && !slider) {
        // Cards and joysticks in a flow get here as well: a card's veil lies over its own fill and
        // under its rows.
        Fill(box, 0, 0, 0, 0.5f); // a plain part over a button: a veil
    }
    if (slider && slider->Enabled()) {
        const float span = slider->maxValue - slider->minValue;
        // A slider with equal limits shows as empty instead of dividing by zero. With limits 0 and
        // 10, a value of 2.5 gives 0.25: on a track 400 wide the fill is 100 and the 12 pixel knob
        // starts at 94, centred on the fill's end.
        const float f = span != 0 ? std::clamp((slider->Value() - slider->minValue) / span, 0.0f, 1.0f) : 0;
        const Rect track{box.x, box.y + box.height * 0.35f, box.width, box.height * 0.3f};
        Fill(track, 0.25f, 0.27f, 0.3f, 1);
        Fill(Rect{track.x, track.y, track.width * f, track.height}, 0.35f, 0.75f, 0.45f, 1);
        Fill(Rect{track.x + track.width * f - 6, box.y + box.height * 0.15f, 12, box.height * 0.7f}, 0.9f, 0.9f,
             0.9f, 1);
    }
    if (const Text* text = o.GetComponent<Text>(); text && text->Enabled() && !text->text.empty()) DrawText(*text, box);
    // Boxes from a RectTransform are left out. A disabled button or slider is recorded too, so a
    // hit does not mean that it takes input.
    if (hostBox && (button || slider)) {
        boxes_.push_back(HostBox{box, button ? Ref<Button>(const_cast<Button*>(button)) : Ref<Button>(),
                                 slider ? Ref<Slider>(const_cast<Slider*>(slider)) : Ref<Slider>()});
    }
}

void DesktopCanvas::Outline(const Rect& box, float alpha) {
    if (alpha <= 0 || box.width < 4 || box.height < 4) return;
    // A thin dark edge, so that pale pictures stand apart from each other.
    const graphene_rect_t bounds = ToWindow(box);
    GskRoundedRect edge;
    gsk_rounded_rect_init_from_rect(&edge, &bounds, 0);
    const float widths[4] = {1, 1, 1, 1};
    const GdkRGBA dark{0, 0, 0, 0.35f * alpha};
    const GdkRGBA colours[4] = {dark, dark, dark, dark};
    gtk_snapshot_append_border(snapshot_, &edge, widths, colours);
}

// The box's upper edge becomes the origin: on a screen 720 high, a box with y 100 and height 56
// starts at 564 from the top.
graphene_rect_t DesktopCanvas::ToWindow(const Rect& box) const {
    graphene_rect_t r;
    graphene_rect_init(&r, box.x, height_ - box.y - box.height, box.width, box.height);
    return r;
}

void DesktopCanvas::Fill(const Rect& box, float r, float g, float b, float a) {
    if (a <= 0 || box.width <= 0 || box.height <= 0) return;
    const GdkRGBA colour{r, g, b, a};
    const graphene_rect_t bounds = ToWindow(box);
    gtk_snapshot_append_color(snapshot_, &colour, &bounds);
}

// Draws the text centred in the box, cut to two lines. Shaping is costly, so the layout is kept
// per Text and set up again only when the string, the font size or the width changes.
void DesktopCanvas::DrawText(const Text& text, const Rect& box) {
    // A row 56 high gives 23 pixel letters; the limits keep small boxes legible and large ones
    // from shouting.
    const int pixels = std::clamp(static_cast<int>(box.height * 0.42f), 10, 40);
    const int width = std::max(1, static_cast<int>(box.width));
    TextEntry& entry = texts_[&text];
    if (!entry.layout) entry.layout = gtk_widget_create_pango_layout(widget_, nullptr);
    if (entry.text != text.text || entry.pixels != pixels || entry.width != width) {
        entry.text = text.text;
        entry.pixels = pixels;
        entry.width = width;
        PangoFontDescription* font = pango_font_description_from_string("Sans Bold");
        // An absolute size is in device units, so the letters keep their proportion to the box
        // whatever the font resolution.
        pango_font_description_set_absolute_size(font, pixels * PANGO_SCALE);
        pango_layout_set_font_description(entry.layout, font);
        pango_font_description_free(font);
        pango_layout_set_text(entry.layout, text.text.c_str(), static_cast<int>(text.text.size()));
        pango_layout_set_width(entry.layout, width * PANGO_SCALE);
        pango_layout_set_alignment(entry.layout, PANGO_ALIGN_CENTER);
        pango_layout_set_ellipsize(entry.layout, PANGO_ELLIPSIZE_END);
        pango_layout_set_height(entry.layout, -2); // two lines at most
    }
    entry.seen = true;
    int w = 0, h = 0;
    pango_layout_get_pixel_size(entry.layout, &w, &h);
    // Half of the spare height goes above the text. Text taller than the box sticks out equally at
    // both ends.
    const float top = height_ - box.y - box.height + (box.height - static_cast<float>(h)) * 0.5f;
    // White with a dark shadow: legible on any colour.
    const GdkRGBA shadow{0, 0, 0, 0.85f};
    const GdkRGBA white{1, 1, 1, 1};
    gtk_snapshot_save(snapshot_);
    const graphene_point_t at{box.x + 1.5f, top + 1.5f};
    gtk_snapshot_translate(snapshot_, &at);
    gtk_snapshot_append_layout(snapshot_, entry.layout, &shadow);
    const graphene_point_t back{-1.5f, -1.5f};
    gtk_snapshot_translate(snapshot_, &back);
    gtk_snapshot_append_layout(snapshot_, entry.layout, &white);
    gtk_snapshot_restore(snapshot_);
}

void DesktopCanvas::DrawSprite(const std::shared_ptr<Texture>& texture, const Rect& part, const Rect& box, float r,
                               float g, float b, float a) {
    // Without a full set of pixels or a real part there is nothing to stretch, so the tint alone
    // fills the box. The casts come before the product, which could overflow an int.
    if (texture->width <= 0 || texture->height <= 0 ||
        texture->rgba.size() < static_cast<std::size_t>(texture->width) * static_cast<std::size_t>(texture->height) * 4 ||
        part.width <= 0 || part.height <= 0) {
        Fill(box, r, g, b, a);
        return;
    }
    TextureEntry& entry = textures_[texture.get()];
    // The key is only an address, which a new texture can take over from a destroyed one. The weak
    // reference then no longer locks to the same texture, and the entry is rebuilt.
    if (!entry.texture || entry.source.lock() != texture) {
        if (entry.texture) g_object_unref(entry.texture);
        GBytes* bytes = g_bytes_new(texture->rgba.data(), texture->rgba.size());
        entry.texture = gdk_memory_texture_new(texture->width, texture->height, GDK_MEMORY_R8G8B8A8, bytes,
                                               static_cast<gsize>(texture->width) * 4);
        // The GDK texture holds its own reference to the bytes.
        g_bytes_unref(bytes);
        entry.source = texture;
    }
    entry.seen = true;
    // The sprite's part of the texture (y up from the texture's bottom) is stretched over the box.
    const graphene_rect_t clip = ToWindow(box);
    // The whole texture is scaled and shifted until the part covers the box. For a 256 by 128
    // texture, a part at (64, 32) of 64 by 32 and a 128 by 128 box, the scales are 2 and 4, the
    // whole is 512 by 512, and it starts 128 left of and 256 above the box.
    const float sx = box.width / part.width;
    const float sy = box.height / part.height;
    const float fullW = static_cast<float>(texture->width) * sx;
    const float fullH = static_cast<float>(texture->height) * sy;
    const float left = clip.origin.x - part.x * sx;
    const float top = clip.origin.y - (static_cast<float>(texture->height) - part.y - part.height) * sy;
    graphene_rect_t whole;
    graphene_rect_init(&whole, left, top, fullW, fullH);
    const bool tinted = r != 1 || g != 1 || b != 1 || a != 1;
    // Cuts away the rest of the texture around the part.
    gtk_snapshot_push_clip(snapshot_, &clip);
    if (tinted) {
        graphene_matrix_t m;
        graphene_matrix_init_scale(&m, r, g, b);
        graphene_vec4_t row;
        // The colour matrix's fourth row and column: alpha scaled by a.
        float values[16];
        graphene_matrix_to_float(&m, values);
        values[15] = a;
        graphene_matrix_init_from_float(&m, values);
        // The offset added after the multiplication; zero makes the tint purely a scaling of the
        // channels.
        graphene_vec4_init(&row, 0, 0, 0, 0);
        gtk_snapshot_push_color_matrix(snapshot_, &m, &row);
    }
    gtk_snapshot_append_texture(snapshot_, entry.texture, &whole);
    // Each push needs its own pop, the innermost first: the colour matrix, then the clip.
    if (tinted) gtk_snapshot_pop(snapshot_);
    gtk_snapshot_pop(snapshot_);
}
