#pragma once
// The named operations and timed routines of a component class: one table per class, shared
// by every instance, so delayed calls and routines can be asked for by name.
//
//   const bd::OperationTable& mainSphere::operationTable() const {
//       static constexpr bd::NamedOperation operations[] = {
//           bd::operation<&mainSphere::stopPlayer>("stopPlayer")};
//       static constexpr bd::NamedRoutine routines[] = {
//           bd::routine<&mainSphere::startCounting>("startCounting")};
//       static constexpr bd::OperationTable table{operations, routines};
//       return table;
//   }
#include <span>
#include <string_view>

#include "platform/core/routine.h"

namespace bd {

class Component;

struct NamedOperation {
    std::string_view name;
    void (*run)(Component&);
};

struct NamedRoutine {
    std::string_view name;
    Routine (*make)(Component&);
};

struct OperationTable {
    std::span<const NamedOperation> operations;
    std::span<const NamedRoutine> routines;

    const NamedOperation* operation(std::string_view name) const {
        for (const NamedOperation& o : operations)
            if (o.name == name) return &o;
        return nullptr;
    }
    const NamedRoutine* routine(std::string_view name) const {
        for (const NamedRoutine& r : routines)
            if (r.name == name) return &r;
        return nullptr;
    }
};

namespace detail {
template <class Member>
struct MemberClass;
template <class Class, class Result>
struct MemberClass<Result (Class::*)()> {
    using type = Class;
};
template <auto Method>
void runMember(Component& component) {
    (static_cast<typename MemberClass<decltype(Method)>::type&>(component).*Method)();
}
template <auto Method>
Routine makeMember(Component& component) {
    return (static_cast<typename MemberClass<decltype(Method)>::type&>(component).*Method)();
}
}  // namespace detail

template <auto Method>
constexpr NamedOperation operation(std::string_view name) {
    return {name, &detail::runMember<Method>};
}

template <auto Method>
constexpr NamedRoutine routine(std::string_view name) {
    return {name, &detail::makeMember<Method>};
}

}  // namespace bd
