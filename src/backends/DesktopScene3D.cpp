/*
 * Turns the World's renderers, colliders and lights into one flat list of coloured triangles on
 * the CPU, then draws that list with a single OpenGL call. Collect makes no GL calls: it fills
 * view_ and vertices_, compares them with the kept frame_ and frameVertices_, and replaces the
 * kept pair when something differs. Draw reads only the kept pair and sends the vertices to the
 * GPU when upload_ is set. Lighting is worked out per triangle while collecting, so the shaders
 * only project and apply fog. Prepare, Draw and Release need the GL context current, and nothing
 * but the clear is drawn until Prepare has succeeded.
 */
#include "backends/DesktopScene3D.h"

#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PlaneCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Shader.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/World.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {
constexpr float kPi = 3.14159265f;
constexpr Color kNoCamera{0.12f, 0.13f, 0.15f, 1};
constexpr Color kColliderGrey{0.62f, 0.63f, 0.66f, 1};
constexpr Color kTargetRed{0.85f, 0.15f, 0.1f, 1};
constexpr float kPlaneColliderExtent = 200; // an infinite plane, drawn this wide
constexpr float kSpriteHalf = 0.5f;         // a sprite quad's half side at scale 1
constexpr int kSegments = 16;               // around a sphere or a cylinder
constexpr int kRings = 10;                  // pole to pole on a sphere

// Positions arrive already in world space, so there is no model matrix. The distance to the eye is
// passed on for the fog.
const char* const kVertexShader = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 colour;
uniform mat4 viewProjection;
uniform vec3 eye;
out vec3 shade;
out float distance;
void main() {
    gl_Position = viewProjection * vec4(position, 1.0);
    shade = colour;
    distance = length(position - eye);
}
)";

// fogMode uses the numbers Collect stores: 0 none, 1 linear, 2 exponential, 3 exponential squared.
// "seen" is the share of the surface colour that survives. Linear fog starts at the eye: with an
// end of 100, a point 25 away keeps 0.75 of its colour. With mode 3 and density 0.1, a point 10
// away keeps exp(-1), about 0.37. Alpha is written as 1, so everything is opaque.
const char* const kFragmentShader = R"(#version 330 core
in vec3 shade;
in float distance;
uniform int fogMode;
uniform vec3 fogColour;
uniform vec2 fog; // density, end distance
out vec4 colour;
void main() {
    float seen = 1.0;
    if (fogMode == 1) seen = clamp((fog.y - distance) / fog.y, 0.0, 1.0);
    else if (fogMode == 2) seen = exp(-fog.x * distance);
    else if (fogMode == 3) seen = exp(-(fog.x * distance) * (fog.x * distance));
    colour = vec4(mix(fogColour, shade, seen), 1.0);
}
)";

// Moves components too close to zero out to 1e-6 and keeps their sign, so that Shape can divide by
// a scale of 0, as on a flattened object, without getting infinities.
Vector3 Safe(Vector3 s) {
    auto f = [](float v) { return std::fabs(v) < 1e-6f ? (v < 0 ? -1e-6f : 1e-6f) : v; };
    return {f(s.x), f(s.y), f(s.z)};
}

// `object` is `camera` or one of its parents.
bool Carries(const SceneObject& object, const SceneObject& camera) {
    // Walks up from the camera, so the camera's own object counts as well. With a camera under a
    // body, the body gives true, while another child of that body gives false.
    for (const SceneObject* o = &camera; o; o = o->Parent()) {
        if (o == &object) return true;
    }
    return false;
}

