// purgelet-inspect history's reading of the journal on arbitrary bytes, split into lines as the
// command splits a file: nothing may crash or recurse without bound, the history holds no more
// than its bound, every line of the JSON form must be strict JSON that prints back to itself,
// the journal's kept printer must print any JSON as the library does, and the text form must
// hold no control character but its own line feeds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "apps/inspect/history_forms.h"
#include "apps/inspect/journal_history.h"
#include "platform/text/json_parse.h"

using namespace pellorin;

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

// One line of the JSON form is one strict JSON text, in the form it would be printed in.
void CheckCanonical(std::string_view text) {
  const SJsonParse parse = ParseJson(text);
  Check(parse.fault == EJsonFault::None);
  Check(AsciiJson(parse.value) == text);
}

// A small bound, so that letting go of old passes happens on inputs of fuzzing size.
constexpr std::size_t kHeldBytes = 64 * 1024;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);

  // Any JSON text at all: its printed form reads back to the same form, and the journal's kept
  // printer prints it as the library does.
  const SJsonParse any = ParseJson(bytes);
  if (any.fault == EJsonFault::None) {
    CheckCanonical(AsciiJson(any.value));
    CUtf8JsonPrinter printer;
    Check(printer.Print(any.value) == Utf8Json(any.value));
  }

  CJournalHistory history(true, kHeldBytes);
  const std::size_t file = history.AddFile(u"C:\\j.jsonl");
  std::uint64_t lines = 0;
  for (std::size_t start = 0; start < size;) {
    std::size_t lf = bytes.find('\n', start);
    if (lf == std::string_view::npos) lf = size;
    history.AddLine(bytes.substr(start, lf - start), {file, ++lines});
    // The newest entry stays whatever it costs; every older one fits in the bound.
    Check(history.entries().size() <= 1 ||
          history.heldBytes() - history.entries().back().heldBytes <= kHeldBytes);
    start = lf + 1;
  }
  Check(history.passCount() >= history.passesNotHeld());
  // A pass or a run of damaged lines takes a line, or a part of one that starts a record.
  Check(history.entries().size() <= lines + size / 8);

  const std::string json = HistoryJson(NewestEntries(history, 0));
  for (std::size_t start = 0; start < json.size();) {
    const std::size_t lf = json.find('\n', start);
    Check(lf != std::string::npos);
    CheckCanonical(std::string_view(json).substr(start, lf - start));
    start = lf + 1;
  }
  for (const std::uint64_t last : {std::uint64_t{0}, std::uint64_t{1}}) {
    for (const char c : HistoryText(history, NewestEntries(history, last))) {
      const auto b = static_cast<unsigned char>(c);
      Check(b == '\n' || (b >= 0x20 && b != 0x7F));
    }
  }
  return 0;
}
