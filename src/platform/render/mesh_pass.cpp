/*
 * Turns one frame's batches and effects into instanced GL draws. init() builds the program and a
 * vertex array for each mesh kind, and must succeed before draw(). draw() gathers every instance
 * into one array, uploads it once, then has drawRun() draw slices of it: opaque, transparent,
 * effects, on top. The slice starts are noted while the array is filled, so the order of filling
 * and the offsets used for drawing must agree. The target framebuffer is the one the caller has
 * bound, and its colour is not cleared here.
 */
#include "platform/render/mesh_pass.h"

#include <cstddef>

#include <glm/geometric.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/render/gles.h"
#include "platform/render/mesh_geometry.h"
#include "platform/render/render_settings.h"

namespace bd {
namespace {

// The world position is three dot products with the matrix rows, which is why an instance carries
// no fourth row. For the normal, a scale of (2, 1, 1) gives the cofactor diagonal (1, 2, 2), so a
// direction (1, 1, 0) becomes (1, 2, 0), leaning away from the stretched axis as it should. The
// sign of the determinant turns normals outward again when the matrix mirrors.
const char* vertexSource = R"(#version 300 es
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
layout(location = 2) in vec4 row0;
layout(location = 3) in vec4 row1;
layout(location = 4) in vec4 row2;
layout(location = 5) in vec4 color;
layout(location = 6) in float emission;
uniform mat4 viewProjection;
out vec3 vNormal;
out vec4 vColor;
out float vEmission;
void main() {
    vec4 p = vec4(position, 1.0);
    vec3 world = vec3(dot(row0, p), dot(row1, p), dot(row2, p));
    // Normals go through the cofactor matrix: right for any scale, no inverse needed.
    vec3 a = vec3(row0.x, row1.x, row2.x);
    vec3 b = vec3(row0.y, row1.y, row2.y);
    vec3 c = vec3(row0.z, row1.z, row2.z);
    // Normalised here: a large mesh's cofactor normal can overflow a medium-precision varying.
    vNormal = normalize(mat3(cross(b, c), cross(c, a), cross(a, b)) * normal) * sign(dot(a, cross(b, c)));
    vColor = color;
    vEmission = emission;
    gl_Position = viewProjection * vec4(world, 1.0);
}
)";

// The ambient factor runs from 0.75 for a face looking down, through 0.875 for a vertical one, to
// 1.0 for one looking up. Emission adds the colour again whatever the light, so an emission of 1
// shows at least the full colour before tinting. Light is clamped to 1 before the tint and again
// after the warmth; alpha passes through unchanged.
const char* fragmentSource = R"(#version 300 es
precision highp float;
in vec3 vNormal;
in vec4 vColor;
in float vEmission;
uniform vec3 lightDirection;
uniform vec3 lightColor;
uniform vec3 ambient;
uniform vec3 tint;
uniform vec3 warmth;
out vec4 fragColor;
void main() {
    vec3 n = normalize(vNormal);
    float direct = max(dot(n, -lightDirection), 0.0);
    // A little light from the sky above, so faces turned from the sun keep their shape.
    float sky = 0.5 + 0.5 * n.y;
    vec3 lit = vColor.rgb * (ambient * (0.75 + 0.25 * sky) + lightColor * direct) + vColor.rgb * vEmission;
    fragColor = vec4(min(min(lit, vec3(1.0)) * tint + warmth, vec3(1.0)), vColor.a);
}
)";

// Locations 0 and 1 advance per vertex, 2 to 6 per instance; these must match the layout numbers
// in the vertex shader.
constexpr GLuint firstInstanceAttribute = 2;

}  // namespace

MeshPass::~MeshPass() {
    for (KindBuffers& k : kinds_) {
        if (k.vertexArray) glDeleteVertexArrays(1, &k.vertexArray);
        if (k.vertices) glDeleteBuffers(1, &k.vertices);
        if (k.indices) glDeleteBuffers(1, &k.indices);
    }
    if (instances_) glDeleteBuffers(1, &instances_);
}

