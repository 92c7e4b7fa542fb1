#pragma once
// The camera's part of a trace line: {"state":name,"pos":[x,y,z],"pitch":p,"yaw":w}.
#include <string_view>

#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

#include "camera/cameraController.h"

std::string_view followStateName(cameraController::followState state);

// Angles in degrees within (-180, 180], numbers rounded to 6 decimals.
nlohmann::ordered_json cameraTrace(const cameraController& camera);

// The numbers of that part, for those who read them without a line.
struct cameraTraceNumbers {
    glm::dvec3 pos;
    double pitch;
    double yaw;
};
cameraTraceNumbers cameraTraceNumbersOf(const cameraController& camera);
