#pragma once
// One shattered version of a box: switches its pieces on and blows them apart. Versions come
// from the shared brokenBoxPool; one goes back there when its last piece is back at rest, or
// when its box is switched off with pieces still out (they are put back then).
#include <cstddef>

#include <glm/vec3.hpp>

#include "hazards/brokenBoxPool.h"
#include "hazards/pieceList.h"
#include "platform/core/component.h"
#include "platform/render/material.h"

namespace bd {
class Rigidbody;
}

class brokenBoxPartScript;
class brokenEOLBoxPartScript;

class brokenBoxScript : public bd::Component {
public:
    // In the same order as the pieces: four of a platform box, three of an end-of-level box.
    pieceList<bd::Rigidbody, 4> rigidBodies;
    pieceList<brokenEOLBoxPartScript, 3> brokenEOLBoxPartScripts;
    pieceList<brokenBoxPartScript, 4> brokenBoxPartScripts;

    ~brokenBoxScript() override;

    // The blast centre is fixed relative to the version; explodePos does not move it.
    void explodePieces(glm::vec3 explodePos);
    void explodePiecesForEOL();

    // Slot 0 of every piece: the breaking box's colour, or, from a box that has none, the
    // piece's own look (slot 1), so nothing of an earlier box's colour stays.
    void wearColour(const bd::MaterialRef* colour);

    // Handed out and not yet given back.
    bool inUse() const { return inUse_; }
    int piecesOut() const { return piecesOut_; }

    void onDeactivated() override;
    void onDestroyed() override;

private:
    friend class brokenBoxPool;
    friend class brokenBoxPartScript;
    friend class brokenEOLBoxPartScript;

    void pieceOut() { ++piecesOut_; }
    void pieceBack();

    brokenBoxPool* pool_ = nullptr;  // nullptr for a version no pool made, or once the pool is gone
    std::size_t index_ = 0;          // its place among the pool's versions
    brokenBoxKind kind_ = 0;
    int piecesOut_ = 0;
    bool inUse_ = false;
};
