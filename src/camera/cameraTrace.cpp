/*
 * Turns the camera's state and pose into trace data. cameraTraceNumbersOf reads the transform, and
 * cameraTrace adds the state name and packs both into ordered JSON. Angles are folded before
 * rounding, so a reader of either form gets the same values.
 */
#include "camera/cameraTrace.h"

#include <cmath>

#include "platform/core/trace_fields.h"
#include "platform/core/transform.h"
#include "platform/render/camera.h"

namespace {

double rounded(double v) {
    const double r = std::round(v * 1e6) / 1e6;
    // -0.0000004 scales to -0.4 and rounds to -0.0, which compares equal to zero and so leaves as
    // the plain literal.
    return r == 0.0 ? 0.0 : r;  // no "-0.0" in the trace
}

// A yaw of -45 reads as -45, not 315.
double signedDegrees(float degrees) { return degrees > 180.0f ? degrees - 360.0 : degrees; }

}  // namespace

std::string_view followStateName(cameraController::followState state) {
    using s = cameraController::followState;
    switch (state) {
        case s::playing: return "playing";
        case s::landing: return "landing";
        case s::bouncing: return "bouncing";
        case s::swinging: return "swinging";
        case s::finishing: return "finishing";
        case s::perfectFinishing: return "perfectFinishing";
        case s::dancing: return "dancing";
        case s::bonusDiving: return "bonusDiving";
        case s::finished: return "finished";
        case s::chickenDancing: return "chickenDancing";
        case s::dying: return "dying";
        case s::fallingForEOL: return "fallingForEOL";
    }
    // Reached only by a value outside the enumerators, such as one cast from 12.
    return "unknown";
}

cameraTraceNumbers cameraTraceNumbersOf(const cameraController& camera) {
    const glm::vec3 p = camera.transform().position();
    // A yaw given as 315 is folded to -45 below; exactly 180 stays 180. The z angle is left out of
    // the trace.
    const glm::vec3 angles = bd::eulerFromRotation(camera.transform().rotation());
    return {
        {rounded(p.x), rounded(p.y), rounded(p.z)}, rounded(signedDegrees(angles.x)), rounded(signedDegrees(angles.y))};
}

nlohmann::ordered_json cameraTrace(const cameraController& camera) {
    using bd::traceFields::append;
    const cameraTraceNumbers n = cameraTraceNumbersOf(camera);
    nlohmann::ordered_json out = bd::traceFields::object(4);
    append(out, "state", followStateName(camera.state()));
    append(out, "pos", bd::traceFields::triple(n.pos.x, n.pos.y, n.pos.z));
    append(out, "pitch", n.pitch);
    append(out, "yaw", n.yaw);
    return out;
}
