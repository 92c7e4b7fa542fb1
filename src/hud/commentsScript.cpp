#include "hud/commentsScript.h"

#include <array>

#include "hud/ScoreManager.h"
#include "platform/anim/animator.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/world.h"
#include "platform/render/camera.h"
#include "platform/ui/label.h"
#include "platform/ui/screen_rect.h"

namespace {

constexpr std::array<const char*, commentsScript::commentCount> comments{
    "Are you in the bathroom?",
    "I don't have all day...",
    "Should I leave?",
    "Maybe I will go for a coffee",
    "It's cold up here",
    "I am thinking outside the boxes :)",
    "OK I can wait!",
    "Let me know when you are ready",
    "TIP: Finish on fire to maximize score",
    "Almost falling asleep...",
    "I feel like I don't have your attention",
    "I won't move untill you touch the screen",
    "I am right here!",
};

// The bubble sits this far beside and above the character, in world units.
constexpr float sideOffset = 3.5f;
constexpr float heightOffset = 3.0f;
// Its size as fractions of the screen height.
constexpr float widthOfHeight = 0.25f;
constexpr float heightOfHeight = 0.075f;

}  // namespace

commentsScript::commentsScript()
    : showComment_(bd::Animator::stringToHash("showComment")),
      hideComment_(bd::Animator::stringToHash("hideComment")) {}

void commentsScript::commentShow(glm::vec3 playerPos) {
    const ScoreManager* score = ScoreManager::instance;
    // Until the first point the player may not know the controls yet.
    const bool scored = score && score->currentScore > 0;
    const std::string text = scored ? getComment(world().random().rangeInt(0, commentCount)) : hintText;
    if (commentText) commentText->setText(text);
    ScaleAndPlaceRect(playerPos);
    sceneObject().setActive(true);
    if (commentAnimator) commentAnimator->setTrigger(showComment_);
}

void commentsScript::commentHide() {
    // Before the first show the bubble has never appeared: nothing to hide.
    if (commentAnimator && commentAnimator->isActiveAndEnabled()) commentAnimator->setTrigger(hideComment_);
}

void commentsScript::disableLabel() { sceneObject().setActive(false); }

std::string commentsScript::getComment(int index) const {
    if (index < 0 || index >= commentCount) return {};
    return comments[static_cast<std::size_t>(index)];
}

void commentsScript::ScaleAndPlaceRect(glm::vec3 centerPosition) {
    // Right of the tower's axis the bubble goes to the left, its tail mirrored to point back.
    const bool mirrored = centerPosition.x > 0.0f;
    if (bubbleImage) bubbleImage->transform().setLocalScale(mirrored ? glm::vec3(-1, 1, 1) : glm::vec3(1, 1, 1));
    const float side = mirrored ? -sideOffset : sideOffset;

    const bd::Camera* camera = bd::Camera::main(world());
    if (!camera || !myRect) {
        bd::Log::error("comment bubble '" + sceneObject().name() + "': no " + (camera ? "rectangle" : "main camera") +
                       " to place it with");
        return;
    }
    const glm::vec3 p =
        camera->worldToViewportPoint({centerPosition.x + side, centerPosition.y + heightOffset, centerPosition.z});

    // Anchors alone define the rectangle, so it follows the screen's shape and not the canvas scale.
    myRect->setSizeDelta({0.0f, 0.0f});
    myRect->setAnchoredPosition({0.0f, 0.0f});
    const glm::vec2 screen = camera->pixelSize();
    const float w = (screen.y / screen.x) * widthOfHeight * 0.5f;
    const float h = heightOfHeight * 0.5f;
    myRect->setAnchors({p.x - w, p.y - h}, {p.x + w, p.y + h});
}
