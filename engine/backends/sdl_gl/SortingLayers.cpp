/*
 * Keeps one list of layer names for the whole process, where a name's position is its drawing
 * rank. SetOrder rebuilds the list, Rank looks names up in it, and Reset leaves only "Default".
 */
#include "engine/backends/sdl_gl/SortingLayers.h"

#include <algorithm>

namespace engine {

std::vector<std::string>& SortingLayers::Names() {
    static std::vector<std::string> names{"Default"};
    return names;
}

void SortingLayers::SetOrder(const std::vector<std::string>& names) {
    std::vector<std::string>& list = Names();
    list.clear();
    for (const std::string& n : names)
        if (std::find(list.begin(), list.end(), n) == list.end()) list.push_back(n);
    if (std::find(list.begin(), list.end(), "Default") == list.end()) list.insert(list.begin(), "Default");
}

int SortingLayers::Rank(std::string_view name) {
    if (name.empty()) name = "Default";
    std::vector<std::string>& list = Names();
    auto it = std::find(list.begin(), list.end(), name);
    if (it != list.end()) return static_cast<int>(it - list.begin());
    // Appending leaves the ranks already handed out unchanged; SetOrder and Reset can change them.
    list.emplace_back(name);
    return static_cast<int>(list.size()) - 1;
}

const std::vector<std::string>& SortingLayers::Order() { return Names(); }

void SortingLayers::Reset() { Names() = {"Default"}; }

}  // namespace engine
