#pragma once
// One floor of the tower: ten boxes in a ring. It colours them, turns chosen ones into TNT and
// owns the notification that makes its boxes and sticks go once the character has passed it.
#include <cstddef>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/notification.h"

class myBoxScript;

class boxPlatformScript : public bd::Component {
public:
    using onBoxPlatformShouldSrink = bd::Notification<>;

    float hue = 0.0f;

private:
    onBoxPlatformShouldSrink onBoxPlatformSrinkEvent;

public:
    // Index = box index of the level file; entries 0 to 9.
    std::vector<myBoxScript*> myBoxScripts;

    // Box i gets colour (start + i * step) mod 10. A platform back from the pool gets all its
    // boxes back first.
    void boxPlatformCreated(int start, int step);
    void changeToTNT(const std::vector<int>& boxesToChange);
    void srink();
    void deactivate();

    template <auto Method, class T>
    void subscribeSrink(T* subscriber) {
        onBoxPlatformSrinkEvent.subscribe<Method>(subscriber);
    }
    template <auto Method, class T>
    void unsubscribeSrink(T* subscriber) {
        onBoxPlatformSrinkEvent.unsubscribe<Method>(subscriber);
    }
    std::size_t srinkSubscriberCount() const { return onBoxPlatformSrinkEvent.size(); }

private:
    void restoreFromPool();
};
