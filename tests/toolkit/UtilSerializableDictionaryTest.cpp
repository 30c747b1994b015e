/*
 * Covers a dictionary that keeps insertion order and is stored as two parallel lists, keys and
 * values. A small record wraps it so that it passes through the JSON writer and reader as a named
 * field. Read demands a load without collected errors, while ReadError hands back the text of a
 * thrown one.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/serial/JsonReader.h"
#include "engine/serial/JsonWriter.h"
#include "toolkit/util/SerializableDictionary.h"

namespace {

using Dict = toolkit::SerializableDictionary<int, std::string>;
using nlohmann::json;

struct Record {
    Dict table;
    // Writing and reading both go through this one method, so the field name cannot differ between
    // them.
    void Visit(engine::FieldVisitor& v) { engine::Field(v, "table", table); }
};

void Read(const json& data, Record& into) {
    engine::ReadContext context;
    engine::JsonReader reader(data, context);
    reader.ReadObject(into);
    // A failed ASSERT only leaves this helper; the calling test carries on.
    ASSERT_TRUE(context.errors.empty()) << context.errors.front();
}

std::string ReadError(const json& data) {
    Record record;
    try {
        Read(data, record);
    } catch (const std::exception& e) {
        return e.what();
    }
    return "";
}

TEST(UtilSerializableDictionary, StoresEntriesAsTwoListsInInsertionOrder) {
    Record record;
    record.table.Add(3, "c");
    record.table.Add(1, "a");
    // Indexing with a missing key adds it at the end, hence the order 3, 1, 2 and not a sorted
    // one.
    record.table[2] = "b";
    EXPECT_EQ(engine::JsonWriter::Write(record).dump(), R"({"table":{"keys":[3,1,2],"values":["c","a","b"]}})");

    Record back;
    Read(json::parse(engine::JsonWriter::Write(record).dump()), back);
    EXPECT_EQ(back.table, record.table);
    EXPECT_EQ(back.table.Keys(), (std::vector<int>{3, 1, 2}));
    EXPECT_EQ(back.table.At(1), "a");
}

TEST(UtilSerializableDictionary, RemovingKeepsTheOrderOfTheRest) {
    Dict d{{1, "a"}, {2, "b"}, {3, "c"}};
    EXPECT_TRUE(d.Remove(2));
    EXPECT_FALSE(d.Remove(2));
    d.Set(4, "d");
    // Key 1 exists, so its value is replaced where it stands, while the new key 4 went to the end.
    d.Set(1, "A");
    EXPECT_EQ(d.Keys(), (std::vector<int>{1, 3, 4}));
    EXPECT_EQ(d.Values(), (std::vector<std::string>{"A", "c", "d"}));
    EXPECT_EQ(*d.Find(3), "c");
    EXPECT_THROW(d.Add(3, "again"), std::invalid_argument);
}

TEST(UtilSerializableDictionary, ListsOfDifferentLengthsFailWithTheMismatchMessage) {
    EXPECT_EQ(ReadError(json::parse(R"({"table":{"keys":[1,2],"values":["a"]}})")),
              "there are 2 keys and 1 values after deserialization. Make sure that both key and value types are "
              "serializable.");
    // The lengths agree here, but key 1 occurs twice, which must fail as well.
    EXPECT_NE(ReadError(json::parse(R"({"table":{"keys":[1,1],"values":["a","b"]}})")), "");
}

TEST(UtilSerializableDictionary, AbsentFieldsKeepTheEntries) {
    Record record;
    record.table.Add(7, "seven");
    Read(json::object(), record);
    EXPECT_EQ(record.table.Keys(), std::vector<int>{7});
    // Lists that are present but empty do replace the entries.
    Read(json::parse(R"({"table":{"keys":[],"values":[]}})"), record);
    EXPECT_TRUE(record.table.Empty());
}

}  // namespace
