#pragma once
// The generated meshes. Each fills the unit box around the origin (a plane
// and a quad are flat in it), so a mesh renderer's size and centre place it.
// Triangles wind counter-clockwise seen from outside.
#include <cstdint>
#include <vector>

#include "host/core/Math.h"
#include "host/render/MeshRenderer.h"

namespace snowroll::gl {

struct MeshVertex {
    Vector3 position;
    Vector3 normal;
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;
};

// Curved shapes come in two tessellations: fine up close, coarse far away.
enum class MeshDetail { Fine, Coarse };

MeshData BuildShape(MeshShape shape, MeshDetail detail = MeshDetail::Fine);

// The unit box with each face cut into cells x cells squares, for light worked
// out at the vertices that must still follow the face closely.
MeshData BuildGridBox(int cells);

}  // namespace snowroll::gl
