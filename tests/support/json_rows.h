// A record's table (platform/text/json_record.h) checked row by row: each row sets one field
// and gives the JSON value that field is written as; the record must read back the same. The
// rows must name every field of the table once, so that a new field cannot go untested.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "platform/text/json_record.h"

namespace pellorin {

template <class R>
struct SFieldRow {
  const char* name;
  std::function<void(R&)> set;
  std::string json;  // the member's value as the tools print it
};

template <class R>
std::vector<std::string> JsonFieldNames() {
  return std::apply([](const auto&... field) { return std::vector<std::string>{field.name...}; },
                    JsonFields(static_cast<const R*>(nullptr)));
}

template <class R>
void CheckFieldRows(const std::vector<SFieldRow<R>>& rows) {
  std::vector<std::string> fields = JsonFieldNames<R>(), named;
  for (const SFieldRow<R>& row : rows) named.push_back(row.name);
  std::sort(fields.begin(), fields.end());
  std::sort(named.begin(), named.end());
  EXPECT_EQ(named, fields) << "one row for every field";
  for (const SFieldRow<R>& row : rows) {
    SCOPED_TRACE(row.name);
    R record{};
    row.set(record);
    const std::string text = AsciiJson(RecordToJson(record));
    const Json json = Json::parse(text);  // strictly, by the library itself
    ASSERT_TRUE(json.contains(row.name)) << text;
    EXPECT_EQ(AsciiJson(json[row.name]), row.json);
    R back{};
    std::string why;
    EXPECT_TRUE(RecordFromJson(json, back, why)) << why;
    EXPECT_TRUE(back == record) << text;
  }
}

}  // namespace pellorin
