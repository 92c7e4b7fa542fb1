#include "platform/core/component_list.h"

#include <utility>

namespace bd {

ComponentList::~ComponentList() {
    // First to last, as the components were added.
    for (std::uint32_t i = 0; i < size_; ++i) items_[i].reset();
    if (items_ != inline_) delete[] items_;
}

void ComponentList::push_back(std::unique_ptr<Component> component) {
    if (size_ == capacity_) {
        const std::uint32_t capacity = capacity_ * 2;
        auto* items = new std::unique_ptr<Component>[capacity];
        for (std::uint32_t i = 0; i < size_; ++i) items[i] = std::move(items_[i]);
        if (items_ != inline_) delete[] items_;
        items_ = items;
        capacity_ = capacity;
    }
    items_[size_++] = std::move(component);
}

}  // namespace bd
