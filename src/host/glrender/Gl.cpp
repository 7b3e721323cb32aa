/*
 * Wraps the OpenGL ES calls that build shader programs, meshes and textures, and needs a current
 * context throughout. Failures in building a program are logged and come back as 0, which GL never
 * uses for a real shader or program. The results are bare GL names that nothing here frees by
 * itself: meshes go back through Release, while programs and textures are left to the caller.
 */
#include "host/glrender/Gl.h"

#include <algorithm>
#include <cstddef>

#include "host/core/Log.h"

namespace snowroll::gl {
namespace {

GLuint Compile(const char* name, GLenum stage, const char* source) {
    GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        // A longer log is cut to fit, and stays terminated.
        char info[1024] = {};
        glGetShaderInfoLog(shader, sizeof info, nullptr, info);
        Log::Error("render: the {} {} shader does not compile: {}", name,
                   stage == GL_VERTEX_SHADER ? "vertex" : "fragment", info);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

const void* Offset(size_t bytes) { return reinterpret_cast<const void*>(bytes); }

}  // namespace

GLuint BuildProgram(const char* name, const char* vertexSource, const char* fragmentSource) {
    // Both stages are compiled before either is tested, so one run logs the errors of both.
    GLuint vs = Compile(name, GL_VERTEX_SHADER, vertexSource);
    GLuint fs = Compile(name, GL_FRAGMENT_SHADER, fragmentSource);
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // The linked program no longer needs its shaders. While they are attached GL merely marks
    // them, and they go when the program is deleted.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char info[1024] = {};
        glGetProgramInfoLog(program, sizeof info, nullptr, info);
        Log::Error("render: the {} shader does not link: {}", name, info);
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

GpuMesh Upload(const std::vector<MeshVertex>& vertices, const std::vector<uint32_t>& indices) {
    GpuMesh mesh;
    glGenVertexArrays(1, &mesh.vao);
    // The vertex array records the index buffer and the attribute layout set while it is bound, so
    // drawing needs just this one bind.
    glBindVertexArray(mesh.vao);
    glGenBuffers(1, &mesh.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, mesh.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(MeshVertex)), vertices.data(),
                 GL_STATIC_DRAW);
    glGenBuffers(1, &mesh.ibo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    // The call ties the attribute to the buffer bound at that moment, so the vertex buffer must
    // still be bound; the pointer is then a byte offset into it. Shaders have to take position at
    // location 0 and normal at 1.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), Offset(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), Offset(offsetof(MeshVertex, normal)));
    // Unbound first, so that a later index buffer bind elsewhere does not replace the one recorded
    // in this mesh.
    glBindVertexArray(0);
    mesh.indexCount = static_cast<GLsizei>(indices.size());
    return mesh;
}

void Release(GpuMesh& mesh) {
    if (mesh.ibo) glDeleteBuffers(1, &mesh.ibo);
    if (mesh.vbo) glDeleteBuffers(1, &mesh.vbo);
    if (mesh.vao) glDeleteVertexArrays(1, &mesh.vao);
    // Zeroing the names makes a second Release do nothing.
    mesh = {};
}

GLuint MakeTexture(int width, int height, const std::vector<uint8_t>& rgba, bool repeat) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // GL reads width * height * 4 bytes, so rgba must hold at least that many. The texture is
    // still bound on return.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    const GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    if (!repeat) {
        // The default filter expects smaller levels; without them the texture would count as
        // incomplete and sample as black.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        return texture;
    }
    // Tiling surfaces get their smaller levels averaged here: a software
    // driver's own mipmap pass compiles a shader first, which costs more
    // start-up time than all of this.
    std::vector<uint8_t> level = rgba;
    int w = width, h = height;
    for (int mip = 1; w > 1 || h > 1; ++mip) {
        // Sides halve rounding down and stop at 1, as GL requires of a full chain: 5x2 goes to
        // 2x1, then 1x1.
        const int nw = w > 1 ? w / 2 : 1, nh = h > 1 ? h / 2 : 1;
        std::vector<uint8_t> next(static_cast<size_t>(nw * nh * 4));
        for (int y = 0; y < nh; ++y)
            for (int x = 0; x < nw; ++x)
                for (int c = 0; c < 4; ++c) {
                    int sum = 0;
                    for (int dy = 0; dy < 2; ++dy)
                        for (int dx = 0; dx < 2; ++dx) {
                            // Once a side is down to 1, the clamp reads the same texel twice
                            // instead of running past the edge.
                            const int sx = std::min(x * 2 + dx, w - 1), sy = std::min(y * 2 + dy, h - 1);
                            sum += level[static_cast<size_t>((sy * w + sx) * 4 + c)];
                        }
                    // Adding 2 rounds to nearest: 10, 10, 11, 11 sum to 42 and give 11, where
                    // plain division would give 10 and darken each level a little more.
                    next[static_cast<size_t>((y * nw + x) * 4 + c)] = static_cast<uint8_t>((sum + 2) / 4);
                }
        glTexImage2D(GL_TEXTURE_2D, mip, GL_RGBA, nw, nh, 0, GL_RGBA, GL_UNSIGNED_BYTE, next.data());
        // The next level is averaged from this one, so the picture and its size must change
        // together.
        level = std::move(next);
        w = nw;
        h = nh;
    }
    // Read from the nearest smaller level: blending two levels costs a software
    // rasteriser about a seventh of a GamePlay frame, and on these soft
    // pictures it does not show.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    return texture;
}

}  // namespace snowroll::gl
