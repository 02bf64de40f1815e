#include "backends/DesktopScene3D.h"

#include "platform/render/Camera.h"
#include "platform/scene/World.h"

#include <epoxy/gl.h>

bool DesktopScene3D::Prepare(std::string&) {
    ready_ = true;
    return true;
}

void DesktopScene3D::Draw(const World& world, int width, int height) {
    glViewport(0, 0, width, height);
    const Camera* camera = Camera::Main(world);
    const Color c = camera ? camera->backgroundColor : Color{0.12f, 0.13f, 0.15f, 1};
    glClearColor(c.r, c.g, c.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void DesktopScene3D::Release() { ready_ = false; }

void DesktopScene3D::AddShapes(const World&) {}
