#pragma once
// Object pool of the shattered versions of boxes, shared by every box of the scene. A box that
// breaks takes a version of the cut it drew; the version goes back once all its pieces are back
// at rest, or at once when its box is switched off (its platform swept into the pool). Far
// fewer versions fly at once than there are boxes, so each box owning five of its own would
// cost the scene most of its objects.
//
// The copies are made ahead, in the frames of play (a few a frame, from the first break on),
// so that the end-of-level blast finds its versions ready; a kind that runs out grows by one.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object_template.h"

class brokenBoxScript;

// The index of a kind of version in the pool: which box, which cut, which look.
using brokenBoxKind = std::uint8_t;

class brokenBoxPool : public bd::Component {
public:
    static brokenBoxPool* SharedInstance;

    struct Kind {
        bd::ObjectTemplate version;  // builds the version's root switched off
        int madeAtStart = 0;         // copies made with the scene
        int madeAhead = 0;           // copies there should be once play has gone on a while
    };
    // Authoring data, set before the object comes to life; a box names its kinds by index.
    std::vector<Kind> kinds;
    // Copies made ahead per frame once play has begun.
    int madePerFrame = 1;

    ~brokenBoxPool() override;

    void onCreated() override;
    void onDestroyed() override;
    void update() override;

    // A version of that kind with nothing of an earlier use, its pieces at rest, parented under
    // `box` at its authored local pose and switched on. nullptr for a kind the pool lacks.
    brokenBoxScript* handOut(brokenBoxKind kind, bd::SceneObject& box);

    std::size_t madeCount(brokenBoxKind kind) const;
    std::size_t freeCount(brokenBoxKind kind) const;

private:
    friend class brokenBoxScript;

    struct Stock {
        std::vector<std::size_t> free;  // places in versions_, the last given back on top
        std::size_t made = 0;
    };

    brokenBoxScript* make(std::size_t kind);
    void makeAhead(std::size_t kind);
    void giveBack(brokenBoxScript& version);
    void versionGone(std::size_t index);
    void releaseVersions();

    std::vector<Stock> stock_;
    std::vector<brokenBoxScript*> versions_;  // every version made; nullptr once gone
    std::size_t nextAhead_ = 0;               // the kind the warm-up looks at first
    bool playBegun_ = false;                  // a version has been handed out
};
