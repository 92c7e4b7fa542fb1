#include "platform/ui/ui_element.h"

#include "platform/core/scene_object.h"
#include "platform/ui/screen_rect.h"

namespace bd {

ScreenRect* UiElement::screenRect() const { return sceneObject().getComponent<ScreenRect>(); }

}  // namespace bd
