#pragma once
// Turns the interface of a frame into a UiBatch: every active root canvas by sort order, each
// tree parents first; per object its image (a button's pressed look), its slider's fill, its
// label; then the immediate-mode draws on top. A slider's children show only over its filled
// part, so a fill picture below it follows the value.
#include <vector>

#include "platform/ui/glyph_quad.h"
#include "platform/ui/ui_batch.h"

namespace bd {

class Canvas;
class FontAtlas;
class ImmediateGui;
class SceneObject;
class World;

class InterfacePainter {
public:
    // The world's active canvases, from its interface registry; `devicePixels`: framebuffer
    // pixels per screen pixel.
    void paint(const World& world, const ImmediateGui& gui, const FontAtlas* font, float devicePixels, UiBatch& out);

private:
    void paintObject(const SceneObject& object, const Canvas& canvas, UiBatch& out);

    std::vector<const Canvas*> roots_;
    std::vector<GlyphQuad> glyphs_;
    const FontAtlas* font_ = nullptr;
    float devicePixels_ = 1.0f;
};

}  // namespace bd
