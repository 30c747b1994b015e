/*
 * Turns parsed JSON into engine objects in two passes. In the first, a visitor call looks its key
 * up in the top frame of a stack, checks the kind of the value, then writes the field or records
 * an error under its path; lists and records push frames of their own. "#" references and event
 * targets are only queued in the ReadContext, and ResolvePending links them later. The caller must
 * run it once the tree is built, then ThrowIfFailed to learn of errors. Until then, objects with
 * queued fields must stay at their address, since the queue points into them.
 */
#include "engine/serial/JsonReader.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/SceneObject.h"
#include "engine/math/MathUtil.h"
#include "engine/serial/Asset.h"
#include "engine/serial/JsonText.h"
#include "engine/serial/AssetDatabase.h"
#include "engine/serial/LoadError.h"
#include "engine/serial/TypeLabel.h"
#include "engine/serial/TypeRegistry.h"

namespace engine {

std::string DescribeJson(const nlohmann::json& j) {
    // Never dump a container: a value nested deep enough overflows the stack
    // of the dump, and a long one has no place in a message anyway.
    if (j.is_object()) return "an object";
    if (j.is_array()) {
        // A short flat list reads best as itself: "[1,2]".
        bool flat = j.size() <= 8;
        // is_primitive() also accepts strings, so they are ruled out separately: a list holding
        // one is described by its count. [1,2,3] is shown as it stands, nine numbers become "a
        // list of 9 items".
        for (const nlohmann::json& item : j) flat = flat && item.is_primitive() && !item.is_string();
        const std::string text = flat ? j.dump() : std::string();
        if (flat && text.size() <= 40) return text;
        return "a list of " + std::to_string(j.size()) + " items";
    }
    if (j.is_string()) {
        const std::string& s = j.get_ref<const std::string&>();
        return "\"" + JsonText::Excerpt(s, 36) + "\"";
    }
    return j.dump();
}

// ---------------------------------------------------------------- context

void ReadContext::Fail(const std::string& fieldPath, const std::string& what) {
    // Only records the error and returns, so a caller must leave its field alone and return by
    // itself. That lets one read report many mistakes at once.
    errors.push_back(file + ": " + (fieldPath.empty() ? std::string("(top)") : fieldPath) + ": " + what);
}

namespace {

struct ParsedRef {
    std::string path;
    std::string typeName;
};

// Splits "#Path:Type" after dropping its first character. "#Arm/Hand:Transform" gives path
// "Arm/Hand" and type "Transform"; "#Arm" leaves the type empty, and "#" alone leaves both empty,
// which means the root. The text must have at least one character; both places that queue
// references check for the "#" first.
ParsedRef ParseNodeRef(const std::string& text) {
    ParsedRef r;
    std::string body = text.substr(1);
    size_t colon = body.find(':');
    r.path = body.substr(0, colon);
    if (colon != std::string::npos) r.typeName = body.substr(colon + 1);
    return r;
}

// Finds the referenced node and the object a field wants on it.
Object* ResolveOnNode(SceneObject& root, const std::string& reference, const RefSlot* slot, std::string& error,
                      Component** asComponent) {
    // Returns null with `error` filled in on failure. `slot` is null for event targets, which
    // accept any component; reference fields pass their slot, so the object found also has to suit
    // the field's type.
    ParsedRef r = ParseNodeRef(reference);
    SceneObject* node = &root;
    if (!r.path.empty()) {
        Transform* t = root.GetTransform().Find(r.path);
        if (!t) {
            error = "no node '" + r.path + "' in this template";
            return nullptr;
        }
        node = &t->Owner();
    }
    Object* found = nullptr;
    if (!r.typeName.empty()) {
        const TypeRegistry::ComponentType* type = TypeRegistry::Instance().FindComponent(r.typeName);
        // "Transform" may be named even when the registry has no entry for it; the loop below then
        // finds it by identity, and `type` may stay null.
        if (!type && r.typeName != "Transform") {
            error = "unknown component type '" + r.typeName + "'";
            return nullptr;
        }
        // The dynamic type has to match exactly: naming a base class does not find a component of
        // a derived class. With several of the same type on the node, the first one wins.
        for (const auto& c : node->Components()) {
            if ((r.typeName == "Transform" && c.get() == &node->GetTransform()) ||
                (type && std::type_index(typeid(*c)) == type->type)) {
                found = c.get();
                break;
            }
        }
        if (!found) {
            error = "node '" + (r.path.empty() ? root.Name() : r.path) + "' has no " + r.typeName;
            return nullptr;
        }
        // The named component exists but may not fit the field, so the slot's dynamic_cast test
        // runs before the object is handed back. Unlike the lookup above, this test lets a derived
        // type through.
        if (slot && !slot->accepts(found)) {
            error = "expected a " + TypeLabel(*slot->type) + ", '" + reference + "' is a " + r.typeName;
            return nullptr;
        }
    } else if (slot) {
        // With no type in the text, the field's own type chooses: "#Arm" gives a SceneObject field
        // the node itself, a Transform field its transform, and a component field the result of
        // GetComponent on that node.
        found = slot->fromNode(*node);
        if (!found) {
            error = "expected a " + TypeLabel(*slot->type) + ", node '" + (r.path.empty() ? root.Name() : r.path) +
                    "' has none";
            return nullptr;
        }
    } else {
        // An event target without a type: the node's first component that
        // is not its transform.
        for (const auto& c : node->Components())
            if (c.get() != &node->GetTransform()) {
                found = c.get();
                break;
            }
        if (!found) {
            error = "node '" + r.path + "' has no component to call";
            return nullptr;
        }
    }
    if (asComponent) *asComponent = dynamic_cast<Component*>(found);
    return found;
}

}  // namespace

void ReadContext::ResolvePending() {
    // A failed link is reported and skipped, so the remaining references are still tried and their
    // errors end up in the same list. The failed field keeps the value it had.
    for (auto& p : pendingRefs) {
        std::string error;
        Object* target = p.root ? ResolveOnNode(*p.root, p.reference, &p.slot, error, nullptr) : nullptr;
        // Without a root nothing was looked up and `error` is still empty, so the reason is filled
        // in here.
        if (!p.root) error = "node references need a template";
        if (!target) {
            Fail(p.fieldPath, error);
            continue;
        }
        p.slot.Set(target);
    }
    for (auto& p : pendingCalls) {
        std::string error;
        Component* target = nullptr;
        if (p.root) ResolveOnNode(*p.root, p.reference, nullptr, error, &target);
        if (!target) {
            Fail(p.fieldPath + ".target", p.root ? error : "node references need a template");
            continue;
        }
        // The call is found again by index because later push_backs into the event's list may have
        // moved it since it was queued.
        PersistentCall& call = p.event->PersistentCalls()[p.index];
        call.target = Ref<Component>(target);
        // The method is looked up on the target just found, so the target must be resolved first.
        // An unknown name is an error, but the target stays set.
        call.invoke = TypeRegistry::Instance().FindMethod(*target, call.method);
        if (!call.invoke)
            Fail(p.fieldPath + ".method",
                 "no method '" + call.method + "' on " + TypeRegistry::Instance().NameOf(*target));
    }
    // Emptied so that a second call neither links nor reports the same entries again.
    pendingRefs.clear();
    pendingCalls.clear();
}

void ReadContext::ThrowIfFailed() const {
    if (errors.empty()) return;
    std::string message;
    // Caps the message at 20 errors: with 23 recorded, the first 20 are listed, followed by "(3
    // more errors)".
    size_t shown = std::min<size_t>(errors.size(), 20);
    for (size_t i = 0; i < shown; ++i) message += (i ? "\n" : "") + errors[i];
    if (errors.size() > shown) message += "\n(" + std::to_string(errors.size() - shown) + " more errors)";
    throw LoadError(message);
}

// ---------------------------------------------------------------- reader

JsonReader::JsonReader(const nlohmann::json& node, ReadContext& context, std::string path) : context_(context) {
    // This bottom frame is never popped, so frames_.back() is valid for the reader's whole life.
    // It keeps a pointer to `node`, which therefore has to outlive the reader, as does the
    // context.
    frames_.push_back({&node, std::move(path), {}});
}

// A null name means the frame's node itself; list elements are visited that way. Otherwise null is
// returned when the key is missing or the node is no object, and callers then leave their field
// unchanged.
const nlohmann::json* JsonReader::Find(const char* name) {
    Frame& f = frames_.back();
    if (!name) return f.node;
    if (!f.node->is_object()) return nullptr;
    auto it = f.node->find(name);
    if (it == f.node->end()) return nullptr;
    // Marked as used before its value is checked, so a known key with a bad value yields one error
    // and is not also called unknown by EndObject.
    f.used.emplace_back(name);
    return &*it;
}

std::string JsonReader::PathOf(const char* name) const {
    const std::string& base = frames_.back().path;
    if (!name) return base;
    // With base "door.hinges[2]" and name "limit" this gives "door.hinges[2].limit"; at the top,
    // where the base is empty, just "limit".
    return base.empty() ? std::string(name) : base + "." + name;
}

void JsonReader::Fail(const char* name, const std::string& what) { context_.Fail(PathOf(name), what); }

void JsonReader::BeginObject() {
    Frame& f = frames_.back();
    // Reports but does not stop the visit: Find then returns null for named fields and EndObject
    // returns early, so a wrong kind of node costs a single error.
    if (!f.node->is_object()) context_.Fail(f.path, "expected an object, got " + DescribeJson(*f.node));
}

void JsonReader::EndObject(std::initializer_list<const char*> reserved) {
    Frame& f = frames_.back();
    // Has to run after the fields were visited, since it compares the object's keys with those
    // Find has marked in the same frame.
    if (!context_.strict || !f.node->is_object()) return;
    for (auto it = f.node->begin(); it != f.node->end(); ++it) {
        const std::string& key = it.key();
        if (std::find(f.used.begin(), f.used.end(), key) != f.used.end()) continue;
        if (std::any_of(reserved.begin(), reserved.end(), [&](const char* r) { return key == r; })) continue;
        context_.Fail(f.path.empty() ? key : f.path + "." + key, "unknown field");
    }
}

void JsonReader::Value(const char* name, bool& v) {
    const nlohmann::json* j = Find(name);
    if (!j) return;
    if (j->is_boolean())
        v = j->get<bool>();
    else
        Fail(name, "expected true or false, got " + DescribeJson(*j));
}

namespace {
// A number a float holds: past its range a position becomes infinite and
// everything it touches turns to NaN.
bool IsFloatNumber(const nlohmann::json& j) {
    // The test is made after narrowing to float: 1e39 is finite as a double but infinite as a
    // float, so it is refused.
    return j.is_number() && std::isfinite(static_cast<float>(j.get<double>()));
}

bool ToInteger(const nlohmann::json& j, std::int64_t& out) {
    if (j.is_number_integer()) {
        // Unsigned values above INT64_MAX would turn negative in the conversion below, so they are
        // refused here.
        if (j.is_number_unsigned() && j.get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX)) return false;
        out = j.get<std::int64_t>();
        return true;
    }
    if (j.is_number_float()) {
        double d = j.get<double>();
        // A number written as 3.0 counts as the integer 3, while 3.5 is refused. The limit of
        // 9.0e18 lies just under 2^63 (about 9.22e18), which keeps the cast within range.
        if (std::floor(d) != d || std::abs(d) > 9.0e18) return false;
        out = static_cast<std::int64_t>(d);
        return true;
    }
    return false;
}
}  // namespace

