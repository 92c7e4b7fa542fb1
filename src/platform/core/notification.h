#pragma once
// Observer: a multicast list of (object, member function) delegates.
// Subscribing appends (twice means called twice); unsubscribing removes the last equal entry;
// a raise calls the list as it stood when the raise began.
#include <algorithm>
#include <vector>

namespace bd {

template <class... Args>
class Notification {
public:
    template <auto Method, class T>
    void subscribe(T* object) {
        delegates_.push_back({object, &call<Method, T>});
    }

    template <auto Method, class T>
    void unsubscribe(T* object) {
        const Delegate wanted{object, &call<Method, T>};
        auto found = std::find(delegates_.rbegin(), delegates_.rend(), wanted);
        if (found != delegates_.rend()) delegates_.erase(std::next(found).base());
    }

    void raise(Args... args) const {
        if (delegates_.empty()) return;
        const std::vector<Delegate> snapshot = delegates_;
        for (const Delegate& d : snapshot) d.invoke(d.object, args...);
    }

    std::size_t size() const { return delegates_.size(); }
    bool empty() const { return delegates_.empty(); }
    void clear() { delegates_.clear(); }

private:
    using Invoker = void (*)(void*, Args...);
    struct Delegate {
        void* object;
        Invoker invoke;
        bool operator==(const Delegate&) const = default;
    };

    // One invoker per (class, method): its address identifies the method.
    template <auto Method, class T>
    static void call(void* object, Args... args) {
        (static_cast<T*>(object)->*Method)(args...);
    }

    std::vector<Delegate> delegates_;
};

}  // namespace bd
