/*
 * Generates positions, normals and triangle indices in memory, with no graphics calls and no state
 * kept between calls. BuildShape picks a builder: boxes and flat shapes are laid out corner by
 * corner, round ones as a profile of rings that Revolve turns around Y. Vertices go in through
 * Add, and their indices then go to Triangle, directly or through Quad. Triangle reads the stored
 * positions and normals to settle the winding, so a vertex must be in the mesh before a triangle
 * uses it.
 */
#include "host/glrender/MeshShapes.h"

#include <cmath>

namespace snowroll::gl {
namespace {

constexpr float kPi = 3.14159265358979f;

// Adds a triangle, turning it so it winds counter-clockwise around its outward normal.
void Triangle(MeshData& mesh, uint32_t a, uint32_t b, uint32_t c) {
    const auto& v = mesh.vertices;
    const Vector3 face = glm::cross(v[b].position - v[a].position, v[c].position - v[a].position);
    const Vector3 outward = v[a].normal + v[b].normal + v[c].normal;
    // The plane's corners 0, 1, 2 give a face of (0, -1, 0) against normals summing to (0, 3, 0),
    // so they are stored as 0, 2, 1. A zero-area triangle keeps its order.
    if (glm::dot(face, outward) < 0) std::swap(b, c);
    mesh.indices.insert(mesh.indices.end(), {a, b, c});
}

// The corners must follow the outline, in either direction, since the cut runs from a to c.
void Quad(MeshData& mesh, uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    Triangle(mesh, a, b, c);
    Triangle(mesh, a, c, d);
}

// Never merges equal positions: corners where faces meet need a normal for each face to keep the
// edge sharp.
uint32_t Add(MeshData& mesh, Vector3 position, Vector3 normal) {
    mesh.vertices.push_back({position, normal});
    return static_cast<uint32_t>(mesh.vertices.size() - 1);
}

MeshData Box() {
    MeshData mesh;
    for (int axis = 0; axis < 3; ++axis) {
        for (float side : {-1.0f, 1.0f}) {
            Vector3 normal(0);
            normal[axis] = side;
            const int u = (axis + 1) % 3, w = (axis + 2) % 3;
            uint32_t first = 0;
            for (int corner = 0; corner < 4; ++corner) {
                Vector3 p(0);
                p[axis] = 0.5f * side;
                // Corners run (-,-), (+,-), (+,+), (-,+) in u and w, the outline order Quad needs.
                p[u] = (corner == 1 || corner == 2) ? 0.5f : -0.5f;
                p[w] = corner >= 2 ? 0.5f : -0.5f;
                const uint32_t index = Add(mesh, p, normal);
                if (corner == 0) first = index;
            }
            Quad(mesh, first, first + 1, first + 2, first + 3);
        }
    }
    return mesh;
}

// A surface of revolution around Y from a profile of (radius, height, normal) rings.
struct Ring {
    float radius, height;
    Vector2 normal;  // (outward, up)
};

MeshData Revolve(const std::vector<Ring>& rings, int segments) {
    MeshData mesh;
    for (const Ring& ring : rings) {
        // The last vertex repeats the first one's place to close the seam, hence the stride of
        // segments + 1.
        for (int s = 0; s <= segments; ++s) {
            const float a = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
            const Vector3 out(std::sin(a), 0, std::cos(a));
            Add(mesh, out * ring.radius + Vector3(0, ring.height, 0),
                glm::normalize(out * ring.normal.x + Vector3(0, ring.normal.y, 0)));
        }
    }
    const uint32_t stride = static_cast<uint32_t>(segments + 1);
    for (uint32_t r = 0; r + 1 < rings.size(); ++r)
        for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s) {
            const uint32_t a = r * stride + s, b = a + 1, c = a + stride + 1, d = a + stride;
            // At a pole a whole ring shares one point, so half of each quad would have no area.
            // The test allows for rounding, as the cosine of a float half pi is not exactly zero.
            if (rings[r].radius < 1e-5f)
                Triangle(mesh, a, c, d);
            else if (rings[r + 1].radius < 1e-5f)
                Triangle(mesh, a, b, c);
            else
                Quad(mesh, a, b, c, d);
        }
    return mesh;
}

std::vector<Ring> HemisphereRings(float centerY, float radius, bool top, int steps) {
    std::vector<Ring> rings;
    for (int i = 0; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        // Both halves run from bottom to top, so their rings can be joined in order. Steps must be
        // at least 1.
        const float angle = top ? t * kPi / 2 : -kPi / 2 + t * kPi / 2;
        rings.push_back(
            {radius * std::cos(angle), centerY + radius * std::sin(angle), {std::cos(angle), std::sin(angle)}});
    }
    return rings;
}

MeshData Sphere(int detail) {
    std::vector<Ring> rings = HemisphereRings(0, 0.5f, false, detail);
    std::vector<Ring> upper = HemisphereRings(0, 0.5f, true, detail);
    // Both halves hold the equator, so the upper one's first ring is skipped: detail 10 gives 11 +
    // 10 = 21 rings.
    rings.insert(rings.end(), upper.begin() + 1, upper.end());
    return Revolve(rings, detail * 3);
}

// Radius half the width, height twice the width, squeezed into the unit box.
MeshData Capsule(int detail) {
    std::vector<Ring> rings = HemisphereRings(-0.5f, 0.5f, false, detail);
    std::vector<Ring> upper = HemisphereRings(0.5f, 0.5f, true, detail);
    // Here both equators stay, at -0.5 and 0.5, and the band between them becomes the straight
    // side.
    rings.insert(rings.end(), upper.begin(), upper.end());
    MeshData mesh = Revolve(rings, detail * 3);
    for (auto& v : mesh.vertices) {
        v.position.y *= 0.5f;
        // Normals scale by the inverse of the positions' scale: (0.6, 0.8, 0) becomes (0.6, 1.6,
        // 0), then about (0.35, 0.94, 0).
        v.normal = glm::normalize(Vector3(v.normal.x, v.normal.y * 2, v.normal.z));
    }
    return mesh;
}

MeshData Cylinder(int segments) {
    // Each rim ring appears twice, with the cap's normal and the side's, for a hard edge. The band
    // between the pair has no area and draws nothing.
    return Revolve({{0, -0.5f, {0, -1}},
                    {0.5f, -0.5f, {0, -1}},
                    {0.5f, -0.5f, {1, 0}},
                    {0.5f, 0.5f, {1, 0}},
                    {0.5f, 0.5f, {0, 1}},
                    {0, 0.5f, {0, 1}}},
                   segments);
}

MeshData Flat(Vector3 u, Vector3 w, Vector3 normal) {
    MeshData mesh;
    for (int corner = 0; corner < 4; ++corner) {
        const float a = (corner == 1 || corner == 2) ? 0.5f : -0.5f;
        const float b = corner >= 2 ? 0.5f : -0.5f;
        Add(mesh, u * a + w * b, normal);
    }
    Quad(mesh, 0, 1, 2, 3);
    return mesh;
}

}  // namespace

