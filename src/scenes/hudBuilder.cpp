/*
 * Turns a Placement into a named child object with an anchored rectangle, then adds the text,
 * picture or button on that same object. The label, image and button builders all go through
 * element, and callers reach the object again through the returned component.
 */
#include "scenes/hudBuilder.h"

#include "platform/core/world.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/screen_rect.h"

namespace scenes::hud {

bd::SceneObject& element(bd::World& world, const char* name, bd::SceneObject& parent, const Placement& place) {
    bd::SceneObject& object = world.createObject(name, &parent);
    bd::ScreenRect& rect = object.addComponent<bd::ScreenRect>();
    rect.setAnchors(place.anchorMin, place.anchorMax);
    rect.setPivot(place.pivot);
    rect.setAnchoredPosition(place.position);
    // Size is added to the anchors' span: coinLabel's -102 across the 300 wide counter leaves 198,
    // while equal anchors make it the plain size.
    rect.setSizeDelta(place.size);
    return object;
}

bd::Label& label(bd::World& world, const char* name, bd::SceneObject& parent, const Placement& place, float fontSize,
                 std::string text) {
    bd::Label& l = element(world, name, parent, place).addComponent<bd::Label>();
    l.setFontSize(fontSize);
    l.setText(std::move(text));
    return l;
}

bd::Image& image(bd::World& world, const char* name, bd::SceneObject& parent, const Placement& place, glm::vec4 color,
                 std::string picture) {
    bd::Image& i = element(world, name, parent, place).addComponent<bd::Image>();
    i.setColor(color);
    i.setPicture(std::move(picture));
    return i;
}

bd::Button& button(bd::World& world, const char* name, bd::SceneObject& parent, const Placement& place,
                   glm::vec4 color) {
    bd::SceneObject& object = element(world, name, parent, place);
    bd::Image& face = object.addComponent<bd::Image>();
    face.setColor(color);
    face.setPicture(rounded);
    // No caption is made here; callers add a label or icon as a child of the button's object.
    return object.addComponent<bd::Button>();
}

}  // namespace scenes::hud
