/*
 * Ties GTK's signals to a World through one Impl, whose address each signal handler gets as its
 * data pointer. Open builds the widgets and waits until they are up, Attach picks the World, and
 * each Pump compares the scene and the UI with what was last shown, queues the paints that are
 * needed and then runs the main context. Input handlers, GL callbacks and paints run from inside
 * that loop, so they share the Impl's fields with Pump without locks. Drawing time is added up in
 * the paint callbacks, host time in Pump.
 */
#include "backends/DesktopParts.h"

#include "platform/input/InputAxes.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"

#include <algorithm>

// --- The UI widget: a GtkWidget whose snapshot is the World's UI ---------------------------

struct DorvelCanvas {
    // Must stay the first member: GObject lays an instance out as its parent's struct followed by
    // its own fields, which is what makes the casts between GtkWidget* and DorvelCanvas* valid.
    GtkWidget parent;
    // Not owned. Null from creation until Open sets it, so the snapshot checks it.
    DesktopWindow::Impl* owner;
};
struct DorvelCanvasClass {
    GtkWidgetClass parent_class;
};
// Generates dorvel_canvas_get_type and refers to dorvel_canvas_class_init and dorvel_canvas_init
// by these exact names; renaming one of them means renaming all.
G_DEFINE_TYPE(DorvelCanvas, dorvel_canvas, GTK_TYPE_WIDGET)

