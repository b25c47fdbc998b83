#include "apps/inspect/json_cursor.h"

#include "apps/inspect/json_writer.h"
#include "codec/text_codecs.h"
#include "platform/text/utf8.h"

namespace pellorin {

namespace {

bool IsJsonSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
// The bytes that can start a JSON value.
bool StartsValue(char c) {
  return c == '{' || c == '[' || c == '"' || c == '-' || IsDigit(c) || c == 't' || c == 'f' || c == 'n';
}

// How long a UTF-8 sequence this lead byte announces; 0 for a byte that leads none.
std::size_t AnnouncedLength(unsigned char lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

}  // namespace

bool CJsonCursor::Fail(EJsonFault fault) {
  if (fault_ == EJsonFault::None) {
    fault_ = fault;
    faultAt_ = pos_;
  }
  return false;
}

bool CJsonCursor::WrongKind() {
  if (AtEnd()) return Fail(EJsonFault::Cut);
  return Fail(StartsValue(Peek()) ? EJsonFault::Unexpected : EJsonFault::Syntax);
}

void CJsonCursor::SkipSpace() {
  while (!AtEnd() && IsJsonSpace(Peek())) ++pos_;
}

bool CJsonCursor::Open(char bracket) {
  if (fault_ != EJsonFault::None) return false;
  SkipSpace();
  if (AtEnd() || Peek() != bracket) return WrongKind();
  if (depth_ == kMaxJsonDepth) return Fail(EJsonFault::TooDeep);
  ++pos_;
  ++depth_;
  Emit(bracket);
  afterValue_ = false;
  return true;
}

bool CJsonCursor::Close(char bracket) {
  ++pos_;
  --depth_;
  Emit(bracket);
  afterValue_ = true;
  return false;
}

bool CJsonCursor::BeginObject() { return Open('{'); }
bool CJsonCursor::BeginArray() { return Open('['); }

bool CJsonCursor::NextMember(std::u16string& name) {
  if (fault_ != EJsonFault::None) return false;
  SkipSpace();
  if (AtEnd()) return Fail(EJsonFault::Cut);
  if (Peek() == '}') return Close('}');
  if (afterValue_) {
    if (Peek() != ',') return Fail(EJsonFault::Syntax);
    ++pos_;
    Emit(',');
    SkipSpace();
  }
  if (AtEnd()) return Fail(EJsonFault::Cut);
  if (Peek() != '"') return Fail(EJsonFault::Syntax);
  if (!ScanString(name)) return false;
  if (canonical_) AppendJsonString(*canonical_, name);
  SkipSpace();
  if (AtEnd()) return Fail(EJsonFault::Cut);
  if (Peek() != ':') return Fail(EJsonFault::Syntax);
  ++pos_;
  Emit(':');
  afterValue_ = false;
  return true;
}

bool CJsonCursor::NextItem() {
  if (fault_ != EJsonFault::None) return false;
  SkipSpace();
  if (AtEnd()) return Fail(EJsonFault::Cut);
  // After a comma the caller reads an item, and "]" is no item: "[1,]" never gets here.
  if (Peek() == ']') return Close(']');
  if (afterValue_) {
    if (Peek() != ',') return Fail(EJsonFault::Syntax);
    ++pos_;
    Emit(',');
  }
  afterValue_ = false;
  return true;
}

bool CJsonCursor::ReadString(std::u16string& value) {
  if (fault_ != EJsonFault::None) return false;
  SkipSpace();
  if (AtEnd() || Peek() != '"') return WrongKind();
  if (!ScanString(value)) return false;
  if (canonical_) AppendJsonString(*canonical_, value);
  afterValue_ = true;
  return true;
}

bool CJsonCursor::ScanString(std::u16string& value) {
  value.clear();
  ++pos_;  // the opening quote
  for (;;) {
    if (AtEnd()) return Fail(EJsonFault::Cut);
    const auto c = static_cast<unsigned char>(Peek());
    if (c == '"') {
      ++pos_;
      return true;
    }
    if (c == '\\') {
      if (!ScanEscape(value)) return false;
    } else if (c < 0x20) {
      return Fail(EJsonFault::Syntax);
    } else if (c < 0x80) {
      value.push_back(c);
      ++pos_;
    } else if (!ScanUtf8(value)) {
      return false;
    }
  }
}

bool CJsonCursor::ScanEscape(std::u16string& value) {
  ++pos_;  // the backslash
  if (AtEnd()) return Fail(EJsonFault::Cut);
  const char c = Peek();
  ++pos_;
  switch (c) {
    case '"': value.push_back(u'"'); return true;
    case '\\': value.push_back(u'\\'); return true;
    case '/': value.push_back(u'/'); return true;
    case 'b': value.push_back(u'\b'); return true;
    case 'f': value.push_back(u'\f'); return true;
    case 'n': value.push_back(u'\n'); return true;
    case 'r': value.push_back(u'\r'); return true;
    case 't': value.push_back(u'\t'); return true;
    case 'u': break;
    default: --pos_; return Fail(EJsonFault::Syntax);
  }
  char16_t unit = 0;
  for (int i = 0; i < 4; ++i) {
    if (AtEnd()) return Fail(EJsonFault::Cut);
    const int digit = HexDigitValue(static_cast<unsigned char>(Peek()));
    if (digit < 0) return Fail(EJsonFault::Syntax);
    unit = static_cast<char16_t>(unit << 4 | digit);
    ++pos_;
  }
  value.push_back(unit);
  return true;
}

bool CJsonCursor::ScanUtf8(std::u16string& value) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text_.data()) + pos_;
  const std::size_t available = text_.size() - pos_;
  const std::size_t length = Utf8SequenceLength(bytes, available);
  char32_t codePoint = 0;
  if (length == 0 || !DecodeUtf8Sequence(bytes, length, &codePoint)) {
    // A sequence that the end of the line cut off is a cut line, not a wrong byte.
    const std::size_t announced = AnnouncedLength(bytes[0]);
    bool cut = announced > available;
    for (std::size_t i = 1; cut && i < available; ++i) cut = (bytes[i] & 0xC0) == 0x80;
    return Fail(cut ? EJsonFault::Cut : EJsonFault::Syntax);
  }
  AppendUtf16(value, codePoint);
  pos_ += length;
  return true;
}

