#include "platform/core/component_list.h"

#include <memory>
#include <utility>

namespace bd {
namespace {

using Owned = std::unique_ptr<Component>;

// A longer list's block comes from the block pool, like the components themselves.
Owned* takeBlock(std::uint32_t capacity) {
    auto* items = static_cast<Owned*>(BlockPool::allocateShared(capacity * sizeof(Owned)));
    std::uninitialized_value_construct_n(items, capacity);
    return items;
}

void letGo(Owned* items, std::uint32_t capacity) {
    std::destroy_n(items, capacity);
    BlockPool::releaseShared(items, capacity * sizeof(Owned));
}

}  // namespace

ComponentList::~ComponentList() {
    // First to last, as the components were added; a component's destructor does not reach
    // back into its object's list.
    Owned* const items = items_;
    for (Owned *it = items, *end = items + size_; it != end; ++it) delete it->release();
    if (items_ != inline_) letGo(items_, capacity_);
}

void ComponentList::push_back(std::unique_ptr<Component> component) {
    if (size_ == capacity_) {
        const std::uint32_t capacity = capacity_ * 2;
        Owned* items = takeBlock(capacity);
        for (std::uint32_t i = 0; i < size_; ++i) items[i] = std::move(items_[i]);
        if (items_ != inline_) letGo(items_, capacity_);
        items_ = items;
        capacity_ = capacity;
    }
    items_[size_++] = std::move(component);
}

}  // namespace bd
