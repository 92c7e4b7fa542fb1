#pragma once
// Every platform and moving group the generator has placed, parented here. When the character
// lands, everything registered above it is told to shrink away. Also holds the box palette.
#include <vector>

#include "platform/core/component.h"
#include "platform/render/material.h"

class boxPlatformScript;
class groupOfTNTsScript;

class boxPlatformManager : public bd::Component {
public:
    static boxPlatformManager* instance;

    // Colour index 0 to 9 -> material; at least ten entries.
    std::vector<bd::MaterialRef> boxInnerSideMaterials;
    // In registration order; never pruned, so a reused copy is listed again.
    std::vector<boxPlatformScript*> boxPlatformScripts;
    std::vector<groupOfTNTsScript*> groupOfTNTsScripts;

    ~boxPlatformManager() override;

    void onCreated() override;
    void onDestroyed() override;

    void addPlatform(boxPlatformScript* localBoxPlatformScript);
    void addGroupOfTNTs(groupOfTNTsScript* localGroupOfTNTsScript);
    // characterY is the landing height (platform + 4): everything above characterY - 3 goes.
    void deactivatePassedPlatforms(float characterY);
};
