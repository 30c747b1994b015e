#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class FieldVisitor;

// Rules an asset checks once its fields are read: each problem names the
// field path and what was expected, and stops the load.
struct AssetProblems {
    std::vector<std::pair<std::string, std::string>> items;
    void Fail(std::string field, std::string what) { items.emplace_back(std::move(field), std::move(what)); }
};

// A designers' data asset: plain tuning values read from a JSON file under
// assets/, loaded once per path and shared by everything that names it.
class Asset : public Object {
public:
    virtual void Visit(FieldVisitor& visitor) {}
    // Called after loading: check designer rules, build derived data.
    virtual void AfterLoad(AssetProblems& problems) {}
    const std::string& Path() const { return path_; }
    const std::string& DisplayName() const override { return path_; }

private:
    std::string path_;
    friend class AssetDatabase;
};

}  // namespace engine
