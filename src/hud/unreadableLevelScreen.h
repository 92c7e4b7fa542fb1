#pragma once
// What the player sees when the current level's file could not be read: a notice that names
// the level and says the game's files need repairing, in place of the start hint, with the
// level selection and the day/night button on offer so that another level can be chosen.
// Nothing is laid out, so the character stays at rest (it asks shown() before polling input).
#include <string>

#include "platform/core/component.h"

namespace bd {
class Label;
class SceneObject;
}  // namespace bd

class unreadableLevelScreen : public bd::Component {
public:
    // Authoring data: the notice (switched off until needed) and its first line, which names
    // the level; the start screen's objects it replaces or brings back.
    bd::SceneObject* notice = nullptr;
    bd::Label* titleText = nullptr;
    bd::SceneObject* touchToBeginLabel = nullptr;
    bd::SceneObject* bottomHand = nullptr;
    bd::SceneObject* levelSelectionBtn = nullptr;
    bd::SceneObject* dayNightBtn = nullptr;

    void show(int levelNumber);
    bool shown() const { return shown_; }

    // "LEVEL 3 COULD NOT BE READ"; level 0 is the tutorial.
    static std::string title(int levelNumber);

private:
    bool shown_ = false;
};
