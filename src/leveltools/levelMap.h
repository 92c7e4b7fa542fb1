#pragma once
// A picture of a whole level from the side, drawn on the CPU: every set with its top and
// bottom, each platform as a strip of its ten box colours (the ring unrolled, box 0 at the
// left) with its TNT standing on it, coins, each moving group with its course, the walls and
// the set each one streams, the end-of-level floor, the character at its start and a veil over
// what it never reaches; heights labelled, every label kept whole.
#include <string>

#include <glm/vec2.hpp>

#include "level/levelObjectData.h"
#include "platform/render/pixel_image.h"

namespace bd {
class FontAtlas;
}

struct levelMapOptions {
    bool night = false;
    std::string title;  // the file's name, shown at the top
};

// Where a level's pieces land in its map. The tower is cut into its sets, one panel each,
// and a last panel for the end of the level, laid out in rows like the columns of a page.
class levelMapLayout {
public:
    explicit levelMapLayout(const levelObjectData& level);

    int panels() const { return panels_; }
    glm::ivec2 size() const { return size_; }

    // The panel whose band holds height y: set i spans 50 - 100 i down to -50 - 100 i, and the
    // end of the level is the band below the last set.
    int panelOf(float y) const;
    float topOf(int panel) const;
    glm::vec2 panelMin(int panel) const;
    glm::vec2 panelMax(int panel) const;
    // World (x, y) in the panel that holds y.
    glm::vec2 pixelOf(float x, float y) const;
    glm::vec2 pixelIn(int panel, float x, float y) const;
    // The middle of box `box`'s piece of the strip of a platform standing at height y.
    glm::vec2 boxCentre(float platformY, int box) const;

private:
    int sets_;
    int panels_;
    int columns_;
    glm::ivec2 size_;
};

// "" when the level can be drawn, else why not (towers past a few dozen sets).
std::string levelMapProblem(const levelObjectData& level);

// The map; labels need a loaded font, everything else is drawn without one.
bd::PixelImage drawLevelMap(const levelObjectData& level, const levelMapOptions& options, const bd::FontAtlas& font);
