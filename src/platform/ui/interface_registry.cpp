/*
 * Keeps, for each world, lists of its canvases and active interface elements, which report their
 * own coming and going. The pointers are not owned, so each must be taken out before its object
 * dies. Active canvases keep their order on removal, while elements give theirs up for a removal
 * that needs no search.
 */
#include "platform/ui/interface_registry.h"

#include <algorithm>
#include <unordered_map>

#include "platform/ui/ui_element.h"

namespace bd {
namespace {

std::unordered_map<const World*, InterfaceRegistry>& registries() {
    static std::unordered_map<const World*, InterfaceRegistry> all;
    return all;
}

}  // namespace

const InterfaceRegistry* InterfaceRegistry::find(const World& world) {
    const auto it = registries().find(&world);
    return it == registries().end() ? nullptr : &it->second;
}

// Creates the registry on first use; adding other worlds later does not move it.
InterfaceRegistry& InterfaceRegistry::of(const World& world) { return registries()[&world]; }

// Worlds are told apart by address, so an entry left behind could pass to a later world at the
// same one. References to the registry end here.
void InterfaceRegistry::dropIfEmpty(const World& world) {
    const auto it = registries().find(&world);
    if (it != registries().end() && it->second.canvases_.empty() && it->second.activeCanvases_.empty() &&
        it->second.elements_.empty())
        registries().erase(it);
}

void InterfaceRegistry::created(Canvas& canvas) { canvases_.push_back(&canvas); }

void InterfaceRegistry::destroyed(Canvas& canvas) {
    std::erase(canvases_, &canvas);
    std::erase(activeCanvases_, &canvas);
}

void InterfaceRegistry::activated(Canvas& canvas) { activeCanvases_.push_back(&canvas); }
void InterfaceRegistry::deactivated(Canvas& canvas) {
    // A handful, in the order they came to life: that order is the drawing order of equals.
    if (auto it = std::find(activeCanvases_.begin(), activeCanvases_.end(), &canvas); it != activeCanvases_.end())
        activeCanvases_.erase(it);
}

void InterfaceRegistry::activated(UiElement& element) {
    element.registryIndex_ = elements_.size();
    elements_.push_back(&element);
}

void InterfaceRegistry::deactivated(UiElement& element) {
    // Swap-remove: whoever asks orders what it finds.
    const std::size_t i = element.registryIndex_;
    // The index outlives the removal, so the slot must still hold this element; a second
    // deactivation then does nothing.
    if (i >= elements_.size() || elements_[i] != &element) return;
    // Removing A from [A, B, C] gives [C, B], and C's index becomes 0.
    elements_[i] = elements_.back();
    elements_[i]->registryIndex_ = i;
    elements_.pop_back();
}

}  // namespace bd
