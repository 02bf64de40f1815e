#pragma once
// DesktopScene3D: the 3D scene of a World drawn with OpenGL in the window's GL area, through
// its main camera: mesh renderers and colliders as flat-shaded boxes, spheres, capsules and
// planes, line renderers as ribbons, sprite renderers as flat quads, lit by the scene's
// lights and ambient colour and fogged as the render settings say. Without a main camera it
// clears to a dark grey.
//
//   Realize     Prepare (GL resources, once the GL context is current); false with a reason
//   Drawing     Draw: one frame of `world`, in the current GL context
//   Release     Release (while the context is still current)
//
// A part of the desktop window's internals, made and destroyed with it.

#include <string>
#include <vector>

class World;

class DesktopScene3D {
public:
    [[nodiscard]] bool Prepare(std::string& error);
    void Draw(const World& world, int width, int height);
    void Release();

private:
    struct Vertex {
        float x, y, z, nx, ny, nz, r, g, b;
    };
    void AddShapes(const World& world);

    unsigned program_ = 0, vao_ = 0, vbo_ = 0;
    int mvpAt_ = -1, fogAt_ = -1, fogColourAt_ = -1, eyeAt_ = -1;
    bool ready_ = false;
    std::vector<Vertex> vertices_; // rebuilt every frame, storage kept
};
