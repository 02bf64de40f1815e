#pragma once
// Small vector and rotation types of the engine layer.
//
//   Vector2, Vector3      plain values with the usual operators; Normalized, Magnitude,
//                         Distance (Vector2), Dot and Cross (Vector3)
//   Quaternion            unit rotation: Identity(), Euler(degrees), AngleAxis, LookRotation,
//                         product, inverse, applied to a vector, EulerAngles() back
//   Lerp, Clamp, Clamp01  scalar helpers
//
// Convention: left-handed, x right, y up, z forward; angles in degrees. A positive turn about
// an axis is clockwise seen from the axis's positive end, counter-clockwise for a viewer who
// looks along it (yaw +90 turns forward into right, pitch +90 turns forward into down, roll
// +90 turns right into up: counter-clockwise on a screen that the camera looks at along +z).
//   Euler(x, y, z)        turns z about the z axis, then x about the x axis, then y about the
//                         y axis, each about the fixed axes: Euler(x, y, z) = Y(y) * X(x) * Z(z).
//                         Read back with EulerAngles(): x in [0, 90] or [270, 360), each angle
//                         in [0, 360).
//   a * b                 the rotation b, then a. Turning a pose R about the world axes is
//                         Euler(e) * R; about its own axes, R * Euler(e).
//   LookRotation(f, up)   the rotation whose forward (+z) is f and whose up (+y) is the
//                         direction closest to `up` that is square to f; its right is
//                         Cross(up, f). Without a usable up (parallel to f, or zero) it is the
//                         shortest turn carrying +z onto f; a zero f gives the identity.
//
// Normalising a vector of length 0.00001 or less gives the zero vector.

#include <cmath>

// Vectors shorter than this (or as long) normalise to zero.
inline constexpr float kNormalizeEpsilon = 0.00001f;

struct Vector2 {
    float x = 0, y = 0;

    friend Vector2 operator+(Vector2 a, Vector2 b) { return {a.x + b.x, a.y + b.y}; }
    friend Vector2 operator-(Vector2 a, Vector2 b) { return {a.x - b.x, a.y - b.y}; }
    friend Vector2 operator*(Vector2 a, float s) { return {a.x * s, a.y * s}; }
    friend Vector2 operator*(float s, Vector2 a) { return a * s; }
    friend bool operator==(Vector2 a, Vector2 b) { return a.x == b.x && a.y == b.y; }
    // Component-wise product.
    [[nodiscard]] static Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
    // Straight-line distance between two points.
    [[nodiscard]] static float Distance(Vector2 a, Vector2 b) { return (a - b).Magnitude(); }
    [[nodiscard]] float Magnitude() const { return std::sqrt(x * x + y * y); }
    // Unit vector in the same direction; zero when the length is kNormalizeEpsilon or less.
    [[nodiscard]] Vector2 Normalized() const;
};

struct Vector3 {
    float x = 0, y = 0, z = 0;

    friend Vector3 operator+(Vector3 a, Vector3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend Vector3 operator-(Vector3 a, Vector3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend Vector3 operator-(Vector3 a) { return {-a.x, -a.y, -a.z}; }
    friend Vector3 operator*(Vector3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
    friend Vector3 operator*(float s, Vector3 a) { return a * s; }
    friend Vector3 operator/(Vector3 a, float s) { return {a.x / s, a.y / s, a.z / s}; }
    friend bool operator==(Vector3 a, Vector3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
    Vector3& operator+=(Vector3 b) { return *this = *this + b; }

    [[nodiscard]] static Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    [[nodiscard]] static float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // Left-handed: Cross(Up, Forward) is Right, Cross(Forward, Right) is Up.
    [[nodiscard]] static Vector3 Cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    [[nodiscard]] float Magnitude() const { return std::sqrt(Dot(*this, *this)); }
    // Unit vector in the same direction; zero when the length is kNormalizeEpsilon or less.
    [[nodiscard]] Vector3 Normalized() const;

    static constexpr Vector3 Zero() { return {0, 0, 0}; }
    static constexpr Vector3 One() { return {1, 1, 1}; }
    static constexpr Vector3 Forward() { return {0, 0, 1}; }
    static constexpr Vector3 Right() { return {1, 0, 0}; }
    static constexpr Vector3 Up() { return {0, 1, 0}; }
};

// A unit quaternion; see the convention at the top of this file.
struct Quaternion {
    float x = 0, y = 0, z = 0, w = 1;

    [[nodiscard]] static constexpr Quaternion Identity() { return {0, 0, 0, 1}; }
    [[nodiscard]] static Quaternion Euler(float xDeg, float yDeg, float zDeg);
    [[nodiscard]] static Quaternion Euler(Vector3 deg) { return Euler(deg.x, deg.y, deg.z); }
    // A turn of `deg` about `axis` (any length; a zero axis gives the identity).
    [[nodiscard]] static Quaternion AngleAxis(float deg, Vector3 axis);
    // Forward along `forward`, up as close to `up` as possible (see the top of this file).
    [[nodiscard]] static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::Up());
    // Euler angles in degrees, each in [0, 360), x in [0, 90] or [270, 360).
    [[nodiscard]] Vector3 EulerAngles() const;
    [[nodiscard]] Quaternion Inverse() const { return {-x, -y, -z, w}; }
    // The same rotation at unit length (products drift); a zero quaternion gives the identity.
    [[nodiscard]] Quaternion Normalized() const;

    // Rotation `a` applied after `b`.
    friend Quaternion operator*(Quaternion a, Quaternion b);
    // The vector `v` rotated.
    friend Vector3 operator*(Quaternion q, Vector3 v);
    // Same components (q and -q are the same rotation but not equal).
    friend bool operator==(Quaternion a, Quaternion b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; }
};

[[nodiscard]] inline float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
[[nodiscard]] inline float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
[[nodiscard]] inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
[[nodiscard]] inline bool NearlyEqual(float a, float b, float eps = 1e-4f) { return std::fabs(a - b) <= eps; }
// Degrees wrapped into [0, 360).
[[nodiscard]] float WrapDegrees(float deg);
