#pragma once
// The components of one object, in the order they were added. Most objects have one to
// four (a flying piece: its renderer, body, part script and shrink): those live inside the
// object, and only a longer list takes a block of the heap.
#include <cstdint>
#include <memory>
#include <span>

#include "platform/core/component.h"

namespace bd {

class ComponentList {
public:
    ComponentList() = default;
    ~ComponentList();
    ComponentList(const ComponentList&) = delete;
    ComponentList& operator=(const ComponentList&) = delete;

    void push_back(std::unique_ptr<Component> component);

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    const std::unique_ptr<Component>& operator[](std::size_t i) const { return items_[i]; }
    const std::unique_ptr<Component>* begin() const { return items_; }
    const std::unique_ptr<Component>* end() const { return items_ + size_; }
    std::span<const std::unique_ptr<Component>> all() const { return {items_, size_}; }

private:
    static constexpr std::uint32_t inlineCapacity = 4;

    std::unique_ptr<Component>* items_ = inline_;
    std::uint32_t size_ = 0;
    std::uint32_t capacity_ = inlineCapacity;
    std::unique_ptr<Component> inline_[inlineCapacity];
};

}  // namespace bd
