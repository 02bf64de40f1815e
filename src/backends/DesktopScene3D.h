#pragma once
// DesktopScene3D: the 3D scene of a World drawn with OpenGL in the window's GL area, through
// its main camera: mesh renderers as flat-shaded boxes, spheres, capsules and planes, the
// colliders of objects without one in a neutral grey (targets in red; not those of the
// camera's object and its parents, the body it rides in), line renderers as
// ribbons facing the camera, sprite renderers as small quads facing it in their colour. Faces
// are lit by the directional, point and spot lights and the ambient colour, and fogged as the
// render settings say. Without a main camera it clears to a dark grey.
//
//   Frame     Collect: the frame's triangles from the World (no GL needed); true when they
//             or the view differ from the last drawn frame, so the host can skip the redraw;
//             Invalidate; Frame: the triangles
//   Realize   Prepare (GL resources, once the GL context is current); false with a reason
//   Drawing   Draw: the collected frame, in the current GL context
//   Release   Release (while the context is still current)
//
// Lighting is worked out on the CPU once a face (the scenes are tens of objects), so the
// shader only places vertices and fogs them. A scene without a directional light gets a
// fixed sun from above and behind the viewer's usual side, so it is never drawn flat black.
// Linear fog runs from the camera to its far plane (the settings give no distances).
//
// A part of the desktop window's internals, made and destroyed with it. Buffers keep their
// storage from frame to frame: a steady scene allocates nothing.

#include "platform/math/Color.h"
#include "platform/math/Math.h"
#include "platform/render/MaterialPropertyBlock.h"

#include <string>
#include <vector>

class Renderer;
class SceneObject;
class World;

class DesktopScene3D {
public:
    DesktopScene3D();

    // `objects` is the World's live objects (World::Objects); `width` x `height` the area's pixels.
    [[nodiscard]] bool Collect(const World& world, const std::vector<SceneObject*>& objects, int width, int height);
    // Forget the last drawn frame: the next Collect reports a change.
    void Invalidate() { frame_.valid = 0; }

    // World-space triangles, three vertices each, coloured with their lighting.
    struct Vertex {
        float x, y, z, r, g, b;
    };
    // The frame Draw shows: the last Collect that reported a change.
    [[nodiscard]] const std::vector<Vertex>& Frame() const { return frameVertices_; }

    [[nodiscard]] bool Prepare(std::string& error);
    void Draw();
    void Release();

private:
    struct Mesh {
        std::vector<Vector3> corners; // three a triangle
        std::vector<Vector3> normals; // one a triangle, outward
    };
    struct Lamp {
        Vector3 position, towards; // towards: from the scene to the light (directional)
        Color colour;
        float range = 0;
        bool directional = true;
    };
    // What a frame draws besides its triangles; compared whole, so only floats and ints.
    struct View {
        float viewProjection[16];
        float eye[3];
        float clear[3];
        float fogColour[3];
        float fogDensity, fogEnd;
        int fogMode; // 0 none, 1 linear, 2 exponential, 3 exponential squared
        int width, height;
        int camera; // 0: no main camera, clear only
        int valid;
    };

    void Shape(const Mesh& mesh, Vector3 centre, Quaternion rotation, Vector3 scale, Color colour);
    void Capsule(Vector3 centre, Quaternion rotation, float radius, float height, Color colour);
    void Ribbon(Vector3 a, Vector3 b, float widthA, float widthB, Color ca, Color cb);
    void Quad(Vector3 centre, float half, Color colour);
    void Colliders(const SceneObject& object);
    [[nodiscard]] Color ColourOf(const Renderer& renderer, Color fallback);
    [[nodiscard]] Color Lit(Vector3 normal, Vector3 at, Color colour) const;
    [[nodiscard]] Color Ambient(Vector3 normal) const;

    Mesh box_, sphere_, cylinder_, plane_;
    int baseColourId_, colourId_;
    Vector3 eye_{}, camRight_{}, camUp_{};
    Color ambientSky_{}, ambientEquator_{}, ambientGround_{};
    int ambientMode_ = 0;

    std::vector<Lamp> lights_;
    std::vector<Vertex> vertices_;      // being collected
    std::vector<Vertex> frameVertices_; // the frame Draw shows
    View view_{}, frame_{};
    bool upload_ = false; // frameVertices_ is not in the GL buffer yet
    MaterialPropertyBlock block_;

    unsigned program_ = 0, vao_ = 0, vbo_ = 0;
    std::size_t vboCapacity_ = 0; // vertices
    int vpAt_ = -1, eyeAt_ = -1, fogModeAt_ = -1, fogColourAt_ = -1, fogAt_ = -1;
    bool ready_ = false;
};
