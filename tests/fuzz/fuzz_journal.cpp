// purgelet-inspect history's reading of the journal on arbitrary bytes, split into lines as the
// command splits a file: nothing may crash or recurse without bound, every line of the JSON form
// must be JSON that reads back to itself, and the text form must hold no control character but
// its own line feeds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "apps/inspect/history_forms.h"
#include "apps/inspect/journal_history.h"
#include "apps/inspect/json_cursor.h"

using namespace pellorin;

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

// One JSON text in the canonical form reads back to exactly itself.
void CheckCanonical(std::string_view text) {
  std::string again;
  CJsonCursor cursor(text, &again);
  Check(cursor.Skip() && cursor.End());
  Check(again == text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);

  // Any JSON text at all: its canonical form is canonical.
  std::string canonical;
  CJsonCursor cursor(bytes, &canonical);
  if (cursor.Skip() && cursor.End()) CheckCanonical(canonical);

  CJournalHistory history(true);
  const std::size_t file = history.AddFile(u"C:\\j.jsonl");
  std::uint64_t lines = 0;
  for (std::size_t start = 0; start < size;) {
    std::size_t lf = bytes.find('\n', start);
    if (lf == std::string_view::npos) lf = size;
    history.AddLine(bytes.substr(start, lf - start), {file, ++lines});
    start = lf + 1;
  }
  Check(history.passCount() <= history.entries().size());
  // A pass or a run of damaged lines takes a line, or a part of one that starts a record.
  Check(history.entries().size() <= lines + size / 8);

  const std::string json = HistoryJson(NewestEntries(history, 0));
  for (std::size_t start = 0; start < json.size();) {
    const std::size_t lf = json.find('\n', start);
    Check(lf != std::string::npos);
    CheckCanonical(std::string_view(json).substr(start, lf - start));
    start = lf + 1;
  }
  for (const std::size_t last : {std::size_t{0}, std::size_t{1}}) {
    for (const char c : HistoryText(history, NewestEntries(history, last))) {
      const auto b = static_cast<unsigned char>(c);
      Check(b == '\n' || (b >= 0x20 && b != 0x7F));
    }
  }
  return 0;
}