void JsonReader::Value(const char* name, int& v) {
    const nlohmann::json* j = Find(name);
    if (!j) return;
    std::int64_t x = 0;
    // The range is checked in 64 bits before narrowing, so 3000000000 is reported and does not
    // wrap to a negative int.
    if (!ToInteger(*j, x) || x < std::numeric_limits<int>::min() || x > std::numeric_limits<int>::max())
        Fail(name, "expected a whole number, got " + DescribeJson(*j));
    else
        v = static_cast<int>(x);
}

void JsonReader::Value(const char* name, std::int64_t& v) {
    const nlohmann::json* j = Find(name);
    if (!j) return;
    std::int64_t x = 0;
    if (!ToInteger(*j, x))
        Fail(name, "expected a whole number, got " + DescribeJson(*j));
    else
        v = x;
}

void JsonReader::Value(const char* name, float& v) {
    const nlohmann::json* j = Find(name);
    if (!j) return;
    if (IsFloatNumber(*j))
        v = j->get<float>();
    else
        Fail(name, "expected a number within +-3.4e38, got " + DescribeJson(*j));
}

void JsonReader::Value(const char* name, double& v) {
    const nlohmann::json* j = Find(name);
    if (!j) return;
    if (j->is_number())
        v = j->get<double>();
    else
        Fail(name, "expected a number, got " + DescribeJson(*j));
}

