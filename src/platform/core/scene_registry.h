/*
 * Maps scene names to builders that a caller looks up and runs on a world itself.
 */
#pragma once
// Scenes by name: each one a builder that creates the scene's objects.
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace bd {

class World;

class SceneRegistry {
public:
    using Builder = std::function<void(World&)>;

    // Adding a name again replaces its builder.
    void add(std::string name, Builder builder) { builders_[std::move(name)] = std::move(builder); }
    bool has(const std::string& name) const { return builders_.count(name) != 0; }
    // The pointer leads into the map and stays valid while other names are added; null means an
    // unknown name.
    const Builder* find(const std::string& name) const {
        auto it = builders_.find(name);
        return it == builders_.end() ? nullptr : &it->second;
    }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        // The map is ordered, so names come out sorted, not in order of registration.
        for (const auto& [name, builder] : builders_) out.push_back(name);
        return out;
    }

private:
    std::map<std::string, Builder> builders_;
};

}  // namespace bd
