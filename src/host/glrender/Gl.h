#pragma once
// The renderer's own GL helpers: shader programs, buffers and the vertex
// layouts its passes share.
#include <GLES3/gl3.h>

#include <string>
#include <vector>

#include "host/core/Math.h"
#include "host/glrender/MeshShapes.h"

namespace snowroll::gl {

// A linked program; 0 when compiling or linking failed (the log says why).
GLuint BuildProgram(const char* name, const char* vertexSource, const char* fragmentSource);

// Unlit geometry built on the CPU each frame: trails, particles, shadows, labels.
struct SpriteVertex {
    Vector3 position;
    Vector2 uv;
    Vector4 color;
};

struct UiVertex {
    Vector2 position;
    Vector2 uv;
};

struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
};

GpuMesh Upload(const std::vector<MeshVertex>& vertices, const std::vector<uint32_t>& indices);
void Release(GpuMesh& mesh);

GLuint MakeTexture(int width, int height, const std::vector<uint8_t>& rgba, bool repeat);

}  // namespace snowroll::gl