void JsonReader::Value(const char* name, std::string& v) {
    const nlohmann::json* j = Find(name);
    if (!j) return;
    if (j->is_string())
        v = j->get<std::string>();
    else
        Fail(name, "expected a text, got " + DescribeJson(*j));
}

template <int N>
bool JsonReader::ReadFloats(const char* name, const nlohmann::json& j, float* out) {
    // All elements are checked before the first is written, and callers read into a local array,
    // so a list with one bad entry changes nothing in the field.
    if (!j.is_array() || j.size() != N || !std::all_of(j.begin(), j.end(), IsFloatNumber)) {
        Fail(name, "expected a list of " + std::to_string(N) + " numbers, got " + DescribeJson(j));
        return false;
    }
    for (int i = 0; i < N; ++i) out[i] = j[static_cast<size_t>(i)].get<float>();
    return true;
}

void JsonReader::Value(const char* name, glm::vec2& v) {
    if (const nlohmann::json* j = Find(name)) {
        float f[2];
        if (ReadFloats<2>(name, *j, f)) v = {f[0], f[1]};
    }
}

void JsonReader::Value(const char* name, glm::vec3& v) {
    if (const nlohmann::json* j = Find(name)) {
        float f[3];
        if (ReadFloats<3>(name, *j, f)) v = {f[0], f[1], f[2]};
    }
}

