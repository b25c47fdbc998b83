// A strict reader of one JSON text (RFC 8259) that its caller walks value by value: the caller
// enters and leaves objects and arrays, reads each scalar as the kind it expects, and skips
// whatever it does not want (skipped values are checked all the same). Made for the journal's
// records, which are lines written by another process that may have died half-way through one.
//
// Bounds: it nests at most kMaxJsonDepth deep, and holds nothing but the strings it is asked to
// read and, when given one, the canonical copy of what it read; it never sizes anything by a
// number in the text.
//
// The first fault sticks: every later call returns false and reads nothing, so the caller
// checks fault() once, after a run of reads.
//
// Strings are UTF-8; a \uXXXX escape gives that UTF-16 unit as it is (a lone surrogate of a
// Windows file name survives), and so does the three-byte form of a lone surrogate, which the
// system's own UTF-8 writer gives such a name.
//
// The canonical copy is the text read, without white space, with every string written again by
// AppendJsonString (apps/inspect/json_writer.h): the same value in purgelet-inspect's own form.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace pellorin {

inline constexpr int kMaxJsonDepth = 16;

enum class EJsonFault : std::uint8_t {
  None,
  Cut,         // the text ends inside a value: a line cut short
  Syntax,      // not JSON
  TooDeep,     // nested more than kMaxJsonDepth deep
  Unexpected,  // JSON, but not what the caller asked for (or a value the caller refused)
};

class CJsonCursor {
 public:
  // `canonical` may be null; the text must outlive the cursor.
  CJsonCursor(std::string_view text, std::string* canonical) : text_(text), canonical_(canonical) {}
  CJsonCursor(const CJsonCursor&) = delete;
  CJsonCursor& operator=(const CJsonCursor&) = delete;

  // Enters an object; then NextMember gives each member's name and leaves the cursor before its
  // value, which the caller reads or skips. NextMember returns false at the object's end (the
  // cursor then stands after it) or on a fault.
  bool BeginObject();
  bool NextMember(std::u16string& name);
  // The same for arrays: NextItem leaves the cursor before the next item.
  bool BeginArray();
  bool NextItem();

  bool ReadString(std::u16string& value);
  // A whole number (no fraction, no exponent) that fits in 64 signed bits; ReadCount: one of 0 up
  // to 2^64 - 1. Anything else is Unexpected.
  bool ReadInteger(std::int64_t& value);
  bool ReadCount(std::uint64_t& value);
  // Whether the next value is null (it reads nothing); ReadNull reads it.
  bool NextIsNull();
  bool ReadNull();
  // One value of any kind.
  bool Skip();
  // Nothing but white space is left.
  bool End();

  // The caller refuses what it just read (a number out of range, a name given twice).
  void Refuse() { Fail(EJsonFault::Unexpected); }

  EJsonFault fault() const { return fault_; }
  // The byte at which the fault was found.
  std::size_t faultAt() const { return faultAt_; }

 private:
  bool Fail(EJsonFault fault);
  // Not what the caller asked for: Unexpected when the byte can start some JSON value,
  // otherwise Syntax (or Cut at the end of the text).
  bool WrongKind();
  bool AtEnd() const { return pos_ >= text_.size(); }
  char Peek() const { return text_[pos_]; }
  void SkipSpace();
  void Emit(char c) {
    if (canonical_) canonical_->push_back(c);
  }
  void EmitText(std::string_view text) {
    if (canonical_) canonical_->append(text);
  }
  bool Open(char bracket);
  bool Close(char bracket);
  bool ScanString(std::u16string& value);
  bool ScanEscape(std::u16string& value);
  bool ScanUtf8(std::u16string& value);
  bool ScanNumber(bool* whole);
  bool ReadWhole(bool* negative, std::uint64_t* magnitude);
  bool ScanLiteral(std::string_view literal);

  std::string_view text_;
  std::string* canonical_;
  std::size_t pos_ = 0;
  int depth_ = 0;
  // The last thing read was a whole value (so a comma or a closing bracket comes next), not an
  // opening bracket, a comma or a colon.
  bool afterValue_ = false;
  EJsonFault fault_ = EJsonFault::None;
  std::size_t faultAt_ = 0;
  std::u16string scratch_;  // strings that Skip reads
};

}  // namespace pellorin
