// purgelet-inspect link [--utf16-hex]: one link text per input line, one line of JSON per link.
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "apps/inspect/inspect.h"
#include "apps/inspect/json_writer.h"
#include "codec/text_codecs.h"
#include "links/bt_link.h"
#include "links/file_link.h"
#include "links/mivra_link.h"
#include "links/server_link.h"
#include "links/server_list_link.h"
#include "links/url_link.h"
#include "links/xtp_link.h"
#include "platform/text/utf8.h"

namespace pellorin {

namespace {

constexpr const char* kUsage = "usage: purgelet-inspect link [--utf16-hex]";
constexpr std::size_t kReadChunk = 1 << 16;
constexpr std::size_t kFlushAt = 1 << 20;

// Lines end at a line feed only; everything before it, a carriage return included, is the line.
class CLineReader {
 public:
  explicit CLineReader(std::FILE* in) : in_(in), buffer_(kReadChunk) {}

  bool Next(std::string& line) {
    line.clear();
    bool any = false;
    for (;;) {
      if (pos_ == len_) {
        len_ = std::fread(buffer_.data(), 1, buffer_.size(), in_);
        pos_ = 0;
        if (len_ == 0) return any;
      }
      any = true;
      const char* start = buffer_.data() + pos_;
      const auto* lf = static_cast<const char*>(std::memchr(start, '\n', len_ - pos_));
      if (lf != nullptr) {
        line.append(start, lf);
        pos_ += static_cast<std::size_t>(lf - start) + 1;
        return true;
      }
      line.append(start, len_ - pos_);
      pos_ = len_;
    }
  }

