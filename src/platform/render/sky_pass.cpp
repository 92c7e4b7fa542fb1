/*
 * Fills the whole view with a gradient or with one blended colour, using the same vertex shader
 * and empty vertex array for both. init must succeed before either draw. Both draws ignore depth
 * and leave depth testing, blending and culling off when they return.
 */
#include "platform/render/sky_pass.h"

#include <glm/glm.hpp>

#include "platform/render/gles.h"
#include "platform/render/sky_gradient.h"

namespace bd {
namespace {

// One triangle over the whole screen, from the vertex number alone.
const char* vertexSource = R"(#version 300 es
out float height;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    height = p.y * 0.5 + 0.5;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// smoothstep flattens the gradient at both ends: a quarter of the way up, only about 16% of the
// top colour is mixed in.
const char* fragmentSource = R"(#version 300 es
precision highp float;
in float height;
uniform vec3 top;
uniform vec3 bottom;
out vec4 fragColor;
void main() { fragColor = vec4(mix(bottom, top, smoothstep(0.0, 1.0, height)), 1.0); }
)";

const char* veilSource = R"(#version 300 es
precision mediump float;
in float height;
uniform vec4 veil;
out vec4 fragColor;
void main() { fragColor = veil; }
)";

}  // namespace

SkyPass::~SkyPass() {
    if (vertexArray_) glDeleteVertexArrays(1, &vertexArray_);
}

std::string SkyPass::init() {
    if (std::string error = program_.build("sky", vertexSource, fragmentSource); !error.empty()) return error;
    top_ = program_.uniform("top");
    bottom_ = program_.uniform("bottom");
    if (std::string error = veilProgram_.build("veil", vertexSource, veilSource); !error.empty()) return error;
    veil_ = veilProgram_.uniform("veil");
    // Holds no attributes, as the vertex shader reads only the vertex number. Made last, so a
    // failed build leaves it 0 and the destructor skips it.
    glGenVertexArrays(1, &vertexArray_);
    return "";
}

void SkyPass::draw(const glm::vec4& skyColor, const glm::vec3& tint, const glm::vec3& warmth, RenderStats& stats) {
    // With no tint or warmth, a channel of 0.8 becomes 0.68 at the top and 0.85 at the bottom.
    const auto [top, bottom] = skyGradient(skyColor, tint, warmth);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    program_.use();
    glUniform3f(top_, top.r, top.g, top.b);
    glUniform3f(bottom_, bottom.r, bottom.g, bottom.b);
    glBindVertexArray(vertexArray_);
    // The corners fall at (-1, -1), (3, -1) and (-1, 3), so the visible square lies inside and
    // height runs from 0 to 1 across it.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    // Turned back on because a closed depth mask would also stop glClear from clearing depth.
    glDepthMask(GL_TRUE);
    ++stats.drawCalls;
}

void SkyPass::drawVeil(const glm::vec4& veil, RenderStats& stats) {
    // An invisible veil costs no draw call and leaves the GL state untouched.
    if (veil.a <= 0.0f) return;
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Colour is mixed by the veil's alpha, so black at 0.25 leaves 75% of the view; the
    // framebuffer's own alpha is kept.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    veilProgram_.use();
    glUniform4f(veil_, veil.r, veil.g, veil.b, veil.a);
    glBindVertexArray(vertexArray_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    ++stats.drawCalls;
}

}  // namespace bd
