#pragma once
// One prepared shattered version of a box: switches its pieces on and blows them apart.
#include <vector>

#include <glm/vec3.hpp>

#include "platform/core/component.h"

namespace bd {
class Rigidbody;
}

class brokenBoxPartScript;
class brokenEOLBoxPartScript;

class brokenBoxScript : public bd::Component {
public:
    // In the same order as the pieces.
    std::vector<bd::Rigidbody*> rigidBodies;
    std::vector<brokenEOLBoxPartScript*> brokenEOLBoxPartScripts;
    std::vector<brokenBoxPartScript*> brokenBoxPartScripts;

    // The blast centre is fixed relative to the version; explodePos does not move it.
    void explodePieces(glm::vec3 explodePos);
    void explodePiecesForEOL();
};
