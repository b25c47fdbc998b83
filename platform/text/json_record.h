// A record's fields, described once. One table per record type (a function `JsonFields` that
// takes a pointer to the type and gives a tuple of fields, found beside the type) both writes the
// record as a JSON object, its members in the table's order, and reads one back, saying in words
// what is wrong with a record it refuses:
//
//   struct SFileCount { std::uint64_t files = 0; std::uint64_t bytes = 0; };
//   constexpr auto JsonFields(const SFileCount*) {
//     return std::tuple{Needed("files", &SFileCount::files), Needed("bytes", &SFileCount::bytes)};
//   }
//
// A member's JSON form follows from its type: whole numbers (a signed type: "a whole number"; an
// unsigned one: "a count"), bool, double, std::string (UTF-8 names), std::u16string (text of the
// system, json_text.h's form), std::optional (null, or missing), std::vector (an array) and
// other records (an object). A type of another form says so with its own SJsonValue.
//
// Reading passes over members the table does not name, so records of a later version still read.
#pragma once

#include <concepts>
#include <cstdint>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/text/json_text.h"
#include "platform/text/utf8.h"

namespace pellorin {

enum class EFieldUse : std::uint8_t {
  Needed,    // always written; a record without it is refused
  Optional,  // always written (null for an empty optional); may be missing
  Sparse,    // written only when the optional holds a value; may be missing
};

template <class Owner, class T>
struct SJsonField {
  const char* name;
  T Owner::*member;
  EFieldUse use;
};

template <class Owner, class T>
constexpr SJsonField<Owner, T> Needed(const char* name, T Owner::*member) {
  return {name, member, EFieldUse::Needed};
}
template <class Owner, class T>
constexpr SJsonField<Owner, T> Field(const char* name, T Owner::*member) {
  return {name, member, EFieldUse::Optional};
}
template <class Owner, class T>
constexpr SJsonField<Owner, std::optional<T>> Sparse(const char* name, std::optional<T> Owner::*member) {
  return {name, member, EFieldUse::Sparse};
}

// A name as a reason quotes it: a JSON string, plain ASCII; a long one (a name read from a file)
// is cut.
std::string QuotedName(std::string_view name);

// How one type goes into JSON and comes back. Read gives false for a value of another kind and
// leaves the words to its caller, which knows the member's name; a record that lacks a member it
// needs says so itself, in `why`, naming itself by `where`.
template <class T>
struct SJsonValue;

template <class T>
concept JsonRecord = requires { JsonFields(static_cast<const T*>(nullptr)); };

// `slot` made the JSON form of `value`, reusing what it holds where it can (a text's room, an
// array's items, an object's members): the same value as Write gives, without its allocations
// when `slot` holds a value of the same shape already.
template <class T>
void AssignJson(Json& slot, const T& value) {
  if constexpr (requires { SJsonValue<T>::Assign(slot, value); }) {
    SJsonValue<T>::Assign(slot, value);
  } else {
    slot = SJsonValue<T>::Write(value);
  }
}

template <std::integral T>
  requires(!std::same_as<T, bool>)
struct SJsonValue<T> {
  static std::string Kind() { return std::is_signed_v<T> ? "a whole number" : "a count"; }
  static std::string Kinds() { return std::is_signed_v<T> ? "whole numbers" : "counts"; }
  static Json Write(T value) { return value; }
  static bool Read(const Json& json, T& value, const std::string&, std::string&) {
    if (json.is_number_unsigned()) {
      const auto n = json.get<std::uint64_t>();
      if (n > static_cast<std::uint64_t>(std::numeric_limits<T>::max())) return false;
      value = static_cast<T>(n);
      return true;
    }
    if (!json.is_number_integer()) return false;
    const auto n = json.get<std::int64_t>();  // negative: the parser reads 0 and up as unsigned
    if (!std::is_signed_v<T> || n < static_cast<std::int64_t>(std::numeric_limits<T>::min())) return false;
    value = static_cast<T>(n);
    return true;
  }
};

template <>
struct SJsonValue<bool> {
  static std::string Kind() { return "true or false"; }
  static std::string Kinds() { return "truth values"; }
  static Json Write(bool value) { return value; }
  static bool Read(const Json& json, bool& value, const std::string&, std::string&) {
    if (!json.is_boolean()) return false;
    value = json.get<bool>();
    return true;
  }
};

template <>
struct SJsonValue<double> {
  static std::string Kind() { return "a number"; }
  static std::string Kinds() { return "numbers"; }
  static Json Write(double value) { return value; }
  static bool Read(const Json& json, double& value, const std::string&, std::string&) {
    if (!json.is_number()) return false;
    value = json.get<double>();
    return true;
  }
};

template <>
struct SJsonValue<std::string> {
  static std::string Kind() { return "a text"; }
  static std::string Kinds() { return "texts"; }
  static Json Write(const std::string& value) { return value; }
  static void Assign(Json& slot, const std::string& value) {
    if (slot.is_string()) slot.get_ref<std::string&>().assign(value);
    else slot = value;
  }
  static bool Read(const Json& json, std::string& value, const std::string&, std::string&) {
    if (!json.is_string()) return false;
    value = json.get_ref<const std::string&>();
    return true;
  }
};

template <>
struct SJsonValue<std::u16string> {
  static std::string Kind() { return "a text"; }
  static std::string Kinds() { return "texts"; }
  static Json Write(const std::u16string& value) { return TextToJson(value); }
  static void Assign(Json& slot, const std::u16string& value) {
    if (!slot.is_string() || !IsValidUtf16(value)) {
      slot = TextToJson(value);
      return;
    }
    std::string& text = slot.get_ref<std::string&>();
    text.clear();
    AppendUtf8(value, text);
  }
  static bool Read(const Json& json, std::u16string& value, const std::string& where, std::string& why) {
    std::string fault;
    if (TextFromJson(json, value, &fault)) return true;
    if (!fault.empty()) why = where + " " + fault;
    return false;
  }
};

template <class T>
struct SJsonValue<std::optional<T>> {
  static std::string Kind() { return SJsonValue<T>::Kind() + " or null"; }
  static std::string Kinds() { return SJsonValue<T>::Kinds() + " or null"; }
  static Json Write(const std::optional<T>& value) { return value ? SJsonValue<T>::Write(*value) : Json(nullptr); }
  static void Assign(Json& slot, const std::optional<T>& value) {
    if (value) AssignJson(slot, *value);
    else slot = nullptr;
  }
  static bool Read(const Json& json, std::optional<T>& value, const std::string& where, std::string& why) {
    if (json.is_null()) {
      value.reset();
      return true;
    }
    T read{};
    if (!SJsonValue<T>::Read(json, read, where, why)) return false;
    value = std::move(read);
    return true;
  }
};

template <class T>
struct SJsonValue<std::vector<T>> {
  static std::string Kind() { return "an array of " + SJsonValue<T>::Kinds(); }
  static std::string Kinds() { return "arrays"; }
  static Json Write(const std::vector<T>& values) {
    Json array = Json::array();
    array.get_ref<Json::array_t&>().reserve(values.size());
    for (const T& value : values) array.push_back(SJsonValue<T>::Write(value));
    return array;
  }
  static void Assign(Json& slot, const std::vector<T>& values) {
    if (!slot.is_array()) {
      slot = Write(values);
      return;
    }
    Json::array_t& items = slot.get_ref<Json::array_t&>();
    if (items.size() > values.size()) items.resize(values.size());
    for (std::size_t i = 0; i < items.size(); ++i) AssignJson(items[i], values[i]);
    items.reserve(values.size());
    for (std::size_t i = items.size(); i < values.size(); ++i) items.push_back(SJsonValue<T>::Write(values[i]));
  }
  static bool Read(const Json& json, std::vector<T>& values, const std::string& where, std::string& why) {
    if (!json.is_array()) return false;
    std::vector<T> read;
    read.reserve(json.size());
    for (const Json& item : json) {
      read.emplace_back();
      if (!SJsonValue<T>::Read(item, read.back(), "an item of " + where, why)) return false;
    }
    values = std::move(read);
    return true;
  }
};

// Writes each field of `fields` from `record` into `object`.
template <class R, class Fields>
void WriteJsonFields(Json& object, const R& record, const Fields& fields) {
  std::apply(
      [&](const auto&... field) {
        (
            [&] {
              const auto& value = record.*(field.member);
              if constexpr (requires { value.has_value(); }) {
                if (field.use == EFieldUse::Sparse && !value.has_value()) return;
              }
              object[field.name] = SJsonValue<std::remove_cvref_t<decltype(value)>>::Write(value);
            }(),
            ...);
      },
      fields);
}

// Writes each field of `fields` from `record` over the members of `object` from the k-th on,
// and moves k past them. False, with the object partly written, when those members are not the
// ones the record writes, in its order: `object` was not written from a record of this shape.
template <class R, class Fields>
bool OverwriteJsonFields(Json& object, std::size_t& k, const R& record, const Fields& fields) {
  Json::object_t& members = object.get_ref<Json::object_t&>();
  bool same = true;
  std::apply(
      [&](const auto&... field) {
        (
            [&] {
              if (!same) return;
              const auto& value = record.*(field.member);
              if constexpr (requires { value.has_value(); }) {
                if (field.use == EFieldUse::Sparse && !value.has_value()) return;
              }
              // ordered_map's operator[] takes a key, not a position.
              auto member = members.begin();
              if (k < members.size()) std::advance(member, k);
              if (k >= members.size() || member->first != field.name) {
                same = false;
                return;
              }
              AssignJson(member->second, value);
              ++k;
            }(),
            ...);
      },
      fields);
  return same;
}

// "x" or "y": the fields a record needs.
template <class Fields>
std::string NeededNames(const Fields& fields) {
  std::string names;
  std::apply(
      [&](const auto&... field) {
        ((field.use == EFieldUse::Needed ? void(names += (names.empty() ? "" : " or ") + QuotedName(field.name))
                                         : void()),
         ...);
      },
      fields);
  return names;
}

// Reads the fields of `fields` from `object` into `record`. False, with `why`, for a member of
// another kind or a needed one missing: "no "x"" when `where` is empty (a record of its own),
// otherwise "<where> lacks "x" or "y"" (naming every member it needs).
template <class R, class Fields>
bool ReadJsonFields(const Json& object, R& record, const Fields& fields, const std::string& where,
                    std::string& why) {
  bool ok = true;
  std::apply(
      [&](const auto&... field) {
        (
            [&] {
              if (!ok) return;
              const auto found = object.find(field.name);
              if (found == object.end()) {
                if (field.use != EFieldUse::Needed) return;
                ok = false;
                if (where.empty()) {
                  why = "no " + QuotedName(field.name);
                  return;
                }
                why = where + " lacks " + NeededNames(fields);
                return;
              }
              auto& value = record.*(field.member);
              using Value = SJsonValue<std::remove_cvref_t<decltype(value)>>;
              if (Value::Read(*found, value, QuotedName(field.name), why)) return;
              ok = false;
              if (why.empty()) why = QuotedName(field.name) + " is not " + Value::Kind();
            }(),
            ...);
      },
      fields);
  return ok;
}

// How many members a record of type T has at most.
template <class T>
inline constexpr std::size_t kJsonFieldCount = std::tuple_size_v<decltype(JsonFields(static_cast<const T*>(nullptr)))>;

// An empty object with room for `members` members, so that writing them moves none: a journal
// writes thousands of records a pass.
inline Json JsonObjectFor(std::size_t members) {
  Json object = Json::object();
  object.get_ref<Json::object_t&>().reserve(members);
  return object;
}

template <JsonRecord T>
struct SJsonValue<T> {
  static std::string Kind() { return "an object"; }
  static std::string Kinds() { return "objects"; }
  static Json Write(const T& record) {
    Json object = JsonObjectFor(kJsonFieldCount<T>);
    WriteJsonFields(object, record, JsonFields(static_cast<const T*>(nullptr)));
    return object;
  }
  static void Assign(Json& slot, const T& record) {
    std::size_t k = 0;
    if (slot.is_object() && OverwriteJsonFields(slot, k, record, JsonFields(static_cast<const T*>(nullptr))) &&
        k == slot.size()) {
      return;
    }
    slot = Write(record);
  }
  static bool Read(const Json& json, T& record, const std::string& where, std::string& why) {
    return json.is_object() && ReadJsonFields(json, record, JsonFields(static_cast<const T*>(nullptr)), where, why);
  }
};

// A whole record of its own (a line of a journal): an object of its fields.
template <JsonRecord T>
Json RecordToJson(const T& record) {
  return SJsonValue<T>::Write(record);
}
// False, with `why`, when `json` is not an object, or not one of this record.
template <JsonRecord T>
bool RecordFromJson(const Json& json, T& record, std::string& why) {
  if (!json.is_object()) {
    why = "not an object";
    return false;
  }
  return ReadJsonFields(json, record, JsonFields(static_cast<const T*>(nullptr)), std::string(), why);
}

}  // namespace pellorin
