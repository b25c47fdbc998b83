// Every codec on arbitrary input: nothing may crash, read or write out of bounds, or break
// the round trip from text to UTF-8 and back.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "codec/hash_text.h"
#include "codec/safe_mem_file.h"
#include "codec/text_codecs.h"

using namespace pellorin;

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

void FuzzUtf8(const char* bytes, std::size_t size) {
  std::vector<char16_t> out(size);
  const std::ptrdiff_t strict = Utf8DecodeStrict(bytes, size, out.data(), out.size());
  const std::ptrdiff_t lenient = Utf8DecodeOrLatin1(bytes, size, out.data(), out.size());
  Check(strict >= -1 && lenient >= 0 && static_cast<std::size_t>(lenient) <= size);
  if (strict >= 0) Check(lenient == strict);
  OptionalUtf8FromBytes(std::string_view(bytes, size));
}

void FuzzText(const std::u16string& text) {
  const std::string utf8 = ToUtf8Text(text);
  std::u16string back(utf8.size(), u'\0');
  Check(Utf8DecodeStrict(utf8.data(), utf8.size(), back.data(), back.size()) ==
        static_cast<std::ptrdiff_t>(text.size()));
  back.resize(text.size());
  Check(back == text);
  // A rendered name parses back to itself unless a literal '%' happens to form an escape.
  if (text.find(u'%') == std::u16string::npos) Check(OptionalUtf8FromText(PercentDecode(PercentEncodeUtf8(text))) == text);
  OptionalUtf8FromText(PercentDecode(text));

  std::uint8_t hash[16];
  ParseHashText16(text.substr(0, 32), hash);
  const std::u16string zeroTerminated = text.substr(0, text.find(u'\0'));
  std::vector<std::uint8_t> aich(20);
  const unsigned decoded = Base32ToBytes(zeroTerminated.c_str(), aich.data(), 20);
  Check(decoded == 0 || decoded <= 20);
  std::vector<char> ansi(text.size() * 2 + 1);
  TextToAnsi(text, ansi.data(), ansi.size());
}

void FuzzStream(const std::uint8_t* data, std::size_t size) {
  CSafeMemFile f;
  f.Write(data, size);
  f.Seek(0, CFile::begin);
  std::uint8_t block[16];
  // The stream's own bytes choose the reads, as a hostile record would.
  for (int step = 0; step < 64; ++step) {
    const std::uint64_t before = f.GetPosition();
    try {
      switch (f.ReadU8() % 10) {
        case 0: f.ReadU16(); break;
        case 1: f.ReadU32(); break;
        case 2: f.ReadU64(); break;
        case 3: f.ReadDigest16(block); break;
        case 4: f.ReadCountedText(true); break;
        case 5: f.ReadCountedText(false); break;
        case 6: f.ReadCountedUtf8(); break;
        case 7: f.ReadText(true, f.ReadU32()); break;
        case 8: f.Seek(static_cast<std::int8_t>(f.ReadU8()), CFile::current); break;
        default: f.WriteU16(static_cast<std::uint16_t>(before)); break;
      }
    } catch (const CFileException&) {
    }
    Check(f.GetLength() >= size);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzUtf8(reinterpret_cast<const char*>(data), size);
  std::u16string text(size / 2, u'\0');
  for (std::size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char16_t>(data[2 * i] | data[2 * i + 1] << 8);
  FuzzText(text);
  FuzzStream(data, size);
  return 0;
}
