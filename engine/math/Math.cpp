/*
 * Builds rotations from axes, Euler angles and directions, takes Euler angles back out of them,
 * and parses and blends colours. Euler and EulerAngles belong together: the second reads matrix
 * entries whose meaning depends on the order in which the first multiplies, so a new order has to
 * be made in both.
 */
#include "engine/math/Math.hpp"

#include <cctype>
#include <cstring>

namespace engine {
namespace math {

Quaternion AngleAxis(float degrees, const Vector3& axis) {
    Vector3 n = Normalize(axis);
    // Normalize returns either a unit vector or exactly zero, so a threshold between 0 and 1 tells
    // a usable axis from none.
    if (glm::dot(n, n) < 0.5f) return Identity();
    return glm::angleAxis(degrees * Deg2Rad, n);
}

Quaternion Euler(const Vector3& d) {
    // Z is applied first, then X, then Y.
    Quaternion qx = glm::angleAxis(d.x * Deg2Rad, Vector3(1, 0, 0));
    Quaternion qy = glm::angleAxis(d.y * Deg2Rad, Vector3(0, 1, 0));
    Quaternion qz = glm::angleAxis(d.z * Deg2Rad, Vector3(0, 0, 1));
    return qy * qx * qz;
}

static float Wrap360(float deg) {
    float r = std::fmod(deg, 360.0f);
    if (r < 0) r += 360.0f;
    // A tiny negative angle lands at or just under 360 after the addition; reporting it as 0 keeps
    // the range half open and hides rounding noise.
    if (r >= 360.0f - 1e-4f) r = 0.0f;
    return r;
}

Vector3 EulerAngles(const Quaternion& qin) {
    // Decompose R = Ry * Rx * Rz. With m = rotation matrix (column-major glm):
    // m[2][1] (row 1, col 2) = -sin(x).
    glm::mat3 m = glm::mat3_cast(glm::normalize(qin));
    float sx = -m[2][1];
    // Rounding can push the entry slightly past 1, where asin would give NaN.
    sx = std::clamp(sx, -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    if (std::abs(sx) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: fold all of the remaining rotation into y.
        z = 0.0f;
        // With cos(x) near zero the entries used above nearly vanish, so y comes from the first
        // column, which still holds a full sine and cosine.
        y = std::atan2(-m[0][2], m[0][0]);
    }
    return {Wrap360(x * Rad2Deg), Wrap360(y * Rad2Deg), Wrap360(z * Rad2Deg)};
}

Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return glm::normalize(glm::slerp(a, b, Clamp01(t)));
}

Quaternion LookRotation(const Vector3& forward, const Vector3& up) {
    Vector3 f = Normalize(forward);
    if (glm::dot(f, f) < 0.5f) return Identity();
    Vector3 r = Cross(up, f);
    if (glm::dot(r, r) < 1e-10f) {
        // Forward parallel to up: pick any perpendicular right.
        r = std::abs(f.x) < 0.9f ? Cross(Vector3(1, 0, 0), f) : Cross(Vector3(0, 0, 1), f);
        r = Cross(r, f);
    }
    r = Normalize(r);
    Vector3 u = Cross(f, r);
    glm::mat3 m(r, u, f);
    return glm::normalize(glm::quat_cast(m));
}

float Angle(const Quaternion& a, const Quaternion& b) {
    // The absolute dot treats q and -q as the one rotation they are.
    float d = std::min(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
    return d > 1.0f - 1e-6f ? 0.0f : 2.0f * std::acos(d) * Rad2Deg;
}

}  // namespace math

static int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

bool Color::TryParseHex(const char* text, Color& out) {
    if (!text) return false;
    if (*text == '#') ++text;
    size_t n = std::strlen(text);
    if (n != 6 && n != 8) return false;
    // Alpha starts at 1, so six digits give an opaque colour: FF8000 becomes 1, 128 / 255 = 0.502,
    // 0 and 1.
    float c[4] = {0, 0, 0, 1};
    for (size_t i = 0; i < n / 2; ++i) {
        int hi = HexDigit(text[2 * i]), lo = HexDigit(text[2 * i + 1]);
        if (hi < 0 || lo < 0) return false;
        c[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    out = Color(c[0], c[1], c[2], c[3]);
    return true;
}

Color Color::Lerp(const Color& a, const Color& b, float t) {
    t = math::Clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

}  // namespace engine
