#pragma once
// A moving group of TNT sticks: its sticks are its children, and it carries them every frame
// along a back-and-forth line or around a circle.
#include <cstddef>
#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/core/component.h"
#include "platform/core/notification.h"

namespace bd {
class SceneObject;
}

class groupOfTNTsScript : public bd::Component {
public:
    enum class moveType : std::int32_t { none = 0, circular = 1, oscillational = 2 };
    using HandleMovement = bd::Notification<>;
    using onBoxPlatformShouldSrink = bd::Notification<>;

    // Fields in the order the game declares them, public and private interleaved.
    float speed = 0.0f;

private:
    float theta = 0.0f;

public:
    float x0 = 0.0f;
    float x1 = 0.0f;
    float y0 = 0.0f;
    float y1 = 0.0f;

private:
    float tempX = 0.0f;
    float tempY = 0.0f;
    glm::vec3 v{0.0f};

public:
    glm::vec3 center{0.0f};

private:
    float degreesPerSecond = 0.0f;

public:
    std::int32_t moveInt = 0;
    std::int32_t direction = 1;

private:
    bd::SceneObject* linePathGO = nullptr;
    HandleMovement handleMovement;

public:
    std::vector<bd::SceneObject*> dynamites;

private:
    onBoxPlatformShouldSrink onBoxPlatformSrinkEvent;

public:
    moveType objectPath = moveType::none;

    void createTNTs(int numberOfTNTsToCreate);
    void disableMovement();
    // Where the group's movement will have taken it after this much more game time.
    glm::vec3 positionIn(float seconds) const;
    // The heights positionIn can give, however far ahead: low to high, with room for rounding.
    void heightsAhead(float& low, float& high) const;
    void srink();

    template <auto Method, class T>
    void subscribeSrink(T* subscriber) {
        onBoxPlatformSrinkEvent.subscribe<Method>(subscriber);
    }
    template <auto Method, class T>
    void unsubscribeSrink(T* subscriber) {
        onBoxPlatformSrinkEvent.unsubscribe<Method>(subscriber);
    }
    std::size_t srinkSubscriberCount() const { return onBoxPlatformSrinkEvent.size(); }
    // Whether a movement step is running this frame.
    bool moving() const { return !handleMovement.empty(); }

    void onCreated() override;
    void onActivated() override;
    void onDeactivated() override;
    void update() override;

private:
    void xMove();
    void yMove();
    void diagonalMove();
    void circMove();
    // The step that belongs to moveInt; other kinds have none.
    void addStep();
    void removeStep();
    void advancePhase();
};