namespace {
// Returns -1 for anything that is not a hex digit; callers must test for it before using the
// result.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

void JsonReader::Value(const char* name, glm::vec4& v) {
    const nlohmann::json* j = Find(name);
    if (!j) return;
    if (j->is_string()) {  // "#RRGGBB" or "#RRGGBBAA"
        std::string s = j->get<std::string>();
        if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
            // Alpha starts at 1 and is overwritten only when the text has eight digits. "#FF8000"
            // gives 1, 128/255 (about 0.502), 0 and alpha 1.
            float c[4] = {0, 0, 0, 1};
            bool ok = true;
            // Each step reads two digits, at i + 1 and i + 2, to skip the "#". Seven characters
            // give i = 0, 2, 4 and nine add i = 6, so c[i / 2] stays within its four entries.
            for (size_t i = 0; i + 1 < s.size(); i += 2) {
                int hi = HexDigit(s[i + 1]), lo = i + 2 < s.size() ? HexDigit(s[i + 2]) : -1;
                if (hi < 0 || lo < 0) ok = false;
                c[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
            }
            if (ok) {
                v = {c[0], c[1], c[2], c[3]};
                return;
            }
        }
        Fail(name, "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got " + DescribeJson(*j));
        return;
    }
    // Three numbers are an opaque colour. Whatever is neither a text nor a list of three goes on
    // to the four-number read below, which reports a wrong kind or length.
    if (j->is_array() && j->size() == 3) {
        float f[3];
        if (ReadFloats<3>(name, *j, f)) v = {f[0], f[1], f[2], 1.0f};
        return;
    }
    float f[4];
    if (ReadFloats<4>(name, *j, f)) v = {f[0], f[1], f[2], f[3]};
}

void JsonReader::Value(const char* name, glm::quat& v) {
    const nlohmann::json* j = Find(name);
    if (!j) return;
    if (j->is_array() && j->size() == 3) {  // Euler degrees, yaw then pitch then roll
        float f[3];
        if (!ReadFloats<3>(name, *j, f)) return;
        v = MathUtil::Euler(glm::vec3(f[0], f[1], f[2]));
        return;
    }
    float f[4];
    if (!ReadFloats<4>(name, *j, f)) return;
    // The JSON order is x, y, z, w but this constructor takes w first, hence f[3] in front.
    const glm::quat q(f[3], f[0], f[1], f[2]);
    // The dot product is the squared length, so this refuses anything shorter than about 1e-6,
    // where normalizing would divide by almost nothing. Other lengths are accepted and scaled: [0,
    // 0, 0, 2] becomes the identity.
    if (glm::dot(q, q) < 1e-12f) {
        Fail(name, "expected a rotation [x, y, z, w] of some length, got all zeros");
        return;
    }
    v = glm::normalize(q);
}

void JsonReader::Value(const char* name, nlohmann::json& v) {
    // The whole value is copied as it is, null included. Keys inside it are not visited, so strict
    // mode does not check them.
    if (const nlohmann::json* j = Find(name)) v = *j;
}

void JsonReader::Value(const char* name, AnimationCurve& v) {
    const nlohmann::json* j = Find(name);
    if (!j) return;
    const nlohmann::json* keys = j;
    // A curve may be the bare list of keys or an object holding it under "keys". An object without
    // that key leaves `keys` on the object itself, which the array test then refuses.
    if (j->is_object() && j->contains("keys")) keys = &(*j)["keys"];
    if (!keys->is_array()) {
        Fail(name, "expected a curve: a list of [time, value, inTangent, outTangent] keys, got " + DescribeJson(*j));
        return;
    }
    // Keys are gathered in a local list, so the first bad one abandons the read and the old curve
    // remains.
    std::vector<Keyframe> frames;
    for (size_t i = 0; i < keys->size(); ++i) {
        const nlohmann::json& k = (*keys)[i];
        bool ok = k.is_array() && (k.size() == 2 || k.size() == 4) && std::all_of(k.begin(), k.end(), IsFloatNumber);
        if (!ok) {
            context_.Fail(PathOf(name) + "[" + std::to_string(i) + "]",
                          "expected [time, value] or [time, value, inTangent, outTangent], got " + DescribeJson(k));
            return;
        }
        Keyframe f;
        f.time = k[0].get<float>();
        f.value = k[1].get<float>();
        // A key of two numbers keeps the tangents a new Keyframe starts with.
        if (k.size() == 4) {
            f.inTangent = k[2].get<float>();
            f.outTangent = k[3].get<float>();
        }
        frames.push_back(f);
    }
    v = AnimationCurve(std::move(frames));
}

void JsonReader::Enum(const char* name, int& v, EnumInfo info) {
    const nlohmann::json* j = Find(name);
    if (!j) return;
    std::int64_t x = 0;
    // Numbers are tried before names. With the names Low and High, both 1 and "High" give 1, while
    // 2 is refused as outside 0 to 1. Names must match exactly, case included.
    if (ToInteger(*j, x)) {
        if (info.count > 0 && (x < 0 || x >= info.count))
            Fail(name, "expected a value from 0 to " + std::to_string(info.count - 1) + ", got " + DescribeJson(*j));
        else
            v = static_cast<int>(x);
        return;
    }
    if (j->is_string() && info.count > 0) {
        std::string s = j->get<std::string>();
        for (int i = 0; i < info.count; ++i)
            if (s == info.names[i]) {
                v = i;
                return;
            }
    }
    std::string expected = "a whole number";
    if (info.count > 0) {
        expected = "one of";
        for (int i = 0; i < info.count; ++i) expected += std::string(i ? ", " : " ") + info.names[i];
    }
    Fail(name, "expected " + expected + ", got " + DescribeJson(*j));
}

void JsonReader::Reference(const char* name, const RefSlot& slot) {
    const nlohmann::json* j = Find(name);
    if (!j) return;
    if (j->is_null()) {
        slot.Set(nullptr);
        return;
    }
    std::string text = j->is_string() ? j->get<std::string>() : std::string();
    if (text.size() >= 1 && text[0] == '#') {
        // The root is stored with the entry, so changing context.root later does not redirect
        // references already queued.
        context_.pendingRefs.push_back({slot, text, PathOf(name), context_.root});
        return;
    }
    if (text.size() >= 2 && text[0] == '@') {
        if (!context_.assets) {
            Fail(name, "template references are not allowed here");
            return;
        }
        try {
            SceneObject* root = context_.assets->LoadTemplate(text.substr(1));
            // A template reference names no node or type, so the object comes from the template's
            // root, chosen by the field's type.
            Object* target = slot.fromNode(*root);
            if (!target)
                Fail(name, "expected a " + TypeLabel(*slot.type) + ", template '" + text.substr(1) +
                               "' has none on its root");
            else
                slot.Set(target);
        } catch (const LoadError& e) {
            Fail(name, std::string("cannot load template: ") + e.what());
        }
        return;
    }
    Fail(name, "expected a reference \"#Node/Path\" or \"@template/path\", got " + DescribeJson(*j));
}

void JsonReader::AssetReference(const char* name, const AssetSlot& slot) {
    const nlohmann::json* j = Find(name);
    if (!j) return;
    if (j->is_null()) {
        slot.set(slot.field, nullptr);
        return;
    }
    if (!j->is_string() || j->get<std::string>().size() < 2 || j->get<std::string>()[0] != '@') {
        Fail(name, "expected a data asset \"@path\", got " + DescribeJson(*j));
        return;
    }
    if (!context_.assets) {
        Fail(name, "asset references are not allowed here");
        return;
    }
    std::string path = j->get<std::string>().substr(1);
    try {
        std::shared_ptr<Asset> asset = context_.assets->LoadAsset(path);
        // The slot refuses only a non-null asset of the wrong type, so `asset` can be dereferenced
        // for the message. A refused asset leaves the field as it was.
        if (!slot.set(slot.field, asset))
            Fail(name, "expected a " + TypeLabel(*slot.type) + ", '" + path + "' is a " + TypeLabel(typeid(*asset)));
    } catch (const LoadError& e) {
        Fail(name, std::string("cannot load asset: ") + e.what());
    }
}

void JsonReader::List(const char* name, ListSlot& list) {
    const nlohmann::json* j = Find(name);
    if (!j) return;
    if (!j->is_array()) {
        Fail(name, "expected a list, got " + DescribeJson(*j));
        return;
    }
    // Checked before Resize, so an oversized list is refused without allocating its elements.
    if (j->size() > kMaxListItems) {
        Fail(name, "expected a list of at most " + std::to_string(kMaxListItems) + " items, got " +
                       std::to_string(j->size()));
        return;
    }
    // Taken before the loop pushes frames, because PathOf builds on whichever frame is on top.
    std::string base = PathOf(name);
    // The list gets its final size before any element is visited: growing it during the loop could
    // move elements whose addresses are already queued as pending references. Elements that
    // existed before keep their values for keys the JSON leaves out.
    list.Resize(j->size());
    for (size_t i = 0; i < j->size(); ++i) {
        frames_.push_back({&(*j)[i], base + "[" + std::to_string(i) + "]", {}});
        list.VisitElement(i, *this);
        frames_.pop_back();
    }
}

void JsonReader::Record(const char* name, RecordSlot& record) {
    const nlohmann::json* j = Find(name);
    if (!j) return;
    if (!j->is_object()) {
        Fail(name, "expected an object, got " + DescribeJson(*j));
        return;
    }
    // The record gets its own set of used keys, so EndObject must run before the frame is popped
    // to check the record's keys and not those of its parent.
    frames_.push_back({j, PathOf(name), {}});
    record.VisitFields(*this);
    EndObject({});
    frames_.pop_back();
}

void JsonReader::EventField(const char* name, Event& event) {
    const nlohmann::json* j = Find(name);
    if (!j) return;
    if (!j->is_array()) {
        Fail(name, "expected a list of {\"target\": \"#Node:Type\", \"method\": \"Name\"}, got " + DescribeJson(*j));
        return;
    }
    // The calls in the JSON replace the old ones; a missing key or a value that is no list returns
    // earlier and keeps them.
    event.PersistentCalls().clear();
    for (size_t i = 0; i < j->size(); ++i) {
        const nlohmann::json& call = (*j)[i];
        std::string path = PathOf(name) + "[" + std::to_string(i) + "]";
        if (!call.is_object() || !call.contains("target") || !call.contains("method") || !call["target"].is_string() ||
            !call["method"].is_string() || call["target"].get<std::string>().empty() ||
            call["target"].get<std::string>()[0] != '#') {
            context_.Fail(path, "expected {\"target\": \"#Node:Type\", \"method\": \"Name\"}, got " +
                                    DescribeJson(call));
            continue;
        }
        PersistentCall pc;
        pc.method = call["method"].get<std::string>();
        event.PersistentCalls().push_back(pc);
        // The index is the call's place in the event, not in the JSON. If entry 0 is malformed and
        // skipped, entry 1 gets index 0, while its path still ends in "[1]" so that errors point
        // at the right entry.
        context_.pendingCalls.push_back(
            {&event, event.PersistentCalls().size() - 1, call["target"].get<std::string>(), path, context_.root});
    }
}

}  // namespace engine
