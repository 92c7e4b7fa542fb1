#pragma once
#include <string>
#include <vector>

#include "platform/core/component.h"

// The black cover of a scene transition: grows, loads the scene once, fades away, goes.
class Fader : public bd::Component {
public:
    bool start = false;
    float fadeDamp = 0.0f;
    std::string fadeScene;
    float alpha = 0.0f;
    bool isFadeIn = false;
    bool sceneLoadCalled = false;

    // The faders now active, oldest first, so the trace need not search the world for them.
    static inline std::vector<Fader*> live;

    void onActivated() override;
    void onDeactivated() override;
    void onImmediateGui() override;

private:
    void OnLevelFinishedLoading(const std::string& scene);
};
