#include "platform/text/json_parse.h"

#include <set>
#include <utility>
#include <vector>

namespace pellorin {

namespace {

// Builds the value as the parser reports it, and stops it at the first thing the text must not
// hold. The parser itself keeps no stack of its own beyond one bit per open bracket.
class CBoundedBuilder {
 public:
  using number_integer_t = Json::number_integer_t;
  using number_unsigned_t = Json::number_unsigned_t;
  using number_float_t = Json::number_float_t;
  using string_t = Json::string_t;
  using binary_t = Json::binary_t;

  CBoundedBuilder(SJsonParse& out, std::size_t size) : out_(out), size_(size) {}

  bool null() { return Put(nullptr) != nullptr; }
  bool boolean(bool value) { return Put(value) != nullptr; }
  bool number_integer(number_integer_t value) { return Put(value) != nullptr; }
  bool number_unsigned(number_unsigned_t value) { return Put(value) != nullptr; }
  bool number_float(number_float_t value, const string_t&) { return Put(value) != nullptr; }
  bool string(string_t& value) { return Put(std::move(value)) != nullptr; }
  bool binary(binary_t&) { return false; }  // no JSON text holds one
  bool start_object(std::size_t) { return Open(Json::object()); }
  bool start_array(std::size_t) { return Open(Json::array()); }
  bool end_object() { return Close(); }
  bool end_array() { return Close(); }

  bool key(string_t& name) {
    SOpen& object = open_.back();
    if (!object.names.insert(name).second) {
      out_.fault = EJsonFault::Repeated;
      out_.repeated = name;
      out_.repeatedIn = object.name;
      return false;
    }
    key_ = name;
    return true;
  }

  bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception&) {
    // The parser counts the end of the text as one more byte read.
    out_.fault = position > size_ ? EJsonFault::Cut : EJsonFault::Syntax;
    out_.faultAt = position;
    return false;
  }

 private:
  struct SOpen {
    Json* value;
    std::string name;             // its member name, or its array's
    std::set<std::string> names;  // an object's member names so far
  };

  Json* Put(Json&& value) {
    if (open_.empty()) {
      out_.value = std::move(value);
      return &out_.value;
    }
    Json& parent = *open_.back().value;
    if (parent.is_array()) {
      parent.push_back(std::move(value));
      return &parent.back();
    }
    return &parent.get_ref<Json::object_t&>().emplace(key_, std::move(value)).first->second;
  }

  bool Open(Json&& container) {
    if (open_.size() >= static_cast<std::size_t>(kMaxJsonDepth)) {
      out_.fault = EJsonFault::TooDeep;
      return false;
    }
    std::string name = open_.empty() ? std::string() : open_.back().value->is_object() ? key_ : open_.back().name;
    // Pointers into a container stay valid while it is open: only its innermost open child
    // grows.
    open_.push_back({Put(std::move(container)), std::move(name), {}});
    return true;
  }

  bool Close() {
    open_.pop_back();
    return true;
  }

  SJsonParse& out_;
  std::size_t size_;
  std::vector<SOpen> open_;
  std::string key_;
};

}  // namespace

SJsonParse ParseJson(std::string_view text) {
  SJsonParse out;
  CBoundedBuilder builder(out, text.size());
  Json::sax_parse(text, &builder, nlohmann::detail::input_format_t::json, true, false);
  return out;
}

}  // namespace pellorin
