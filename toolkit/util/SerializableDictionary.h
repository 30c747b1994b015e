#pragma once

#include <cstddef>
#include <functional>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/serial/FieldVisitor.h"

namespace toolkit {

// A hash dictionary that the field visitors can store: while stored, its
// entries travel as two lists, "keys" and "values". Entries enumerate in
// insertion order (the save file and the designers' tables rely on a stable
// order; a plain hash map would shuffle them between runs).
template <class TKey, class TValue, class Hash = std::hash<TKey>>
class SerializableDictionary {
public:
    using Entry = std::pair<TKey, TValue>;

    SerializableDictionary() = default;
    SerializableDictionary(std::initializer_list<Entry> entries) {
        for (const Entry& e : entries) Add(e.first, e.second);
    }

    std::size_t Count() const { return entries_.size(); }
    bool Empty() const { return entries_.empty(); }

    bool ContainsKey(const TKey& key) const { return index_.count(key) != 0; }

    TValue* Find(const TKey& key) {
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : &entries_[it->second].second;
    }
    const TValue* Find(const TKey& key) const {
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : &entries_[it->second].second;
    }
    bool TryGetValue(const TKey& key, TValue& out) const {
        const TValue* found = Find(key);
        if (found) out = *found;
        return found != nullptr;
    }
    // Throws std::out_of_range for a missing key.
    const TValue& At(const TKey& key) const {
        const TValue* found = Find(key);
        if (!found) throw std::out_of_range("The given key was not present in the dictionary");
        return *found;
    }
    TValue& At(const TKey& key) {
        TValue* found = Find(key);
        if (!found) throw std::out_of_range("The given key was not present in the dictionary");
        return *found;
    }

    // The value of `key`, added at the end with a default value when missing.
    TValue& operator[](const TKey& key) {
        if (TValue* found = Find(key)) return *found;
        return Append(key, TValue{});
    }
    // Throws std::invalid_argument when the key is already there.
    void Add(const TKey& key, TValue value) {
        if (ContainsKey(key)) throw std::invalid_argument("An item with the same key has already been added");
        Append(key, std::move(value));
    }
    // Replaces the value, or adds the entry at the end.
    void Set(const TKey& key, TValue value) { (*this)[key] = std::move(value); }

    bool Remove(const TKey& key) {
        auto it = index_.find(key);
        if (it == index_.end()) return false;
        const std::size_t at = it->second;
        index_.erase(it);
        entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(at));
        for (std::size_t i = at; i < entries_.size(); ++i) index_[entries_[i].first] = i;
        return true;
    }
    void Clear() {
        entries_.clear();
        index_.clear();
    }

    std::vector<TKey> Keys() const {
        std::vector<TKey> out;
        out.reserve(entries_.size());
        for (const Entry& e : entries_) out.push_back(e.first);
        return out;
    }
    std::vector<TValue> Values() const {
        std::vector<TValue> out;
        out.reserve(entries_.size());
        for (const Entry& e : entries_) out.push_back(e.second);
        return out;
    }

    // Insertion order. Values may be changed through the iterators; keys must not.
    auto begin() { return entries_.begin(); }
    auto end() { return entries_.end(); }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }

    friend bool operator==(const SerializableDictionary& a, const SerializableDictionary& b) {
        return a.entries_ == b.entries_;
    }

    // Serializer hooks: the lists mirror the entries before writing, and the
    // entries are rebuilt from the lists after reading.
    void OnBeforeSerialize() {
        keys.clear();
        values.clear();
        keys.reserve(entries_.size());
        values.reserve(entries_.size());
        for (const Entry& e : entries_) {
            keys.push_back(e.first);
            values.push_back(e.second);
        }
    }
    // Throws std::runtime_error when the lists differ in length, and
    // std::invalid_argument on a repeated key; the readers of stored data
    // catch both and start from fresh data.
    void OnAfterDeserialize() {
        Clear();
        if (keys.size() != values.size()) {
            throw std::runtime_error("there are " + std::to_string(keys.size()) + " keys and " +
                                     std::to_string(values.size()) +
                                     " values after deserialization. Make sure that both key and value types are "
                                     "serializable.");
        }
        for (std::size_t i = 0; i < keys.size(); ++i) Add(keys[i], values[i]);
    }

    // Every visitor sees the two lists. Fields absent from what a reader reads
    // keep the current entries, since the lists start as their mirror.
    void Visit(engine::FieldVisitor& v) {
        OnBeforeSerialize();
        engine::Field(v, "keys", keys);
        engine::Field(v, "values", values);
        OnAfterDeserialize();
        // The entries are the truth between visits; no need to hold them twice.
        keys.clear();
        values.clear();
    }

private:
    TValue& Append(const TKey& key, TValue value) {
        index_.emplace(key, entries_.size());
        entries_.emplace_back(key, std::move(value));
        return entries_.back().second;
    }

    std::vector<Entry> entries_;
    std::unordered_map<TKey, std::size_t, Hash> index_;
    std::vector<TKey> keys;
    std::vector<TValue> values;
};

}  // namespace toolkit
