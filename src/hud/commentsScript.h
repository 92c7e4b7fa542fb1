#pragma once
// The speech bubble beside the character while it waits on a platform: the control hint
// before the first point, an idle remark after that.
#include <string>

#include <glm/vec3.hpp>

#include "platform/core/component.h"

namespace bd {
class Animator;
class Label;
class SceneObject;
class ScreenRect;
}  // namespace bd

class commentsScript : public bd::Component {
private:
    int showComment_ = 0;
    int hideComment_ = 0;

public:
    bd::Animator* commentAnimator = nullptr;
    bd::ScreenRect* myRect = nullptr;
    bd::SceneObject* bubbleImage = nullptr;
    bd::Label* commentText = nullptr;

private:
    int commentInt = 0;

public:
    static constexpr const char* hintText = "Tap and Hold to make me fall";
    static constexpr int commentCount = 13;

    commentsScript();

    void commentShow(glm::vec3 playerPos);
    void commentHide();
    void disableLabel();

private:
    std::string getComment(int index) const;
    void ScaleAndPlaceRect(glm::vec3 centerPosition);
};
