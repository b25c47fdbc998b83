#include "apps/inspect/journal_reading.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <utility>

#include "platform/read_only_file.h"

namespace pellorin {

namespace {

constexpr std::size_t kReadChunk = 1 << 16;

// What a file held when it was read, to tell later whether it still holds it.
struct SFileDigest {
  bool present = false;
  std::uint64_t bytes = 0;
  std::uint64_t hash = 14695981039346656037ull;  // FNV-1a, 64 bits
  bool endsInPartOfALine = false;
  std::uint64_t sizeAtOpen = 0;  // how large the file was when it was opened
  void Add(std::string_view part) {
    bytes += part.size();
    for (const char c : part) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    if (!part.empty()) endsInPartOfALine = part.back() != '\n';
  }
  bool SameBytes(const SFileDigest& other) const {
    return present == other.present && bytes == other.bytes && hash == other.hash;
  }
};

// Shared, so that a pass can go on appending to the file (or turn it over) while it is read.
bool OpenBesideWriters(CReadOnlyFile& file, const std::u16string& path) { return file.Open(path, true); }

// The digest of the file's first `limit` bytes (all of it when none is given).
SFileDigest DigestOf(const std::u16string& path, std::optional<std::uint64_t> limit = std::nullopt) {
  SFileDigest digest;
  CReadOnlyFile file;
  if (!OpenBesideWriters(file, path)) return digest;
  digest.present = true;
  digest.sizeAtOpen = file.Size();
  std::string chunk(kReadChunk, '\0');
  for (;;) {
    std::size_t want = chunk.size();
    if (limit) want = static_cast<std::size_t>(std::min<std::uint64_t>(want, *limit - digest.bytes));
    if (want == 0) break;
    const std::size_t got = file.Read(chunk.data(), want);
    digest.Add(std::string_view(chunk.data(), got));
    if (got < want) break;
  }
  return digest;
}

// True when `older` holds bytes, and they are the first bytes of `current`.
bool IsCopyOfTheStartOf(const std::u16string& older, const std::u16string& current) {
  CReadOnlyFile a, b;
  if (!OpenBesideWriters(a, older) || !OpenBesideWriters(b, current)) return false;
  std::string left(kReadChunk, '\0'), right(kReadChunk, '\0');
  std::uint64_t compared = 0;
  for (;;) {
    const std::size_t got = a.Read(left.data(), left.size());
    if (got == 0) return compared != 0 && !a.ReadFailed();
    if (b.Read(right.data(), got) != got || std::string_view(left.data(), got) != std::string_view(right.data(), got)) {
      return false;
    }
    compared += got;
    if (got < left.size()) return !a.ReadFailed();
  }
}

// Splits the file into lines as it reads it; a line longer than any record is not kept whole,
// only its head, so no line costs more memory than kMaxJournalLineBytes.
class CLineSplitter {
 public:
  CLineSplitter(CJournalHistory& history, std::size_t file) : history_(history), file_(file) {}

  void Feed(std::string_view bytes) {
    while (!bytes.empty()) {
      const std::size_t lf = bytes.find('\n');
      Append(bytes.substr(0, lf));
      if (lf == std::string_view::npos) return;
      Finish();
      bytes.remove_prefix(lf + 1);
    }
  }

  // The last line, which has no line feed when the file was cut.
  std::uint64_t End() {
    if (length_ != 0) Finish();
    return lines_;
  }

 private:
  void Append(std::string_view part) {
    length_ += part.size();
    if (length_ <= kMaxJournalLineBytes) {
      line_.append(part);
    } else if (line_.size() < kDamagedHeadBytes) {
      line_.append(part.substr(0, kDamagedHeadBytes - line_.size()));
    } else if (line_.size() > kDamagedHeadBytes) {
      line_.resize(kDamagedHeadBytes);
    }
  }

  void Finish() {
    const SLinePlace place{file_, ++lines_};
    if (length_ > kMaxJournalLineBytes) history_.AddTooLongLine(length_, line_, place);
    else history_.AddLine(line_, place);
    line_.clear();
    length_ = 0;
  }

  CJournalHistory& history_;
  std::size_t file_;
  std::string line_;
  std::uint64_t length_ = 0;
  std::uint64_t lines_ = 0;
};

SJournalFileRead ReadJournalFile(const std::u16string& path, CJournalHistory& history, SFileDigest& digest) {
  SJournalFileRead read;
  read.path = path;
  CReadOnlyFile file;
  if (!OpenBesideWriters(file, path)) {
    read.state = file.Missing() ? EJournalFileState::Missing : EJournalFileState::Unreadable;
    read.error = file.OpenError();
    return read;
  }
  read.state = EJournalFileState::Read;
  digest.present = true;
  CLineSplitter lines(history, history.AddFile(path));
  std::string chunk(kReadChunk, '\0');
  for (;;) {
    const std::size_t got = file.Read(chunk.data(), chunk.size());
    const std::string_view part(chunk.data(), got);
    digest.Add(part);
    lines.Feed(part);
    if (got < chunk.size()) break;
  }
  read.bytes = digest.bytes;
  read.lines = lines.End();
  read.readFailed = file.ReadFailed();
  return read;
}

// One read of every file, and what each held.
void ReadOnce(const std::vector<std::u16string>& paths, SJournalRead& read, std::vector<SFileDigest>& digests,
              const std::function<void(std::size_t)>& afterFile) {
  read.files.clear();
  digests.assign(paths.size(), SFileDigest{});
  const bool pair = paths.size() == 2;
  for (std::size_t i = 0; i < paths.size(); ++i) {
    if (i == 0 && pair && IsCopyOfTheStartOf(paths[0], paths[1])) {
      digests[0] = DigestOf(paths[0]);
      SJournalFileRead copy;
      copy.path = paths[0];
      copy.state = EJournalFileState::Read;
      copy.bytes = digests[0].bytes;
      copy.copyOfCurrentStart = true;
      read.files.push_back(std::move(copy));
    } else {
      read.files.push_back(ReadJournalFile(paths[i], read.history, digests[i]));
    }
    if (afterFile) afterFile(i);
  }
}

// True when every file still holds what was read of it: there, and the same bytes as far as
// they were read (lines appended since are the next passes', not lines moved), and no read
// ended inside a line that has gone on since (a write the read met half-way, not a cut line).
bool StillAsRead(const std::vector<std::u16string>& paths, const std::vector<SFileDigest>& digests) {
  for (std::size_t i = 0; i < paths.size(); ++i) {
    const SFileDigest& was = digests[i];
    const SFileDigest now = DigestOf(paths[i], was.bytes);
    if (!now.SameBytes(was) || (was.endsInPartOfALine && now.sizeAtOpen > was.bytes)) return false;
  }
  return true;
}

}  // namespace

SJournalRead ReadJournal(const std::vector<std::u16string>& paths, bool keepRecords, std::size_t heldBytes,
                         const std::function<void(std::size_t file)>& afterFile) {
  SJournalRead read{CJournalHistory(keepRecords, heldBytes), {}, 0, true};
  std::vector<SFileDigest> digests;
  for (int attempt = 1;; ++attempt) {
    ReadOnce(paths, read, digests, afterFile);
    if (StillAsRead(paths, digests)) return read;
    if (attempt == kJournalReadTries) {
      read.consistent = false;
      return read;
    }
    ++read.rereads;
    read.history = CJournalHistory(keepRecords, heldBytes);
  }
}

}  // namespace pellorin
