#include "engine/serial/TemplateSwap.h"

#include <algorithm>
#include <functional>
#include <typeinfo>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/Transform.h"
#include "engine/serial/LinkVisitor.h"
#include "engine/serial/ReferenceRelinker.h"
#include "engine/serial/TypeRegistry.h"

namespace engine {

namespace {

// Pairs each node and component of a template's old tree with its
// counterpart in the new one: children by name (and rank among siblings of
// that name), components by type (and rank among components of that type).
void MatchTrees(SceneObject& from, SceneObject& to, TemplateSwap::Pairs& pairs) {
    pairs.emplace_back(&from, &to);
    const auto& fromComponents = from.Components();
    const auto& toComponents = to.Components();
    for (std::size_t i = 0; i < fromComponents.size(); ++i) {
        const Component& component = *fromComponents[i];
        const std::type_info& type = typeid(component);
        std::size_t rank = 0;
        for (std::size_t j = 0; j < i; ++j) {
            const Component& earlier = *fromComponents[j];
            if (typeid(earlier) == type) ++rank;
        }
        for (const auto& candidate : toComponents) {
            const Component& other = *candidate;
            if (typeid(other) == type && rank-- == 0) {
                pairs.emplace_back(fromComponents[i].get(), candidate.get());
                break;
            }
        }
    }
    const std::vector<Transform*>& fromChildren = from.GetTransform().Children();
    const std::vector<Transform*>& toChildren = to.GetTransform().Children();
    for (std::size_t i = 0; i < fromChildren.size(); ++i) {
        const std::string& name = fromChildren[i]->Owner().Name();
        std::size_t rank = 0;
        for (std::size_t j = 0; j < i; ++j)
            if (fromChildren[j]->Owner().Name() == name) ++rank;
        for (Transform* candidate : toChildren)
            if (candidate->Owner().Name() == name && rank-- == 0) {
                MatchTrees(fromChildren[i]->Owner(), candidate->Owner(), pairs);
                break;
            }
    }
}

// Counts the references a tree holds to each object (by anchor).
class AnchorCounter final : public LinkVisitor {
public:
    std::unordered_map<const ObjectAnchor*, long> counts;

    void Reference(const char*, const RefSlot& slot) override {
        if (*slot.anchor) ++counts[slot.anchor->get()];
    }
    void EventField(const char*, Event& event) override {
        for (PersistentCall& call : event.PersistentCalls())
            if (const void* anchor = call.target.Identity()) ++counts[static_cast<const ObjectAnchor*>(anchor)];
    }
};

void ForEachNode(const SceneObject& root, const std::function<void(SceneObject&)>& visit) {
    root.WalkDown(Search{true, true}, [&](const SceneObject& node) {
        visit(const_cast<SceneObject&>(node));
        return true;
    });
}

}  // namespace

// "@path" names a template's root or a component on it (a level list naming
// sections); nodes below the root only the file itself can name.

std::string TemplateSwap::LostReferences() const {
    SceneObject& from = from_;
    AnchorCounter inside;
    ForEachNode(from, [&](SceneObject& node) {
        for (std::size_t i = 1; i < node.Components().size(); ++i) node.Components()[i]->Visit(inside);
    });
    std::unordered_set<const Object*> matched;
    for (const auto& pair : pairs_) matched.insert(pair.first);
    auto heldOutside = [&](const Object& o) {
        const long held = o.Anchor().use_count() - 1;  // the object's own
        auto it = inside.counts.find(o.Anchor().get());
        return held - (it == inside.counts.end() ? 0 : it->second) > 0;
    };
    for (const auto& c : from.Components())
        if (!matched.count(c.get()) && heldOutside(*c))
            return "components: the new version has no " + TypeRegistry::Instance().NameOf(*c) +
                   " on its root, which other files refer to; keep it, or restart the game";
    return "";
}

// Moves every reference held anywhere to a node or component of the old tree
// over to its counterpart in `to`.
void TemplateSwap::TakeOverReferences() const {
    SceneObject& to = to_;
    std::vector<std::shared_ptr<ObjectAnchor>> previous;
    previous.reserve(pairs_.size());
    for (auto& [oldObject, newObject] : pairs_) previous.push_back(Object::HandOverReferences(*oldObject, *newObject));
    // Links inside the new tree were made to its nodes' first anchors: point
    // them at the anchors the nodes hold now.
    std::vector<std::pair<const Object*, Object*>> self;
    std::vector<SceneObject*> nodes;
    ForEachNode(to, [&](SceneObject& node) {
        nodes.push_back(&node);
        self.emplace_back(&node, &node);
        for (const auto& c : node.Components()) self.emplace_back(c.get(), c.get());
    });
    std::sort(self.begin(), self.end());
    ReferenceRelinker relinker(self);
    for (SceneObject* node : nodes)
        for (std::size_t i = 1; i < node->Components().size(); ++i) node->Components()[i]->Visit(relinker);
    for (auto& anchor : previous) anchor->object = nullptr;
}


TemplateSwap::TemplateSwap(SceneObject& from, SceneObject& to) : from_(from), to_(to) { MatchTrees(from, to, pairs_); }

}  // namespace engine