std::string MeshPass::init() {
    // A shader failure returns before any buffer exists, leaving nothing more to undo.
    if (std::string error = program_.build("mesh", vertexSource, fragmentSource); !error.empty()) return error;
    viewProjection_ = program_.uniform("viewProjection");
    lightDirection_ = program_.uniform("lightDirection");
    lightColor_ = program_.uniform("lightColor");
    ambient_ = program_.uniform("ambient");
    tint_ = program_.uniform("tint");
    warmth_ = program_.uniform("warmth");

    glGenBuffers(1, &instances_);
    // The index doubles as the MeshKind value, here and in draw(), so the kinds must stay numbered
    // from 0 without gaps.
    for (int i = 0; i < meshKindCount; ++i) {
        const MeshGeometry geometry = MeshGeometry::build(static_cast<MeshKind>(i));
        KindBuffers& k = kinds_[i];
        glGenVertexArrays(1, &k.vertexArray);
        glBindVertexArray(k.vertexArray);
        glGenBuffers(1, &k.vertices);
        glBindBuffer(GL_ARRAY_BUFFER, k.vertices);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(geometry.vertices.size() * sizeof(MeshVertex)),
                     geometry.vertices.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<const void*>(offsetof(MeshVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
        glGenBuffers(1, &k.indices);
        // The vertex array records this element buffer binding, so it has to be made while that
        // array is bound.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, k.indices);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(geometry.indices.size() * sizeof(std::uint16_t)),
                     geometry.indices.data(), GL_STATIC_DRAW);
        k.indexCount = static_cast<int>(geometry.indices.size());
        // Only the enabling and the step of one per instance are fixed here; drawRun() sets the
        // pointers, since they change with each run.
        for (GLuint a = firstInstanceAttribute; a <= firstInstanceAttribute + 4; ++a) {
            glEnableVertexAttribArray(a);
            glVertexAttribDivisor(a, 1);
        }
    }
    glBindVertexArray(0);
    return "";
}

void MeshPass::drawRun(MeshKind kind, std::size_t firstInstance, std::size_t count, RenderStats& stats) {
    if (count == 0) return;
    const KindBuffers& k = kinds_[static_cast<int>(kind)];
    glBindVertexArray(k.vertexArray);
    // glVertexAttribPointer captures whichever buffer is bound at the time, so the instance buffer
    // must be bound before the pointers are set.
    glBindBuffer(GL_ARRAY_BUFFER, instances_);
    // No base instance in GLES 3 / WebGL 2: the instance attributes start where the run does.
    const std::size_t base = firstInstance * sizeof(MeshInstance);
    // With 4-byte floats an instance is 17 floats, 68 bytes: a run from instance 10 starts at byte
    // 680, and its colours at 680 + 48 = 728.
    const auto at = [base](std::size_t offset) { return reinterpret_cast<const void*>(base + offset); };
    for (GLuint row = 0; row < 3; ++row)
        glVertexAttribPointer(firstInstanceAttribute + row, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                              at(offsetof(MeshInstance, rows) + row * sizeof(glm::vec4)));
    glVertexAttribPointer(firstInstanceAttribute + 3, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                          at(offsetof(MeshInstance, color)));
    glVertexAttribPointer(firstInstanceAttribute + 4, 1, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                          at(offsetof(MeshInstance, emission)));
    glDrawElementsInstanced(GL_TRIANGLES, k.indexCount, GL_UNSIGNED_SHORT, nullptr, static_cast<GLsizei>(count));
    ++stats.drawCalls;
    stats.instances += static_cast<int>(count);
}

void MeshPass::draw(const SceneBatcher& batches, const glm::mat4& viewProjection, const RenderSettings& settings,
                    RenderStats& stats) {
    // Everything of the frame in one upload: the opaque kinds one after another, then the
    // transparent instances in their drawing order.
    upload_.clear();
    // With 3 boxes, no wedges and 2 spheres the starts are 0, 3, 3 and then 5 for the cylinders;
    // an empty kind shares its start with the next one and drawRun() skips it.
    std::array<std::size_t, meshKindCount> starts{};
    for (int i = 0; i < meshKindCount; ++i) {
        starts[i] = upload_.size();
        const auto& v = batches.opaque(static_cast<MeshKind>(i));
        upload_.insert(upload_.end(), v.begin(), v.end());
    }
    const std::size_t transparentStart = upload_.size();
    upload_.insert(upload_.end(), batches.transparent().begin(), batches.transparent().end());
    std::array<std::size_t, meshKindCount> onTopStarts{};
    for (int i = 0; i < meshKindCount; ++i) {
        onTopStarts[i] = upload_.size();
        const auto& v = batches.onTop(static_cast<MeshKind>(i));
        upload_.insert(upload_.end(), v.begin(), v.end());
    }
    // Must be worked out before the effects are appended, or they would count as on-top instances.
    const bool anyOnTop = upload_.size() > onTopStarts[0];
    const std::size_t effectsStart = upload_.size();
    effectRuns_.clear();
    effectSeeThrough_.clear();
    for (const DrawnEffect& e : settings.effects) {
        // glm stores columns, so after the transpose t[0] to t[2] are the rows the shader wants.
        const glm::mat4 t = glm::transpose(e.model);
        upload_.push_back({{t[0], t[1], t[2]}, e.color, e.emission});
        // Only neighbours of the same kind and see-through flag share a run. Sphere, sphere, disc,
        // sphere gives three runs of 2, 1 and 1; joining the last sphere to the first two would
        // change the blending order.
        if (effectRuns_.empty() || effectRuns_.back().kind != e.kind || effectSeeThrough_.back() != e.seeThrough) {
            // The run's first index counts from effectsStart, and the instance just pushed is the
            // last in the array, hence the minus 1.
            effectRuns_.push_back({e.kind, static_cast<int>(upload_.size() - 1 - effectsStart), 0});
            effectSeeThrough_.push_back(e.seeThrough);
        }
        ++effectRuns_.back().count;
    }
    if (upload_.empty()) return;

    glBindBuffer(GL_ARRAY_BUFFER, instances_);
    const std::size_t bytes = upload_.size() * sizeof(MeshInstance);
    // Growing by half again spares a reallocation when the count creeps up: 100 instances need
    // 6800 bytes and reserve 10200, room for 150. The buffer never shrinks.
    if (bytes > instanceCapacity_) {
        instanceCapacity_ = bytes + bytes / 2;
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instanceCapacity_), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), upload_.data());

    program_.use();
    glUniformMatrix4fv(viewProjection_, 1, GL_FALSE, glm::value_ptr(viewProjection));
    // Normalising a zero vector would give NaN and spoil every lit pixel, so a missing direction
    // becomes straight down.
    const glm::vec3 light = glm::length(settings.lightDirection) > 0.0f ? glm::normalize(settings.lightDirection)
                                                                        : glm::vec3(0.0f, -1.0f, 0.0f);
    glUniform3fv(lightDirection_, 1, glm::value_ptr(light));
    glUniform3f(lightColor_, settings.lightColor.r, settings.lightColor.g, settings.lightColor.b);
    glUniform3f(ambient_, settings.ambientColor.r, settings.ambientColor.g, settings.ambientColor.b);
    glUniform3f(tint_, settings.tint.r, settings.tint.g, settings.tint.b);
    glUniform3f(warmth_, settings.warmth.r, settings.warmth.g, settings.warmth.b);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Outward faces of the unit meshes turn clockwise on a left-handed view.
    glFrontFace(GL_CW);
    // Opaque meshes go first and write depth, so the blended passes after them are hidden behind
    // solid things.
    glDisable(GL_BLEND);
    for (int i = 0; i < meshKindCount; ++i)
        drawRun(static_cast<MeshKind>(i), starts[i], batches.opaque(static_cast<MeshKind>(i)).size(), stats);

    if (!batches.transparentRuns().empty()) {
        glEnable(GL_BLEND);
        // Alpha has its own factors so that the target's coverage survives: 0.5 over an opaque 1.0
        // gives 0.5 + 1.0 * 0.5 = 1.0, where the colour factors would leave 0.75.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // Transparent instances test depth but do not write it, so one never cuts out another
        // drawn after it.
        glDepthMask(GL_FALSE);
        for (const SceneBatcher::Run& run : batches.transparentRuns())
            drawRun(run.kind, transparentStart + std::size_t(run.first), std::size_t(run.count), stats);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    if (!effectRuns_.empty()) {
        // The frame's effects, in the order the game gave them, over the see-through pass.
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        for (std::size_t i = 0; i < effectRuns_.size(); ++i) {
            const SceneBatcher::Run& run = effectRuns_[i];
            if (effectSeeThrough_[i]) glDisable(GL_DEPTH_TEST);
            drawRun(run.kind, effectsStart + std::size_t(run.first), std::size_t(run.count), stats);
            // Restored after each run, so a see-through effect does not let the next one ignore
            // depth.
            glEnable(GL_DEPTH_TEST);
        }
        // glClear obeys the depth mask, so writing has to be on again before the clear below.
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    if (anyOnTop) {
        // Over everything drawn so far, yet whole in itself.
        glClear(GL_DEPTH_BUFFER_BIT);
        // Blending is off here, so these meshes cover what lies behind them whatever their alpha.
        for (int i = 0; i < meshKindCount; ++i)
            drawRun(static_cast<MeshKind>(i), onTopStarts[i], batches.onTop(static_cast<MeshKind>(i)).size(), stats);
    }
    glDisable(GL_CULL_FACE);
    glBindVertexArray(0);
}

}  // namespace bd
