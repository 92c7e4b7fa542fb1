/*
 * Walks the interface trees of a world and writes their shapes and text into a batch, back to
 * front. paint gathers the root canvases, sorts them and starts paintObject on each, which draws
 * an object and then calls itself for the children; immediate-mode rectangles come last and so
 * land on top. The font and pixel ratio are set anew by each paint for the whole walk. roots_ and
 * glyphs_ are scratch lists; one glyph list serves every depth because it is handed to the batch
 * before the children are visited.
 */
#include "platform/ui/interface_painter.h"

#include <algorithm>
#include <utility>

#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/font_atlas.h"
#include "platform/ui/image.h"
#include "platform/ui/immediate_gui.h"
#include "platform/ui/interface_registry.h"
#include "platform/ui/label.h"
#include "platform/ui/screen_rect.h"
#include "platform/ui/slider.h"

namespace bd {
namespace {

constexpr float pressedShade = 0.78f;
constexpr float pictureCornerShare = 0.25f;  // of the shorter side

// A canvas below another is reached through its parent's tree; taking it as a root too would paint
// it twice.
bool isRoot(const Canvas& canvas) {
    for (const SceneObject* o = canvas.sceneObject().parent(); o; o = o->parent())
        if (o->getComponent<Canvas>()) return false;
    return true;
}

// A width of 200 with share 0.25 leaves 50, from the same left edge.
Rect leftPart(const Rect& r, float share) { return {r.x, r.y, r.w * std::clamp(share, 0.0f, 1.0f), r.h}; }

// The few pictures drawn as shapes of their own ("bubble", "lock", "circle"); any other name
// is a rounded rectangle.
// A bubble: its tail points down and out of the rectangle's bottom left, or bottom right when
// the object is mirrored (a negative x scale).
void paintBubble(const Rect& r, glm::vec4 color, bool mirrored, UiBatch& out) {
    out.addRoundedRect(r, pictureCornerShare * std::min(r.w, r.h), color);
    // For a 100 x 40 rectangle at the origin the tail is min(20, 18) = 18, with corners (26, 1),
    // (44, 1) and (14, -18); mirrored, the x values are 74, 56 and 86. The upper edge lies one
    // pixel inside the body so that no gap shows.
    const float tail = std::min(r.h * 0.5f, 0.1f * r.w + 8.0f);
    const auto at = [&](float share) { return r.x + r.w * (mirrored ? 1.0f - share : share); };
    out.addTriangle({at(0.26f), r.y + 1.0f}, {at(0.26f) + (mirrored ? -1.0f : 1.0f) * tail, r.y + 1.0f},
                    {at(0.14f), r.y - tail}, color);
}

// A padlock: a shackle of three bars over a rounded body with a keyhole.
void paintLock(const Rect& r, glm::vec4 color, UiBatch& out) {
    // In a 100 x 100 rectangle the body reaches up to 56 while the bars start at 50, so the body,
    // drawn after them, covers their feet. The bars end at 80 and overlap the top piece, which
    // begins at 78.
    const Rect body{r.x + r.w * 0.12f, r.y, r.w * 0.76f, r.h * 0.56f};
    const float bar = r.w * 0.13f;
    const Rect left{r.x + r.w * 0.24f, r.y + r.h * 0.5f, bar, r.h * 0.3f};
    const Rect right{r.x + r.w * 0.76f - bar, r.y + r.h * 0.5f, bar, r.h * 0.3f};
    const Rect top{r.x + r.w * 0.24f, r.y + r.h * 0.78f, r.w * 0.52f, r.h * 0.22f};
    out.addRoundedRect(top, top.h * 0.5f, color);
    out.addRect(left, color);
    out.addRect(right, color);
    out.addRoundedRect(body, body.h * 0.22f, color);
    const float hole = r.w * 0.14f;
    const glm::vec4 holeColor{glm::vec3(color) * 0.45f, color.a};
    out.addRoundedRect({body.x + (body.w - hole) * 0.5f, body.y + body.h * 0.35f, hole, hole * 1.4f}, hole * 0.5f,
                       holeColor);
}

}  // namespace

void InterfacePainter::paint(const World& world, const ImmediateGui& gui, const FontAtlas* font, float devicePixels,
                             UiBatch& out) {
    // Without a registry the list stays empty and only the immediate-mode rectangles are painted.
    roots_.clear();
    if (const InterfaceRegistry* registry = InterfaceRegistry::find(world))
        for (const Canvas* c : registry->activeCanvases())
            if (c->sceneObject().activeInHierarchy() && isRoot(*c)) roots_.push_back(c);
    font_ = font;
    devicePixels_ = devicePixels > 0.0f ? devicePixels : 1.0f;
    // By sort order, equal ones in the order they came; a handful, so sorted in place.
    for (std::size_t i = 1; i < roots_.size(); ++i)
        for (std::size_t k = i; k > 0 && roots_[k - 1]->sortOrder() > roots_[k]->sortOrder(); --k)
            std::swap(roots_[k - 1], roots_[k]);
    for (const Canvas* c : roots_)
        if (c->enabled()) paintObject(c->sceneObject(), *c, out);
    for (const GuiDraw& d : gui.draws()) out.addRect(d.rect, glm::clamp(d.color, 0.0f, 1.0f));
}

// Returning early drops the whole subtree, so an inactive object or a disabled canvas hides
// everything below it.
void InterfacePainter::paintObject(const SceneObject& object, const Canvas& canvas, UiBatch& out) {
    if (!object.activeInHierarchy()) return;
    const Canvas* own = object.getComponent<Canvas>();
    if (own && !own->enabled()) return;
    // A nested canvas replaces the outer one from here down, so labels below it use its scale
    // factor.
    const Canvas& on = own ? *own : canvas;

    const Image* image = nullptr;
    const Slider* slider = nullptr;
    const Label* label = nullptr;
    const Button* button = nullptr;
    for (const auto& c : object.components()) {
        // The first enabled component of each kind is used; a disabled one does not stand in the
        // way of a later one.
        if (!c->enabled()) continue;
        if (!image) image = dynamic_cast<const Image*>(c.get());
        if (!slider) slider = dynamic_cast<const Slider*>(c.get());
        if (!label) label = dynamic_cast<const Label*>(c.get());
        if (!button) button = dynamic_cast<const Button*>(c.get());
    }
    const ScreenRect* place = object.getComponent<ScreenRect>();
    // An object with neither a canvas nor a ScreenRect draws nothing itself, but its children are
    // still visited.
    const Rect rect = own ? own->screenRect() : place ? place->screenRect() : Rect{};

    if (image && place) {
        glm::vec4 color = image->color();
        if (button && button->pressed()) color = glm::vec4(glm::vec3(color) * pressedShade, color.a);
        // Works on the colour as already shaded, so a button both pressed and not interactable is
        // darkened twice, to about 0.61, at half its alpha.
        if (button && !button->interactable()) color = glm::vec4(glm::vec3(color) * pressedShade, color.a * 0.5f);
        const Rect shown = image->filled() ? leftPart(rect, image->fillAmount()) : rect;
        if (image->picture().empty()) {
            out.addRect(shown, color);
        } else if (image->picture() == "bubble") {
            paintBubble(shown, color, object.transform().localScale().x < 0.0f, out);
        } else if (image->picture() == "lock") {
            paintLock(shown, color, out);
        } else if (image->picture() == "circle") {
            out.addRoundedRect(shown, 0.5f * std::min(shown.w, shown.h), color);
        } else {
            // Pictures come as rounded shapes of their colour; the cut of a filled one stays square.
            out.pushClip(shown);
            // The corner comes from the whole rectangle, so the shape stays put while the fill
            // moves: 200 x 40 filled to 0.1 keeps a radius of 10, where the 20 wide remainder
            // alone would give 5.
            out.addRoundedRect(rect, pictureCornerShare * std::min(rect.w, rect.h), color);
            out.popClip();
        }
    }
    const bool clipsChildren = slider && place;
    const Rect fill = clipsChildren ? leftPart(rect, slider->normalizedValue()) : Rect{};
    if (clipsChildren) out.addRect(fill, slider->fillColor());
    if (label && place && font_ && !label->text().empty()) {
        glyphs_.clear();
        // Font size 40 at scale factor 0.5 is laid out at 20 screen pixels; with 2 device pixels
        // each, the atlas is asked for size 40.
        font_->layoutText(label->text(), label->fontSize() * on.scaleFactor(), rect, label->alignment(), devicePixels_,
                          glyphs_);
        out.addGlyphs(glyphs_, label->color());
    }
    // Pushed only after the slider's own label, which therefore shows in full; the pop must follow
    // the last child or the clip would reach later objects.
    if (clipsChildren) out.pushClip(fill);
    for (const Transform* child : object.transform().children()) paintObject(child->sceneObject(), on, out);
    if (clipsChildren) out.popClip();
}

}  // namespace bd