bool CJsonCursor::ScanNumber(bool* whole) {
  const std::size_t start = pos_;
  *whole = true;
  if (Peek() == '-') ++pos_;
  if (AtEnd()) return Fail(EJsonFault::Cut);
  if (Peek() == '0') {
    ++pos_;
  } else if (IsDigit(Peek())) {
    while (!AtEnd() && IsDigit(Peek())) ++pos_;
  } else {
    return Fail(EJsonFault::Syntax);
  }
  if (!AtEnd() && Peek() == '.') {
    *whole = false;
    ++pos_;
    if (AtEnd()) return Fail(EJsonFault::Cut);
    if (!IsDigit(Peek())) return Fail(EJsonFault::Syntax);
    while (!AtEnd() && IsDigit(Peek())) ++pos_;
  }
  if (!AtEnd() && (Peek() == 'e' || Peek() == 'E')) {
    *whole = false;
    ++pos_;
    if (!AtEnd() && (Peek() == '+' || Peek() == '-')) ++pos_;
    if (AtEnd()) return Fail(EJsonFault::Cut);
    if (!IsDigit(Peek())) return Fail(EJsonFault::Syntax);
    while (!AtEnd() && IsDigit(Peek())) ++pos_;
  }
  EmitText(text_.substr(start, pos_ - start));
  afterValue_ = true;
  return true;
}

bool CJsonCursor::ReadWhole(bool* negative, std::uint64_t* magnitude) {
  if (fault_ != EJsonFault::None) return false;
  SkipSpace();
  if (AtEnd() || (Peek() != '-' && !IsDigit(Peek()))) return WrongKind();
  const std::size_t start = pos_;
  bool whole = false;
  if (!ScanNumber(&whole)) return false;
  *negative = text_[start] == '-';
  std::uint64_t number = 0;
  for (std::size_t i = *negative ? start + 1 : start; whole && i < pos_; ++i) {
    const unsigned digit = static_cast<unsigned>(text_[i] - '0');
    whole = number <= (UINT64_MAX - digit) / 10;
    number = number * 10 + digit;
  }
  if (!whole) {
    pos_ = start;
    return Fail(EJsonFault::Unexpected);
  }
  *magnitude = number;
  return true;
}

bool CJsonCursor::ReadInteger(std::int64_t& value) {
  bool negative = false;
  std::uint64_t magnitude = 0;
  if (!ReadWhole(&negative, &magnitude)) return false;
  const std::uint64_t limit = negative ? static_cast<std::uint64_t>(INT64_MAX) + 1 : INT64_MAX;
  if (magnitude > limit) {
    Refuse();
    return false;
  }
  // Negated in unsigned arithmetic: -INT64_MIN does not fit in 64 signed bits.
  value = static_cast<std::int64_t>(negative ? 0 - magnitude : magnitude);
  return true;
}

bool CJsonCursor::ReadCount(std::uint64_t& value) {
  bool negative = false;
  std::uint64_t magnitude = 0;
  if (!ReadWhole(&negative, &magnitude)) return false;
  if (negative && magnitude != 0) {
    Refuse();
    return false;
  }
  value = magnitude;
  return true;
}

bool CJsonCursor::ScanLiteral(std::string_view literal) {
  for (char expected : literal) {
    if (AtEnd()) return Fail(EJsonFault::Cut);
    if (Peek() != expected) return Fail(EJsonFault::Syntax);
    ++pos_;
  }
  EmitText(literal);
  afterValue_ = true;
  return true;
}

bool CJsonCursor::NextIsNull() {
  if (fault_ != EJsonFault::None) return false;
  SkipSpace();
  return !AtEnd() && Peek() == 'n';
}

bool CJsonCursor::ReadNull() {
  if (fault_ != EJsonFault::None) return false;
  SkipSpace();
  if (AtEnd() || Peek() != 'n') return WrongKind();
  return ScanLiteral("null");
}

bool CJsonCursor::Skip() {
  if (fault_ != EJsonFault::None) return false;
  SkipSpace();
  if (AtEnd()) return Fail(EJsonFault::Cut);
  switch (Peek()) {
    case '{':
      if (!BeginObject()) return false;
      // The name is emitted before the value is read, so one scratch string serves every depth.
      while (NextMember(scratch_)) {
        if (!Skip()) return false;
      }
      return fault_ == EJsonFault::None;
    case '[':
      if (!BeginArray()) return false;
      while (NextItem()) {
        if (!Skip()) return false;
      }
      return fault_ == EJsonFault::None;
    case '"': return ReadString(scratch_);
    case 't': return ScanLiteral("true");
    case 'f': return ScanLiteral("false");
    case 'n': return ScanLiteral("null");
    default: {
      if (Peek() != '-' && !IsDigit(Peek())) return Fail(EJsonFault::Syntax);
      bool whole = false;
      return ScanNumber(&whole);
    }
  }
}

bool CJsonCursor::End() {
  if (fault_ != EJsonFault::None) return false;
  SkipSpace();
  if (!AtEnd()) return Fail(EJsonFault::Syntax);
  return true;
}

}  // namespace pellorin
