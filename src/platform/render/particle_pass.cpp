/*
 * Uploads the frame's billboards into one instance buffer and draws a four-corner strip once per
 * billboard, which the shaders turn to face the camera and fade towards its rim. init() has to
 * succeed before draw(), because it creates the program, the vertex array and both buffers. The
 * vertex array remembers the attribute layout, so draw() only renews the buffer's contents, the
 * uniforms and the blend state. All of it, the destructor included, needs the GL context current.
 */
#include "platform/render/particle_pass.h"

#include <cstddef>

#include <glm/gtc/type_ptr.hpp>

#include "platform/render/gles.h"

namespace bd {
namespace {

// Corners run from -0.5 to 0.5, so centerSize.w is the full edge: a size of 0.3 reaches 0.15 to
// each side. Doubling the corner for vCorner puts the middle of each edge at distance 1.
const char* vertexSource = R"(#version 300 es
layout(location = 0) in vec2 corner;
layout(location = 1) in vec4 centerSize;
layout(location = 2) in vec4 color;
uniform mat4 viewProjection;
uniform vec3 right;
uniform vec3 up;
out vec2 vCorner;
out vec4 vColor;
void main() {
    vec3 p = centerSize.xyz + (right * corner.x + up * corner.y) * centerSize.w;
    vCorner = corner * 2.0;
    vColor = color;
    gl_Position = viewProjection * vec4(p, 1.0);
}
)";

// Alpha is full out to r = 0.6, half at 0.8 and zero from 1.0, so the square's corners, where r
// reaches about 1.41, are discarded.
const char* fragmentSource = R"(#version 300 es
precision highp float;
in vec2 vCorner;
in vec4 vColor;
out vec4 fragColor;
void main() {
    float r = length(vCorner);
    float a = vColor.a * (1.0 - smoothstep(0.6, 1.0, r));
    if (a <= 0.0) discard;
    fragColor = vec4(vColor.rgb, a);
}
)";

}  // namespace

ParticlePass::~ParticlePass() {
    if (vertexArray_) glDeleteVertexArrays(1, &vertexArray_);
    if (corners_) glDeleteBuffers(1, &corners_);
    if (instances_) glDeleteBuffers(1, &instances_);
}

std::string ParticlePass::init() {
    if (std::string error = program_.build("particle", vertexSource, fragmentSource); !error.empty()) return error;
    viewProjection_ = program_.uniform("viewProjection");
    right_ = program_.uniform("right");
    up_ = program_.uniform("up");
    const float corners[] = {-0.5f, -0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f};
    glGenVertexArrays(1, &vertexArray_);
    glBindVertexArray(vertexArray_);
    glGenBuffers(1, &corners_);
    glBindBuffer(GL_ARRAY_BUFFER, corners_);
    glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    glGenBuffers(1, &instances_);
    glBindBuffer(GL_ARRAY_BUFFER, instances_);
    glEnableVertexAttribArray(1);
    // The attribute takes its source from the buffer bound at this moment, so instances_ must be
    // bound here. draw() can later resize that buffer without repeating the setup.
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleBillboard),
                          reinterpret_cast<const void*>(offsetof(ParticleBillboard, centerSize)));
    // Divisor 1 steps this attribute once per billboard, while the corner attribute keeps stepping
    // once per vertex.
    glVertexAttribDivisor(1, 1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleBillboard),
                          reinterpret_cast<const void*>(offsetof(ParticleBillboard, color)));
    glVertexAttribDivisor(2, 1);
    glBindVertexArray(0);
    return "";
}

void ParticlePass::draw(const std::vector<ParticleBillboard>& billboards, const glm::mat4& view,
                        const glm::mat4& viewProjection, RenderStats& stats) {
    if (billboards.empty()) return;
    glBindBuffer(GL_ARRAY_BUFFER, instances_);
    const std::size_t bytes = billboards.size() * sizeof(ParticleBillboard);
    // Growing by half again spares a reallocation on each small rise: 1000 billboards of 32 bytes
    // need 32000 and reserve 48000, enough for 1500.
    if (bytes > capacity_) {
        capacity_ = bytes + bytes / 2;
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(capacity_), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), billboards.data());

    program_.use();
    glUniformMatrix4fv(viewProjection_, 1, GL_FALSE, glm::value_ptr(viewProjection));
    // The camera's axes in the world: the rows of the view's rotation.
    glUniform3f(right_, view[0][0], view[1][0], view[2][0]);
    glUniform3f(up_, view[0][1], view[1][1], view[2][1]);
    glEnable(GL_DEPTH_TEST);
    // Particles are still hidden by nearer depth already drawn, but write none, so one particle's
    // soft rim cannot cut out another behind it.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that coverage adds up: 0.5 drawn over 0.5 gives 0.75, where the
    // colour factors would give 0.5.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(vertexArray_);
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(billboards.size()));
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    // glClear obeys the depth mask too, so writes must be back on before depth is next cleared.
    glDepthMask(GL_TRUE);
    ++stats.drawCalls;
    stats.particles += static_cast<int>(billboards.size());
}

}  // namespace bd