namespace {
using Impl = DesktopWindow::Impl;

// Escape: the active "BackButton", else the first active button whose name ends so.
void ClickBack(World& world) {
    constexpr std::string_view kBack = "BackButton";
    Button* found = nullptr;
    if (SceneObject* back = world.Find(kBack)) found = back->GetComponent<Button>();
    if (!found) {
        for (SceneObject* o : world.Objects()) {
            const std::string& n = o->name;
            // The size test comes before the subtraction, which would wrap round for a shorter
            // name. "PauseBackButton" has 15 characters and the suffix 10, so the comparison
            // starts at 5 and matches.
            if (!o->ActiveInHierarchy() || n.size() < kBack.size() || n.compare(n.size() - kBack.size(), kBack.size(), kBack) != 0) continue;
            // A matching name without a Button does not end the search.
            if ((found = o->GetComponent<Button>())) break;
        }
    }
    if (found) world.input.Click(*found);
}

double Seconds(Impl::Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Records the UI as render nodes, which GTK turns into pixels later, so the time measured here is
// that of building them. Without a World it records nothing and the canvas is empty.
void CanvasSnapshot(GtkWidget* widget, GtkSnapshot* snapshot) {
    Impl* impl = reinterpret_cast<DorvelCanvas*>(widget)->owner;
    if (!impl || !impl->world) return;
    const auto start = Impl::Clock::now();
    impl->world->Objects(impl->objects); // GTK may paint outside a pump (a picture, a resize)
    impl->ui.Draw(*impl->world, impl->objects, widget, snapshot);
    const double spent = Seconds(Impl::Clock::now() - start);
    impl->all.drawSeconds += spent;
    impl->lap.drawSeconds += spent;
    // Reached only with a World attached, so an empty paint before the first Attach does not count
    // as the first drawn frame.
    if (!impl->firstDrawn) {
        impl->firstDrawn = true;
        impl->startSeconds = Seconds(Impl::Clock::now() - impl->opened);
    }
}
} // namespace

static void dorvel_canvas_class_init(DorvelCanvasClass* klass) { GTK_WIDGET_CLASS(klass)->snapshot = CanvasSnapshot; }
static void dorvel_canvas_init(DorvelCanvas* canvas) { canvas->owner = nullptr; }

// --- Input ---------------------------------------------------------------------------------

void DesktopWindow::Impl::OnKey(unsigned keyval, bool down) {
    int key = -1;
    switch (keyval) {
    case GDK_KEY_Left: case GDK_KEY_a: case GDK_KEY_A: key = 0; break;
    case GDK_KEY_Right: case GDK_KEY_d: case GDK_KEY_D: key = 1; break;
    case GDK_KEY_Down: case GDK_KEY_s: case GDK_KEY_S: key = 2; break;
    case GDK_KEY_Up: case GDK_KEY_w: case GDK_KEY_W: key = 3; break;
    case GDK_KEY_Escape:
        if (down && world) ClickBack(*world);
        return;
    default: return;
    }
    keys[key] = down;
    // Opposite keys held together cancel out: 1 - 1 gives 0.
    const float h = (keys[1] ? 1.0f : 0.0f) - (keys[0] ? 1.0f : 0.0f);
    const float v = (keys[3] ? 1.0f : 0.0f) - (keys[2] ? 1.0f : 0.0f);
    if (!world) return;
    // An axis is sent only when its value changed, so the key repeats of a held key send nothing.
    if (h != axisH) world->input.SetAxis(InputAxes::kHorizontal, h);
    if (v != axisV) world->input.SetAxis(InputAxes::kVertical, v);
    axisH = h;
    axisV = v;
}

// Maps a window x to the slider's range. With a box at x 100, 200 wide, and a range of 0 to 10, x
// 150 gives f = 0.25 and the value 2.5; a pointer dragged past either end stays at that end's
// value. An empty box is refused before the division.
void DesktopWindow::Impl::SliderTo(const DesktopCanvas::HostBox& box, double x) {
    Slider* slider = box.slider.Get();
    if (!slider || !world || box.box.width <= 0) return;
    const float f = std::clamp(static_cast<float>((x - box.box.x) / box.box.width), 0.0f, 1.0f);
    world->input.SetSlider(*slider, slider->minValue + f * (slider->maxValue - slider->minValue));
}

void DesktopWindow::Impl::PointerPress(double x, double y) {
    if (!world) return;
    // Kept because the drag gesture reports later positions as offsets from this point.
    pressX = x;
    pressY = y;
    // GTK's y grows downwards, the World's upwards: on a screen 1080 high, y 80 becomes 1000.
    const float ey = static_cast<float>(world->screen.height - y);
    if (const DesktopCanvas::HostBox* box = ui.HitAt(static_cast<float>(x), ey)) {
        hostPress = true;
        // A copy, so that the rest of the drag refers to the box that was pressed even when the UI
        // is laid out anew meanwhile.
        pressed = *box;
        if (pressed.slider) SliderTo(pressed, x);
        // The World's pointer hears nothing of a press on a host box; move and release follow the
        // same choice through hostPress.
        return;
    }
    hostPress = false;
    world->input.PointerDown({static_cast<float>(x), ey});
}

void DesktopWindow::Impl::PointerMove(double x, double y) {
    if (!world) return;
    if (hostPress) {
        if (pressed.slider) SliderTo(pressed, x);
        return;
    }
    world->input.PointerMove({static_cast<float>(x), static_cast<float>(world->screen.height - y)});
}

void DesktopWindow::Impl::PointerRelease(double x, double y) {
    if (!world) return;
    const float ey = static_cast<float>(world->screen.height - y);
    if (hostPress) {
        hostPress = false;
        Button* button = pressed.button.Get();
        // A click needs the release inside the box that was pressed, so dragging off a button
        // before letting go cancels it.
        if (button && pressed.box.Contains({static_cast<float>(x), ey})) world->input.Click(*button);
        pressed = {};
        return;
    }
    world->input.PointerUp({static_cast<float>(x), ey});
}

namespace {

void DragBegin(GtkGestureDrag*, double x, double y, gpointer data) { static_cast<Impl*>(data)->PointerPress(x, y); }
void DragUpdate(GtkGestureDrag*, double dx, double dy, gpointer data) {
    auto* impl = static_cast<Impl*>(data);
    impl->PointerMove(impl->pressX + dx, impl->pressY + dy);
}
void DragEnd(GtkGestureDrag*, double dx, double dy, gpointer data) {
    auto* impl = static_cast<Impl*>(data);
    impl->PointerRelease(impl->pressX + dx, impl->pressY + dy);
}
gboolean KeyPressed(GtkEventControllerKey*, guint keyval, guint, GdkModifierType, gpointer data) {
    static_cast<Impl*>(data)->OnKey(keyval, true);
    return FALSE;
}
void KeyReleased(GtkEventControllerKey*, guint keyval, guint, GdkModifierType, gpointer data) {
    static_cast<Impl*>(data)->OnKey(keyval, false);
}
gboolean CloseRequest(GtkWindow*, gpointer data) {
    static_cast<Impl*>(data)->closed = true;
    return FALSE;
}

// --- The 3D view ---------------------------------------------------------------------------

void GlRealize(GtkGLArea* area, gpointer data) {
    auto* impl = static_cast<Impl*>(data);
    gtk_gl_area_make_current(area);
    // No context could be made. The message is kept for Open, which fails with it, and GlRender
    // draws nothing while it is set.
    if (GError* e = gtk_gl_area_get_error(area)) {
        impl->glError = e->message;
        return;
    }
    std::string error;
    if (!impl->scene.Prepare(error)) impl->glError = error;
}
void GlUnrealize(GtkGLArea* area, gpointer data) {
    // The scene's GL objects can only be deleted with their context current, and this handler runs
    // before GTK drops the context.
    gtk_gl_area_make_current(area);
    if (!gtk_gl_area_get_error(area)) static_cast<Impl*>(data)->scene.Release();
}
gboolean GlRender(GtkGLArea*, GdkGLContext*, gpointer data) {
    auto* impl = static_cast<Impl*>(data);
    if (!impl->world || !impl->glError.empty()) return TRUE;
    const auto start = Impl::Clock::now();
    impl->scene.Draw();
    const double spent = Seconds(Impl::Clock::now() - start);
    impl->all.drawSeconds += spent;
    impl->lap.drawSeconds += spent;
    return TRUE;
}

// Handles what is pending and returns without waiting for more (FALSE: do not block). The signal
// handlers above run in here, so fields they write may differ after a call.
void Drain() {
    while (g_main_context_pending(nullptr)) g_main_context_iteration(nullptr, FALSE);
}

} // namespace

// --- The window ----------------------------------------------------------------------------

DesktopWindow::DesktopWindow() : impl_(std::make_unique<Impl>()) {}

DesktopWindow::~DesktopWindow() {
    // The window goes while the Impl still exists, since its signal handlers, GlUnrealize among
    // them, use the Impl until the widgets are gone.
    impl_->ui.Forget();
    if (impl_->window) {
        gtk_window_destroy(GTK_WINDOW(impl_->window));
        Drain();
    }
}

bool DesktopWindow::Open(const Settings& settings, std::string& error) {
    Impl& m = *impl_;
    m.opened = Impl::Clock::now();
    if (!gtk_init_check()) {
        error = "no display to open a window on (is DISPLAY or WAYLAND_DISPLAY set?)";
        return false;
    }
    m.window = gtk_window_new();
    gtk_window_set_title(GTK_WINDOW(m.window), settings.title.c_str());
    gtk_window_set_default_size(GTK_WINDOW(m.window), settings.width, settings.height);
    g_signal_connect(m.window, "close-request", G_CALLBACK(CloseRequest), &m);

    m.overlay = gtk_overlay_new();
    gtk_window_set_child(GTK_WINDOW(m.window), m.overlay);

    m.gl = gtk_gl_area_new();
    // A GL area has no depth buffer unless asked for one.
    gtk_gl_area_set_has_depth_buffer(GTK_GL_AREA(m.gl), TRUE);
    gtk_gl_area_set_auto_render(GTK_GL_AREA(m.gl), FALSE); // rendered when the scene changed
    gtk_widget_set_hexpand(m.gl, TRUE);
    gtk_widget_set_vexpand(m.gl, TRUE);
    // Connected before the window is presented, because realizing happens then and GlRealize must
    // not miss it.
    g_signal_connect(m.gl, "realize", G_CALLBACK(GlRealize), &m);
    g_signal_connect(m.gl, "unrealize", G_CALLBACK(GlUnrealize), &m);
    g_signal_connect(m.gl, "render", G_CALLBACK(GlRender), &m);
    gtk_overlay_set_child(GTK_OVERLAY(m.overlay), m.gl);

    m.canvas = GTK_WIDGET(g_object_new(dorvel_canvas_get_type(), nullptr));
    reinterpret_cast<DorvelCanvas*>(m.canvas)->owner = &m;
    gtk_widget_set_hexpand(m.canvas, TRUE);
    gtk_widget_set_vexpand(m.canvas, TRUE);
    gtk_overlay_add_overlay(GTK_OVERLAY(m.overlay), m.canvas);

    GtkGesture* drag = gtk_gesture_drag_new();
    gtk_gesture_single_set_touch_only(GTK_GESTURE_SINGLE(drag), FALSE);
    g_signal_connect(drag, "drag-begin", G_CALLBACK(DragBegin), &m);
    g_signal_connect(drag, "drag-update", G_CALLBACK(DragUpdate), &m);
    g_signal_connect(drag, "drag-end", G_CALLBACK(DragEnd), &m);
    // On the canvas, so that the gesture's coordinates are the canvas's own; the keys below go on
    // the window, to be heard whichever child has the focus.
    gtk_widget_add_controller(m.canvas, GTK_EVENT_CONTROLLER(drag));
    GtkEventController* keys = gtk_event_controller_key_new();
    g_signal_connect(keys, "key-pressed", G_CALLBACK(KeyPressed), &m);
    g_signal_connect(keys, "key-released", G_CALLBACK(KeyReleased), &m);
    gtk_widget_add_controller(m.window, keys);

    gtk_window_present(GTK_WINDOW(m.window));
    // Up when the window has its size and GL has answered: a second at most.
    const auto deadline = Impl::Clock::now() + std::chrono::seconds(5);
    // Polls without blocking, 1 ms apart, so the deadline is checked even when no event arrives.
    while (Impl::Clock::now() < deadline && (!gtk_widget_get_realized(m.gl) || gtk_widget_get_width(m.overlay) == 0)) {
        g_main_context_iteration(nullptr, FALSE);
        g_usleep(1000);
    }
    Drain();
    if (!gtk_widget_get_realized(m.gl) || gtk_widget_get_width(m.overlay) == 0) {
        error = "the window did not come up within 5 s";
        return false;
    }
    // Only meaningful once the area is realized, as GlRealize sets it. After a failure the window
    // stays in the Impl for the destructor to destroy.
    if (!m.glError.empty()) {
        error = "no OpenGL for the 3D view: " + m.glError;
        return false;
    }
    return true;
}

// Starts the new World with no input held over: no press, no keys down, both axes at 0. The dirty
// flag and Invalidate make the next Pump redraw even if the new World looks just like the last
// one. The widget checks allow a call before Open.
void DesktopWindow::Attach(World* world) {
    Impl& m = *impl_;
    m.world = world;
    m.ui.Forget();
    m.hostPress = false;
    m.pressed = {};
    m.axisH = m.axisV = 0;
    std::fill(std::begin(m.keys), std::end(m.keys), false);
    m.uiDirty = true;
    m.scene.Invalidate();
    m.objects.clear();
    if (m.canvas) gtk_widget_queue_draw(m.canvas); // without a World: an empty UI
    if (m.gl) gtk_gl_area_queue_render(GTK_GL_AREA(m.gl));
    if (world && m.overlay) {
        world->screen.width = std::max(1, gtk_widget_get_width(m.overlay));
        world->screen.height = std::max(1, gtk_widget_get_height(m.overlay));
    }
}

void DesktopWindow::Pump() {
    Impl& m = *impl_;
    if (!m.window) return;
    const auto start = Impl::Clock::now();
    bool uiDrawn = false, sceneDrawn = false;
    if (m.world) {
        // The window's size is the screen's: a resize reaches the size waits and layouts.
        const int w = gtk_widget_get_width(m.overlay), h = gtk_widget_get_height(m.overlay);
        // A widget without a size yet leaves the screen's last size in place.
        if (w > 0 && h > 0) {
            m.world->screen.width = w;
            m.world->screen.height = h;
        }
        m.world->Objects(m.objects);
        // Widget sizes are in logical pixels, the GL framebuffer in device pixels: 960 at scale 2
        // is drawn 1920 wide.
        const int scale = gtk_widget_get_scale_factor(m.gl);
        const int gw = gtk_widget_get_width(m.gl) * scale, gh = gtk_widget_get_height(m.gl) * scale;
        // Collect stands first so that it runs each time; behind a true size test it would be
        // skipped. With auto-render off, the queued render is what makes GTK call GlRender.
        if (m.scene.Collect(*m.world, m.objects, gw, gh) || gw != m.glWidth || gh != m.glHeight) {
            gtk_gl_area_queue_render(GTK_GL_AREA(m.gl));
            sceneDrawn = true;
        }
        m.glWidth = gw;
        m.glHeight = gh;
        const std::uint64_t signature = DesktopCanvas::Signature(*m.world, m.objects);
        if (m.uiDirty || signature != m.uiSignature) {
            gtk_widget_queue_draw(m.canvas);
            uiDrawn = true;
        }
        m.uiSignature = signature;
        m.uiDirty = false;
    }
    // Comes after the queueing, so paints asked for above can happen in this same call, and their
    // time is part of `spent`.
    Drain();
    const double spent = Seconds(Impl::Clock::now() - start);
    for (Impl::Figures* f : {&m.all, &m.lap}) {
        ++f->frames;
        f->uiDraws += uiDrawn ? 1 : 0;
        f->sceneDraws += sceneDrawn ? 1 : 0;
        f->hostSeconds += spent;
        f->longestHost = std::max(f->longestHost, spent);
    }
}

bool DesktopWindow::Closed() const { return impl_->closed; }

bool DesktopWindow::SavePng(const std::string& path, std::string& error) {
    Impl& m = *impl_;
    if (!m.window) {
        error = "no window";
        return false;
    }
    // The window's widgets drawn into a node, rendered by the window's own renderer. Between
    // two paints a widget may have no node to give: let a paint happen and ask again.
    GdkPaintable* paintable = gtk_widget_paintable_new(m.window);
    const int w = gtk_widget_get_width(m.window), h = gtk_widget_get_height(m.window);
    GskRenderNode* node = nullptr;
    // The first try is immediate, the other 49 wait 5 ms each, so giving up takes about a quarter
    // of a second plus the draining.
    for (int attempt = 0; attempt < 50 && !node; ++attempt) {
        if (attempt > 0) {
            g_usleep(5000);
            Drain();
        }
        GtkSnapshot* snapshot = gtk_snapshot_new();
        gdk_paintable_snapshot(paintable, snapshot, w, h);
        // Frees the snapshot whether or not it yields a node, so each try needs a new one.
        node = gtk_snapshot_free_to_node(snapshot);
    }
    bool ok = false;
    if (!node) {
        error = "the window drew nothing";
    } else {
        GskRenderer* renderer = gtk_native_get_renderer(GTK_NATIVE(m.window));
        graphene_rect_t bounds;
        graphene_rect_init(&bounds, 0, 0, static_cast<float>(w), static_cast<float>(h));
        GdkTexture* texture = gsk_renderer_render_texture(renderer, node, &bounds);
        ok = texture && gdk_texture_save_to_png(texture, path.c_str());
        if (!ok) error = "cannot write " + path;
        if (texture) g_object_unref(texture);
        gsk_render_node_unref(node);
    }
    g_object_unref(paintable);
    return ok;
}

namespace {
// Means are per Pump, and 0 before the first one: 0.5 s over 250 frames gives 2 ms.
DesktopWindow::Stats StatsOf(const Impl::Figures& f, double startSeconds) {
    DesktopWindow::Stats s;
    s.frames = f.frames;
    s.meanHostMs = f.frames ? f.hostSeconds * 1000 / static_cast<double>(f.frames) : 0;
    s.longestHostMs = f.longestHost * 1000;
    s.drawMeanMs = f.frames ? f.drawSeconds * 1000 / static_cast<double>(f.frames) : 0;
    s.uiDraws = f.uiDraws;
    s.sceneDraws = f.sceneDraws;
    s.startSeconds = startSeconds;
    return s;
}
} // namespace

DesktopWindow::Stats DesktopWindow::GetStats() const { return StatsOf(impl_->all, impl_->startSeconds); }

DesktopWindow::Stats DesktopWindow::Lap() {
    const Stats s = StatsOf(impl_->lap, impl_->startSeconds);
    // Clears the lap's figures only; the totals and the start time carry on.
    impl_->lap = {};
    return s;
}