Vector3 Abs(Vector3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

// Keeps the rule Shape relies on: three corners for each normal, in the same order, so triangle t
// owns corners t * 3 to t * 3 + 2.
void AddTriangle(std::vector<Vector3>& corners, std::vector<Vector3>& normals, Vector3 a, Vector3 b, Vector3 c,
                 Vector3 normal) {
    corners.push_back(a);
    corners.push_back(b);
    corners.push_back(c);
    normals.push_back(normal);
}

// Returns the shader's name, or 0 with the driver's log in `error`. A failed shader is deleted
// here, so the caller has nothing to clean up for it.
unsigned Compile(unsigned kind, const char* source, std::string& error) {
    const unsigned shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[512] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        error = std::string("a shader did not compile: ") + log;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}
} // namespace

// Looks up the two colour property ids once and builds the unit meshes that Shape later scales,
// turns and moves. Sizes elsewhere count on the shapes being one unit across: a scale of d gives a
// sphere of diameter d.
DesktopScene3D::DesktopScene3D()
    : baseColourId_(Shader::PropertyToID("_BaseColor")), colourId_(Shader::PropertyToID("_Color")) {
    // The unit shapes, centred on the origin, one unit across.
    const Vector3 faces[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    // u must not be parallel to n, or the cross product vanishes: the top and bottom faces take x,
    // the four others take y. Each face becomes two triangles sharing the diagonal p0 to p2.
    for (const Vector3 n : faces) {
        // Two axes across the face.
        const Vector3 u = std::fabs(n.y) > 0.5f ? Vector3{1, 0, 0} : Vector3{0, 1, 0};
        const Vector3 v = Vector3::Cross(n, u);
        const Vector3 c = n * 0.5f;
        const Vector3 p0 = c - u * 0.5f - v * 0.5f, p1 = c + u * 0.5f - v * 0.5f, p2 = c + u * 0.5f + v * 0.5f,
                      p3 = c - u * 0.5f + v * 0.5f;
        AddTriangle(box_.corners, box_.normals, p0, p1, p2, n);
        AddTriangle(box_.corners, box_.normals, p0, p2, p3, n);
    }
    // Ring 0 is the top pole (y = 0.5) and ring kRings the bottom one (y = -0.5). Segment
    // kSegments comes round to segment 0 again.
    auto onSphere = [](int ring, int segment) {
        const float theta = kPi * static_cast<float>(ring) / kRings;
        const float phi = 2 * kPi * static_cast<float>(segment) / kSegments;
        return Vector3{0.5f * std::sin(theta) * std::cos(phi), 0.5f * std::cos(theta), 0.5f * std::sin(theta) * std::sin(phi)};
    };
    for (int ring = 0; ring < kRings; ++ring) {
        for (int s = 0; s < kSegments; ++s) {
            const Vector3 a = onSphere(ring, s), b = onSphere(ring, s + 1), c = onSphere(ring + 1, s + 1),
                          d = onSphere(ring + 1, s);
            // The sphere is centred on the origin, so the sum of the corners points outwards
            // through the middle of the patch.
            const Vector3 n = (a + b + c + d).Normalized();
            // At a pole two corners of the patch meet in one point, which leaves one of its
            // triangles without area. Those are skipped: 16 segments times 10 rings give 320
            // triangles, less 16 at each pole, so 288.
            if (ring > 0) AddTriangle(sphere_.corners, sphere_.normals, a, b, c, n);
            if (ring < kRings - 1) AddTriangle(sphere_.corners, sphere_.normals, a, c, d, n);
        }
    }
    // Only the side wall, with open ends: Capsule covers them with its spheres.
    for (int s = 0; s < kSegments; ++s) {
        const float p0 = 2 * kPi * static_cast<float>(s) / kSegments, p1 = 2 * kPi * static_cast<float>(s + 1) / kSegments;
        const Vector3 a{0.5f * std::cos(p0), -0.5f, 0.5f * std::sin(p0)}, b{0.5f * std::cos(p1), -0.5f, 0.5f * std::sin(p1)};
        const Vector3 c{b.x, 0.5f, b.z}, d{a.x, 0.5f, a.z};
        const Vector3 n = Vector3{a.x + b.x, 0, a.z + b.z}.Normalized();
        AddTriangle(cylinder_.corners, cylinder_.normals, a, b, c, n);
        AddTriangle(cylinder_.corners, cylinder_.normals, a, c, d, n);
    }
    AddTriangle(plane_.corners, plane_.normals, {-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, {0, 1, 0});
    AddTriangle(plane_.corners, plane_.normals, {-0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, {-0.5f, 0, 0.5f}, {0, 1, 0});
}

// --- Collecting a frame ----------------------------------------------------------------------

Color DesktopScene3D::Ambient(Vector3 n) const {
    // Any mode but 1 uses the sky colour alone, whatever way the face points.
    if (ambientMode_ != 1) return ambientSky_;
    // Three colours: above, at the horizon, below.
    const float up = Clamp(n.y, -1, 1);
    const Color& far = up >= 0 ? ambientSky_ : ambientGround_;
    // t is 0 for an upright wall and 1 for a face pointing straight up or down. A normal with y =
    // 0.5 gets the colour halfway between equator and sky.
    const float t = std::fabs(up);
    return {ambientEquator_.r + (far.r - ambientEquator_.r) * t, ambientEquator_.g + (far.g - ambientEquator_.g) * t,
            ambientEquator_.b + (far.b - ambientEquator_.b) * t, 1};
}

// The colour of a whole face: the ambient light plus each lamp's share, multiplied by the surface
// colour. The sum may pass 1 and is capped only after the multiplication, so strong light can
// still bring a dark surface up to full brightness. Nothing tests whether another shape stands in
// the way, so there are no shadows.
Color DesktopScene3D::Lit(Vector3 n, Vector3 at, Color c) const {
    Color light = Ambient(n);
    for (const Lamp& lamp : lights_) {
        float f = 0;
        if (lamp.directional) {
            f = std::max(0.0f, Vector3::Dot(n, lamp.towards));
        } else {
            const Vector3 to = lamp.position - at;
            const float d = to.Magnitude();
            // Beyond its range a lamp would give a negative share, and at distance 0 there is no
            // direction to divide out. This also drops lamps whose range is 0.
            if (d >= lamp.range || d <= 0) continue;
            // The strength falls in a straight line to 0 at the range: a face turned towards a
            // lamp 5 away with range 10 gets half its light.
            f = std::max(0.0f, Vector3::Dot(n, to / d)) * (1 - d / lamp.range);
        }
        light.r += lamp.colour.r * f;
        light.g += lamp.colour.g * f;
        light.b += lamp.colour.b * f;
    }
    return {std::min(1.0f, c.r * light.r), std::min(1.0f, c.g * light.g), std::min(1.0f, c.b * light.b), 1};
}

// Appends one lit copy of a unit mesh. Lit reads lights_ and the ambient colours, so Collect has
// to fill those before the first shape.
void DesktopScene3D::Shape(const Mesh& mesh, Vector3 centre, Quaternion rotation, Vector3 scale, Color colour) {
    const Vector3 inverse = Safe(scale);
    for (std::size_t t = 0; t < mesh.normals.size(); ++t) {
        const Vector3 ln = mesh.normals[t];
        // Normals are divided by the scale where corners are multiplied, which keeps them at right
        // angles to a stretched surface. With scale (2, 1, 1) the slanted normal (0.71, 0.71, 0)
        // becomes (0.35, 0.71, 0), then about (0.45, 0.89, 0) at unit length.
        const Vector3 n = (rotation * Vector3{ln.x / inverse.x, ln.y / inverse.y, ln.z / inverse.z}).Normalized();
        Vector3 p[3];
        for (int i = 0; i < 3; ++i) p[i] = centre + rotation * Vector3::Scale(scale, mesh.corners[t * 3 + i]);
        // Lit once at the triangle's middle, and the three corners share the result: faces look
        // flat, not smoothly shaded.
        const Color c = Lit(n, (p[0] + p[1] + p[2]) / 3, colour);
        for (const Vector3& q : p) vertices_.push_back({q.x, q.y, q.z, c.r, c.g, c.b});
    }
}

void DesktopScene3D::Capsule(Vector3 centre, Quaternion rotation, float radius, float height, Color colour) {
    radius = std::fabs(radius);
    // `height` is the full length with both round ends. Radius 0.5 and height 2 leave a middle of
    // 1, with sphere centres 0.5 above and below. A height below the diameter leaves 0: the
    // cylinder is left out and both spheres fall on the same place, so the result is a plain
    // sphere.
    const float middle = std::max(0.0f, std::fabs(height) - 2 * radius);
    const float d = 2 * radius;
    if (middle > 0) Shape(cylinder_, centre, rotation, {d, middle, d}, colour);
    const Vector3 offset = rotation * Vector3{0, middle * 0.5f, 0};
    Shape(sphere_, centre + offset, rotation, {d, d, d}, colour);
    Shape(sphere_, centre - offset, rotation, {d, d, d}, colour);
}

// Draws one segment of a line, tapering from widthA to widthB. The colours go to the vertices
// without Lit, so lamps don't affect lines.
void DesktopScene3D::Ribbon(Vector3 a, Vector3 b, float widthA, float widthB, Color ca, Color cb) {
    // Two triangles across the segment, turned to face the eye.
    const Vector3 along = b - a;
    Vector3 side = Vector3::Cross(along, eye_ - (a + b) * 0.5f).Normalized();
    // A segment without length, or one pointing straight at the eye, has no sideways direction of
    // its own. The camera's right is used so the ribbon keeps its width.
    if (side == Vector3::Zero()) side = camRight_;
    const Vector3 sa = side * (std::fabs(widthA) * 0.5f), sb = side * (std::fabs(widthB) * 0.5f);
    const Vector3 p[6] = {a - sa, a + sa, b + sb, a - sa, b + sb, b - sb};
    const Color* c[6] = {&ca, &ca, &cb, &ca, &cb, &cb};
    for (int i = 0; i < 6; ++i) vertices_.push_back({p[i].x, p[i].y, p[i].z, c[i]->r, c[i]->g, c[i]->b});
}

// A square that faces the camera whatever way its object is turned. It takes a plain colour and is
// not lit.
void DesktopScene3D::Quad(Vector3 centre, float half, Color c) {
    const Vector3 r = camRight_ * half, u = camUp_ * half;
    const Vector3 p[6] = {centre - r - u, centre + r - u, centre + r + u, centre - r - u, centre + r + u, centre - r + u};
    for (const Vector3& q : p) vertices_.push_back({q.x, q.y, q.z, c.r, c.g, c.b});
}

// Picks the colour in rising order of priority: the fallback, the shared material, then the
// renderer's own property block. The base colour property is preferred to the plain one in both
// places.
Color DesktopScene3D::ColourOf(const Renderer& renderer, Color fallback) {
    Color c = fallback;
    int id = -1;
    if (const Material* m = renderer.SharedMaterial().Get()) {
        if (m->HasProperty(baseColourId_)) {
            id = baseColourId_;
        } else if (m->HasProperty(colourId_)) {
            id = colourId_;
        }
        if (id >= 0) c = m->GetColor(id);
    }
    if (renderer.HasPropertyBlock()) {
        renderer.GetPropertyBlock(block_); // copied into kept storage
        // The block is asked first for the property the material uses, so an override lands on the
        // same colour. The other two ids serve when there is no such material property or the
        // block doesn't set it.
        if (id >= 0 && block_.HasColor(id)) {
            c = block_.GetColor(id);
        } else if (block_.HasColor(baseColourId_)) {
            c = block_.GetColor(baseColourId_);
        } else if (block_.HasColor(colourId_)) {
            c = block_.GetColor(colourId_);
        }
    }
    return c;
}

// Makes an object without a MeshRenderer visible by drawing its solid colliders. Triggers and
// inactive or disabled colliders are left out.
void DesktopScene3D::Colliders(const SceneObject& o) {
    const Transform& t = o.transform;
    const Color colour = o.tag == "Target" ? kTargetRed : kColliderGrey;
    bool any = false;
    for (const auto& component : o.Components()) {
        const auto* collider = dynamic_cast<const Collider*>(component.get());
        if (!collider || !collider->IsActiveAndEnabled() || collider->isTrigger) continue;
        if (!any) any = true;
        const Vector3 scale = t.LossyScale();
        const Quaternion rotation = t.Rotation();
        if (const auto* box = dynamic_cast<const BoxCollider*>(collider)) {
            Shape(box_, t.TransformPoint(box->center), rotation, Vector3::Scale(Abs(box->size), scale), colour);
        } else if (const auto* ball = dynamic_cast<const SphereCollider*>(collider)) {
            const Vector3 s = Abs(scale);
            // A sphere stays round under uneven scale by taking the largest axis: radius 0.5 with
            // scale (1, 2, 1) is drawn 2 across.
            const float d = 2 * std::fabs(ball->radius) * std::max({s.x, s.y, s.z});
            Shape(sphere_, t.TransformPoint(ball->center), rotation, {d, d, d}, colour);
        } else if (const auto* capsule = dynamic_cast<const CapsuleCollider*>(collider)) {
            // The width follows the larger of x and z and the length follows y. Capsule takes the
            // scaled radius and height and divides them between cylinder and spheres.
            const Vector3 s = Abs(scale);
            Capsule(t.TransformPoint(capsule->center), rotation, capsule->radius * std::max(s.x, s.z),
                    capsule->height * s.y, colour);
        } else if (dynamic_cast<const PlaneCollider*>(collider)) {
            Shape(plane_, t.Position(), rotation, {kPlaneColliderExtent, 1, kPlaneColliderExtent}, colour);
        }
    }
}

// Builds the frame for a view of the given size and returns true when it differs from the kept one
// and needs drawing. The order inside matters: the camera comes first because ribbons and sprites
// turn towards it, then ambient light and lamps, and the shapes last because they are lit as they
// are added.
bool DesktopScene3D::Collect(const World& world, const std::vector<SceneObject*>& objects, int width, int height) {
    vertices_.clear();
    lights_.clear();
    View& v = view_;
    // The views are compared byte by byte below, so every byte needs a known value, including
    // padding and the fields a frame without camera or fog never sets. View has to remain a plain
    // struct for this and for memcmp.
    std::memset(&v, 0, sizeof v);
    v.valid = 1;
    v.width = width;
    v.height = height;
    const Camera* camera = Camera::Main(world);
    if (camera) {
        v.camera = 1;
        const Transform& ct = camera->Owner().transform;
        const Quaternion rotation = ct.Rotation();
        eye_ = ct.Position();
        camRight_ = rotation * Vector3::Right();
        camUp_ = rotation * Vector3::Up();
        const Vector3 forward = rotation * Vector3::Forward();
        // The near distance must be above 0 and the far one beyond it, or the depth terms below
        // would divide by 0.
        const float nearPlane = std::max(0.001f, camera->nearClipPlane);
        const float farPlane = std::max(nearPlane * 2, camera->farClipPlane);
        const float aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1;
        // fieldOfView is the full vertical angle in degrees, and dividing by 360 halves it while
        // turning it into radians. 60 degrees gives 1 / tan(30), about 1.73. The clamp keeps the
        // tangent away from 0 and from infinity.
        const float f = 1 / std::tan(Clamp(camera->fieldOfView, 1, 179) * kPi / 360);
        // The eye looks along +z with x right and y up; GL's eye space looks along -z.
        const float view[3][4] = {{camRight_.x, camRight_.y, camRight_.z, -Vector3::Dot(camRight_, eye_)},
                                  {camUp_.x, camUp_.y, camUp_.z, -Vector3::Dot(camUp_, eye_)},
                                  {-forward.x, -forward.y, -forward.z, Vector3::Dot(forward, eye_)}};
        // These map the near plane to depth -1 and the far plane to 1 after the division by w.
        // With near 1 and far 3, a = -2 and b = -3: a point 1 ahead gets (2 - 3) / 1 = -1, and one
        // 3 ahead gets (6 - 3) / 3 = 1.
        const float a = (farPlane + nearPlane) / (nearPlane - farPlane), b = 2 * farPlane * nearPlane / (nearPlane - farPlane);
        // Column-major: element (row, column) at column * 4 + row.
        for (int c = 0; c < 4; ++c) {
            v.viewProjection[c * 4 + 0] = f / aspect * view[0][c];
            v.viewProjection[c * 4 + 1] = f * view[1][c];
            v.viewProjection[c * 4 + 2] = a * view[2][c] + (c == 3 ? b : 0);
            // w becomes the distance along the camera's forward axis, and dividing by it makes far
            // things small.
            v.viewProjection[c * 4 + 3] = -view[2][c];
        }
        v.eye[0] = eye_.x;
        v.eye[1] = eye_.y;
        v.eye[2] = eye_.z;
        v.clear[0] = camera->backgroundColor.r;
        v.clear[1] = camera->backgroundColor.g;
        v.clear[2] = camera->backgroundColor.b;

        const RenderSettings& rs = world.renderSettings;
        if (rs.fog) {
            v.fogMode = rs.fogMode == FogMode::Linear ? 1 : rs.fogMode == FogMode::Exponential ? 2 : 3;
            v.fogColour[0] = rs.fogColor.r;
            v.fogColour[1] = rs.fogColor.g;
            v.fogColour[2] = rs.fogColor.b;
            v.fogDensity = std::max(0.0f, rs.fogDensity);
            // Linear fog is complete at the far plane, so shapes fade out before they are cut off
            // there.
            v.fogEnd = farPlane;
        }
        ambientMode_ = rs.ambientMode == AmbientMode::Trilight ? 1 : 0;
        const float ai = std::max(0.0f, rs.ambientIntensity);
        auto scaled = [ai](Color c) { return Color{c.r * ai, c.g * ai, c.b * ai, 1}; };
        ambientSky_ = scaled(rs.ambientSkyColor);
        ambientEquator_ = scaled(rs.ambientEquatorColor);
        ambientGround_ = scaled(rs.ambientGroundColor);

        bool directional = false;
        for (const SceneObject* o : objects) {
            if (!o->ActiveInHierarchy()) continue;
            const ::Light* light = o->GetComponent<::Light>();
            if (!light || !light->Enabled()) continue;
            Lamp lamp;
            const float k = std::max(0.0f, light->intensity);
            lamp.colour = {light->color.r * k, light->color.g * k, light->color.b * k, 1};
            lamp.directional = light->type == LightType::Directional;
            lamp.position = o->transform.Position();
            // Points from the surface to the light, against the way the light shines, so that its
            // dot product with a normal is positive on lit faces.
            lamp.towards = -(o->transform.Forward().Normalized());
            lamp.range = light->range;
            directional = directional || lamp.directional;
            lights_.push_back(lamp);
        }
        // Point lamps alone don't replace the default sun. An active directional light does, even
        // at intensity 0.
        if (!directional) {
            Lamp sun; // from above, a little from the side: faces stay apart
            sun.towards = Vector3{0.35f, 0.85f, -0.4f}.Normalized();
            sun.colour = {0.8f, 0.8f, 0.78f, 1};
            lights_.push_back(sun);
        }

        for (const SceneObject* o : objects) {
            if (!o->ActiveInHierarchy()) continue;
            const Transform& t = o->transform;
            if (const MeshRenderer* mesh = o->GetComponent<MeshRenderer>()) {
                if (!mesh->Enabled()) continue;
                const Color fallback = o->tag == "Target" ? kTargetRed : Color::White();
                const Color c = ColourOf(*mesh, fallback);
                const Vector3 scale = Vector3::Scale(t.LossyScale(), mesh->size);
                const Vector3 at = t.Position();
                const Quaternion rotation = t.Rotation();
                switch (mesh->shape) {
                case MeshShape::Box: Shape(box_, at, rotation, scale, c); break;
                case MeshShape::Sphere: Shape(sphere_, at, rotation, scale, c); break;
                // The plane mesh is flat in y, so its y scale has no effect on the corners. It is
                // set to 1.
                case MeshShape::Plane: Shape(plane_, at, rotation, {scale.x, 1, scale.z}, c); break;
                case MeshShape::Capsule: {
                    const Vector3 s = Abs(scale);
                    // The unit capsule has radius 0.5 and height 1, which makes it a sphere until
                    // y is scaled beyond x and z.
                    Capsule(at, rotation, 0.5f * std::max(s.x, s.z), s.y, c);
                    break;
                }
                }
            } else if (!Carries(*o, camera->Owner())) {
                Colliders(*o); // not the body the camera rides in: the view would be its inside
            }
            if (const LineRenderer* line = o->GetComponent<LineRenderer>(); line && line->Enabled()) {
                const std::vector<Vector3>& points = line->Positions();
                const std::size_t n = points.size();
                // Written as i + 1 < n because n is unsigned: n - 1 would wrap round for an empty
                // line. Lines of 0 or 1 points draw nothing, and n - 1 is at least 1 inside the
                // loop.
                for (std::size_t i = 0; i + 1 < n; ++i) {
                    // Width and colour run along the line by point number, not by length. With
                    // three points the segments cover 0 to 0.5 and 0.5 to 1, so a width going from
                    // 1 to 0 is 0.5 at the middle point.
                    const float f0 = static_cast<float>(i) / static_cast<float>(n - 1);
                    const float f1 = static_cast<float>(i + 1) / static_cast<float>(n - 1);
                    auto mix = [](Color x, Color y, float k) {
                        return Color{x.r + (y.r - x.r) * k, x.g + (y.g - x.g) * k, x.b + (y.b - x.b) * k, 1};
                    };
                    const Vector3 a = line->useWorldSpace ? points[i] : t.TransformPoint(points[i]);
                    const Vector3 b = line->useWorldSpace ? points[i + 1] : t.TransformPoint(points[i + 1]);
                    Ribbon(a, b, line->startWidth + (line->endWidth - line->startWidth) * f0,
                           line->startWidth + (line->endWidth - line->startWidth) * f1,
                           mix(line->startColor, line->endColor, f0), mix(line->startColor, line->endColor, f1));
                }
            }
            if (const SpriteRenderer* sprite = o->GetComponent<SpriteRenderer>(); sprite && sprite->Enabled()) {
                const Vector3 s = Abs(t.LossyScale());
                Quad(t.Position(), kSpriteHalf * std::max(s.x, s.y), sprite->color);
            }
        }
    } else {
        v.clear[0] = kNoCamera.r;
        v.clear[1] = kNoCamera.g;
        v.clear[2] = kNoCamera.b;
    }

    // Size and camera are part of View, so a resize or a camera move counts as a change even when
    // the triangles are equal. The vertex counts are compared first, since memcmp reads as many
    // bytes from both lists.
    const bool same = frame_.valid && std::memcmp(&view_, &frame_, sizeof(View)) == 0 &&
                      vertices_.size() == frameVertices_.size() &&
                      (vertices_.empty() ||
                       std::memcmp(vertices_.data(), frameVertices_.data(), vertices_.size() * sizeof(Vertex)) == 0);
    if (same) return false;
    frame_ = view_;
    // Swapping hands the old list's storage to the next Collect, which clears and refills it, so a
    // steady scene needs no new memory.
    std::swap(vertices_, frameVertices_);
    upload_ = true;
    return true;
}

// --- GL ----------------------------------------------------------------------------------------

bool DesktopScene3D::Prepare(std::string& error) {
    const unsigned vs = Compile(GL_VERTEX_SHADER, kVertexShader, error);
    if (!vs) return false;
    const unsigned fs = Compile(GL_FRAGMENT_SHADER, kFragmentShader, error);
    if (!fs) {
        glDeleteShader(vs);
        return false;
    }
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glLinkProgram(program_);
    // A shader still attached to a program lives until that program is deleted, so letting go of
    // both here leaves nothing for Release to track.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[512] = {};
        glGetProgramInfoLog(program_, sizeof log, nullptr, log);
        error = std::string("the shader program did not link: ") + log;
        glDeleteProgram(program_);
        program_ = 0;
        return false;
    }
    vpAt_ = glGetUniformLocation(program_, "viewProjection");
    eyeAt_ = glGetUniformLocation(program_, "eye");
    fogModeAt_ = glGetUniformLocation(program_, "fogMode");
    fogColourAt_ = glGetUniformLocation(program_, "fogColour");
    fogAt_ = glGetUniformLocation(program_, "fog");

    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    // The vertex array records the layout together with the buffer bound now. Draw can later
    // resize that buffer under the same name without describing it again.
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
    glEnableVertexAttribArray(1);
    // A vertex is six packed floats, position then colour, so the colour starts 12 bytes in. The
    // order must match Vertex and the shader's two locations.
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(3 * sizeof(float)));
    glBindVertexArray(0);
    vboCapacity_ = 0;
    // The new buffer is empty. Without this, a scene that hasn't changed since the last Collect
    // would never reach it.
    upload_ = true;
    ready_ = true;
    return true;
}

// Draws the frame kept by Collect and can be repeated without collecting again. The clear comes
// before the early return, so an empty scene or a missing camera still gives a plain background.
void DesktopScene3D::Draw() {
    const View& v = frame_;
    glViewport(0, 0, v.width, v.height);
    glClearColor(v.clear[0], v.clear[1], v.clear[2], 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!ready_ || !v.camera || frameVertices_.empty()) return;
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    if (upload_) {
        const auto bytes = static_cast<GLsizeiptr>(frameVertices_.size() * sizeof(Vertex));
        // Capacity counts vertices, not bytes, and at least doubles when it grows: from 1000, a
        // need for 1200 allocates 2000, and a need for 5000 allocates 5000. Slowly growing scenes
        // thus seldom reallocate.
        if (frameVertices_.size() > vboCapacity_) {
            vboCapacity_ = std::max(frameVertices_.size(), vboCapacity_ * 2);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vboCapacity_ * sizeof(Vertex)), nullptr, GL_DYNAMIC_DRAW);
        }
        glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, frameVertices_.data());
        upload_ = false;
    }
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE); // planes and ribbons are seen from both sides
    glUseProgram(program_);
    glUniformMatrix4fv(vpAt_, 1, GL_FALSE, v.viewProjection);
    glUniform3fv(eyeAt_, 1, v.eye);
    glUniform1i(fogModeAt_, v.fogMode);
    glUniform3fv(fogColourAt_, 1, v.fogColour);
    // The lower limit keeps the shader's division by the end distance away from 0.
    glUniform2f(fogAt_, v.fogDensity, std::max(0.001f, v.fogEnd));
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(frameVertices_.size()));
    glUseProgram(0);
    glBindVertexArray(0);
}

// Deletes the GL objects and zeroes their names, so a second call does nothing. The collected
// frame stays, and a later Prepare can show it again.
void DesktopScene3D::Release() {
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (program_) glDeleteProgram(program_);
    vbo_ = vao_ = program_ = 0;
    vboCapacity_ = 0;
    ready_ = false;
}