// Cells must be at least 1, as positions divide by it. Two cells give 9 vertices and 8 triangles a
// face.
MeshData BuildGridBox(int cells) {
    MeshData mesh;
    const auto stride = static_cast<uint32_t>(cells + 1);
    for (int axis = 0; axis < 3; ++axis) {
        for (float side : {-1.0f, 1.0f}) {
            Vector3 normal(0);
            normal[axis] = side;
            const int u = (axis + 1) % 3, w = (axis + 2) % 3;
            const auto first = static_cast<uint32_t>(mesh.vertices.size());
            for (int j = 0; j <= cells; ++j)
                for (int i = 0; i <= cells; ++i) {
                    Vector3 p(0);
                    p[axis] = 0.5f * side;
                    p[u] = static_cast<float>(i) / static_cast<float>(cells) - 0.5f;
                    p[w] = static_cast<float>(j) / static_cast<float>(cells) - 0.5f;
                    Add(mesh, p, normal);
                }
            for (uint32_t j = 0; j < static_cast<uint32_t>(cells); ++j)
                for (uint32_t i = 0; i < static_cast<uint32_t>(cells); ++i) {
                    // With 2 cells, the second face starts at 9, so its square at i = 0, j = 1
                    // uses 12, 13, 16, 15.
                    const uint32_t a = first + j * stride + i;
                    Quad(mesh, a, a + 1, a + stride + 1, a + stride);
                }
        }
    }
    return mesh;
}

// Detail changes only the round shapes.
MeshData BuildShape(MeshShape shape, MeshDetail detail) {
    const bool fine = detail == MeshDetail::Fine;
    switch (shape) {
        case MeshShape::Box:
            return Box();
        case MeshShape::Sphere:
            return Sphere(fine ? 10 : 4);
        case MeshShape::Capsule:
            return Capsule(fine ? 6 : 3);
        case MeshShape::Cylinder:
            return Cylinder(fine ? 24 : 10);
        case MeshShape::Plane:
            return Flat({1, 0, 0}, {0, 0, 1}, {0, 1, 0});
        case MeshShape::Quad:
            return Flat({1, 0, 0}, {0, 1, 0}, {0, 0, -1});
    }
    // Reached only by a value that matches no case.
    return Box();
}

}  // namespace snowroll::gl
