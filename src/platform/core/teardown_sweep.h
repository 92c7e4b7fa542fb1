#pragma once
// A facility that keeps a record per component (the physics world, the visibility system) and
// hears of a scene torn down as a whole: what leaves it while the world tears a scene down is
// only marked, and it mends its structures once, in one sweep at the end, instead of once per
// object that goes.
namespace bd {

class TeardownSweep {
public:
    virtual void sweepAfterTeardown() = 0;

protected:
    ~TeardownSweep() = default;
};

}  // namespace bd