 private:
  std::FILE* in_;
  std::vector<char> buffer_;
  std::size_t pos_ = 0;
  std::size_t len_ = 0;
};

// Well-formed UTF-8 only: no overlong forms, no encoded surrogates, nothing above U+10FFFF.
bool DecodeUtf8Line(const std::string& bytes, std::u16string& text) {
  text.clear();
  return AppendWellFormedUtf8(bytes, text, false);
}

// Four hexadecimal digits per code unit, most significant first.
bool DecodeHexLine(const std::string& digits, std::u16string& text) {
  text.clear();
  if (digits.size() % 4 != 0) return false;
  for (std::size_t i = 0; i < digits.size(); i += 4) {
    unsigned unit = 0;
    for (std::size_t k = 0; k < 4; ++k) {
      const int v = HexDigitValue(static_cast<unsigned char>(digits[i + k]));
      if (v < 0) return false;
      unit = (unit << 4) | static_cast<unsigned>(v);
    }
    text.push_back(static_cast<char16_t>(unit));
  }
  return true;
}

void AppendMember(std::string& out, const char* name) {
  out += ",\"";
  out += name;
  out += "\":";
}

void AppendString(std::string& out, const char* name, std::u16string_view value) {
  AppendMember(out, name);
  AppendJsonString(out, value);
}

void AppendNumber(std::string& out, const char* name, unsigned long value) {
  AppendMember(out, name);
  out += std::to_string(value);
}

void AppendStream(std::string& out, const char* name, const CSafeMemFile* stream) {
  AppendMember(out, name);
  if (stream == nullptr) {
    out += "null";
  } else {
    const auto bytes = stream->Bytes();
    AppendJsonHex(out, bytes.data(), bytes.size());
  }
}

void AppendFileMembers(std::string& out, const CMivraFileLink& link) {
  AppendString(out, "name", link.name);
  AppendString(out, "displayName", link.displayName);
  AppendString(out, "sizeText", link.sizeText);
  AppendString(out, "hashText", link.hashText);
  AppendMember(out, "hash");
  AppendJsonHex(out, link.hash.data(), link.hash.size());
  AppendMember(out, "aichHash");
  if (link.hasAICHHash) {
    AppendJsonHex(out, link.aichHash.data(), link.aichHash.size());
  } else {
    out += "null";
  }
  AppendStream(out, "hashset", link.hashset.get());
  AppendStream(out, "sources", link.sources.get());
  AppendMember(out, "unresolvedHosts");
  out += '[';
  for (std::size_t i = 0; i < link.unresolvedHosts.size(); ++i) {
    const SUnresolvedHostname& host = link.unresolvedHosts[i];
    if (i > 0) out += ',';
    out += "{\"hostName\":";
    AppendJsonHex(out, reinterpret_cast<const std::uint8_t*>(host.hostName.data()), host.hostName.size());
    AppendNumber(out, "port", host.port);
    AppendString(out, "url", host.url);
    out += '}';
  }
  out += ']';
}

void AppendTorrentMembers(std::string& out, const CBTLink& link) {
  AppendString(out, "name", link.name);
  AppendString(out, "path", link.path);
  AppendString(out, "fileSelectionText", link.fileSelectionText);
  AppendMember(out, "fileSelection");
  out += '"';
  for (bool bit : link.fileSelection) out += bit ? '1' : '0';
  out += '"';
}

// Torrent and xtp links have no ed2k form.
bool RenderEd2k(CMivraLink& link, std::u16string& text) {
  if (auto* l = link.AsServerListLink()) l->ToEd2kText(text);
  else if (auto* l = link.AsServerLink()) l->ToEd2kText(text);
  else if (auto* l = link.AsFileLink()) l->ToEd2kText(text);
  else if (auto* l = link.AsURLLink()) l->ToEd2kText(text);
  else return false;
  return true;
}

void AppendLinkJson(std::string& out, const std::u16string& text) {
  const std::unique_ptr<CMivraLink> link(CMivraLink::CreateFromText(text.c_str()));
  if (!link) {
    out += "{\"link\":null}";
    return;
  }
  std::u16string rendering;
  out += "{\"link\":{\"kind\":";
  out += std::to_string(link->Kind());
  link->ToText(rendering);
  AppendString(out, "text", rendering);
  AppendMember(out, "ed2k");
  if (RenderEd2k(*link, rendering)) {
    AppendJsonString(out, rendering);
  } else {
    out += "null";
  }

  if (auto* l = link->AsServerListLink()) {
    AppendString(out, "address", l->address);
  } else if (auto* l = link->AsServerLink()) {
    AppendString(out, "address", l->address);
    AppendNumber(out, "port", l->port);
    AppendString(out, "description", l->description);
  } else if (auto* l = link->AsFileLink()) {
    AppendFileMembers(out, *l);
  } else if (auto* l = link->AsURLLink()) {
    AppendString(out, "url", l->url);
    AppendString(out, "name", l->name);
  } else if (auto* l = link->AsBTLink()) {
    AppendTorrentMembers(out, *l);
  } else if (auto* l = link->AsXTPLink()) {
    AppendString(out, "url", l->url);
    AppendString(out, "fileName", l->fileName);
  }
  out += "}}";
}

}  // namespace

int RunLinkCommand(const Args& args, std::FILE* in, std::FILE* out, std::FILE* err) {
  bool hex = false;
  for (const std::u16string& arg : args) {
    if (arg != u"--utf16-hex" || hex) return UsageError(err, kUsage);
    hex = true;
  }

  CLineReader reader(in);
  std::string line;
  std::u16string text;
  std::string json;
  json.reserve(kFlushAt + 4096);
  while (reader.Next(line)) {
    if (hex ? DecodeHexLine(line, text) : DecodeUtf8Line(line, text)) {
      AppendLinkJson(json, text);
    } else {
      json += "{\"error\":\"bad input\"}";
    }
    json += '\n';
    if (json.size() >= kFlushAt) {
      std::fwrite(json.data(), 1, json.size(), out);
      json.clear();
    }
  }
  std::fwrite(json.data(), 1, json.size(), out);
  std::fflush(out);
  return 0;
}

}  // namespace pellorin
