#pragma once
// DesktopCanvas: the UI of a World drawn with GTK's snapshot API (see DesktopWindow.h for
// what is drawn where), and the host boxes it laid out, for the window's pointer.
//
//   Drawing   Draw: one frame of the UI into a snapshot of the window's size
//   Changes   Signature: a hash of everything Draw reads, to skip a redraw that would
//             draw the same
//   Boxes     HitAt: the host-laid button or slider at a point of the last frame
//   Caches    Forget: drop the text layouts and textures (the World changed)
//
// A part of the desktop window's internals, made and destroyed with it. The caches keep
// their storage from frame to frame: a steady scene allocates nothing.

#include "platform/math/Rect.h"
#include "platform/scene/Ref.h"

#include <gtk/gtk.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class Button;
class SceneObject;
class Slider;
class Text;
class World;
struct Texture;

class DesktopCanvas {
public:
    DesktopCanvas() = default;
    ~DesktopCanvas();
    DesktopCanvas(const DesktopCanvas&) = delete;
    DesktopCanvas& operator=(const DesktopCanvas&) = delete;

    // Draws `world`'s UI; `objects` is its live objects (World::Objects); `widget` makes the
    // text layouts. Screen pixels, y up.
    void Draw(const World& world, const std::vector<SceneObject*>& objects, GtkWidget* widget, GtkSnapshot* snapshot);
    // Equal for two frames whose UI would be drawn the same (hierarchy, activity, rectangles,
    // turns, colours, pictures, texts, button and slider states, the screen's size).
    [[nodiscard]] static std::uint64_t Signature(const World& world, const std::vector<SceneObject*>& objects);

    // A box the host laid out that takes the pointer itself.
    struct HostBox {
        Rect box; // screen pixels, y up
        Ref<Button> button;
        Ref<Slider> slider;
    };
    // The topmost host box of the last frame at `point` (screen pixels, y up), or nullptr.
    [[nodiscard]] const HostBox* HitAt(float x, float y) const;

    void Forget();

private:
    struct Flow {
        Rect area;      // where rows go, margins taken off
        float x = 0;    // the current column's left edge
        float top = 0;  // the next row's top edge
    };
    struct TextEntry {
        PangoLayout* layout = nullptr;
        std::string text;
        int pixels = 0;
        int width = 0;
        bool seen = false;
    };
    struct TextureEntry {
        std::weak_ptr<Texture> source;
        GdkTexture* texture = nullptr;
        bool seen = false;
    };

    void Visit(const SceneObject& object, const Rect& box, bool hostBox, Flow* flow);
    void DrawObject(const SceneObject& object, const Rect& box, bool hostBox);
    void DrawText(const Text& text, const Rect& box);
    void DrawSprite(const std::shared_ptr<Texture>& texture, const Rect& part, const Rect& box, float r, float g,
                    float b, float a);
    void Fill(const Rect& box, float r, float g, float b, float a);
    [[nodiscard]] Rect NextRow(Flow& flow, float height) const;
    [[nodiscard]] static Flow FlowIn(const Rect& box, float inset);
    void Outline(const Rect& box, float alpha);
    [[nodiscard]] float Measure(const SceneObject& object) const;
    [[nodiscard]] static bool IsUi(const SceneObject& object);
    [[nodiscard]] static bool IsLeaf(const SceneObject& object);
    [[nodiscard]] graphene_rect_t ToWindow(const Rect& box) const;

    GtkWidget* widget_ = nullptr;
    GtkSnapshot* snapshot_ = nullptr;
    float height_ = 0;
    Flow* screenFlow_ = nullptr; // during Draw
    std::vector<HostBox> boxes_;
    std::vector<SceneObject*> roots_;
    std::unordered_map<const Text*, TextEntry> texts_;
    std::unordered_map<const Texture*, TextureEntry> textures_;
};
