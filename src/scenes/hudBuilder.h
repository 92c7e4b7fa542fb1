#pragma once
// Small builders for HUD objects: every element is a scene object with an anchored rectangle,
// named after the field that references it.
#include <string>

#include <glm/vec4.hpp>

#include "scenes/hudLayout.h"

namespace bd {
class Button;
class Image;
class Label;
class SceneObject;
class World;
}  // namespace bd

namespace scenes::hud {

bd::SceneObject& element(bd::World& world, const char* name, bd::SceneObject& parent, const Placement& place);
bd::Label& label(bd::World& world, const char* name, bd::SceneObject& parent, const Placement& place, float fontSize,
                 std::string text = {});
bd::Image& image(bd::World& world, const char* name, bd::SceneObject& parent, const Placement& place, glm::vec4 color,
                 std::string picture = {});
// A button drawn as a tinted rounded shape.
bd::Button& button(bd::World& world, const char* name, bd::SceneObject& parent, const Placement& place,
                   glm::vec4 color = buttonColor);

}  // namespace scenes::hud
