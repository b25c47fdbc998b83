// purgelet-inspect link [--utf16-hex]: one link text per input line, one line of JSON per link.
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "apps/inspect/inspect.h"
#include "codec/text_codecs.h"
#include "links/bt_link.h"
#include "links/file_link.h"
#include "links/mivra_link.h"
#include "links/server_link.h"
#include "links/server_list_link.h"
#include "links/url_link.h"
#include "links/xtp_link.h"
#include "platform/text/json_text.h"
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

// Bytes as lower-case hexadecimal.
std::string HexText(const std::uint8_t* bytes, std::size_t count) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(count * 2);
  for (std::size_t i = 0; i < count; ++i) {
    out.push_back(kHex[bytes[i] >> 4]);
    out.push_back(kHex[bytes[i] & 0xF]);
  }
  return out;
}

template <std::size_t N>
std::string HexText(const std::array<std::uint8_t, N>& bytes) {
  return HexText(bytes.data(), bytes.size());
}

Json StreamJson(const CSafeMemFile* stream) {
  if (stream == nullptr) return nullptr;
  const auto bytes = stream->Bytes();
  return HexText(bytes.data(), bytes.size());
}

void AddFileMembers(Json& out, const CMivraFileLink& link) {
  out["name"] = TextToJson(link.name);
  out["displayName"] = TextToJson(link.displayName);
  out["sizeText"] = TextToJson(link.sizeText);
  out["hashText"] = TextToJson(link.hashText);
  out["hash"] = HexText(link.hash);
  out["aichHash"] = link.hasAICHHash ? Json(HexText(link.aichHash)) : Json(nullptr);
  out["hashset"] = StreamJson(link.hashset.get());
  out["sources"] = StreamJson(link.sources.get());
  Json hosts = Json::array();
  for (const SUnresolvedHostname& host : link.unresolvedHosts) {
    Json h = Json::object();
    h["hostName"] = HexText(reinterpret_cast<const std::uint8_t*>(host.hostName.data()), host.hostName.size());
    h["port"] = host.port;
    h["url"] = TextToJson(host.url);
    hosts.push_back(std::move(h));
  }
  out["unresolvedHosts"] = std::move(hosts);
}

void AddTorrentMembers(Json& out, const CBTLink& link) {
  out["name"] = TextToJson(link.name);
  out["path"] = TextToJson(link.path);
  out["fileSelectionText"] = TextToJson(link.fileSelectionText);
  std::string bits;
  for (bool bit : link.fileSelection) bits += bit ? '1' : '0';
  out["fileSelection"] = std::move(bits);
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

Json LinkJson(const std::u16string& text) {
  const std::unique_ptr<CMivraLink> link(CMivraLink::CreateFromText(text.c_str()));
  Json out = Json::object();
  if (!link) {
    out["link"] = nullptr;
    return out;
  }
  Json l = Json::object();
  std::u16string rendering;
  l["kind"] = link->Kind();
  link->ToText(rendering);
  l["text"] = TextToJson(rendering);
  l["ed2k"] = RenderEd2k(*link, rendering) ? TextToJson(rendering) : Json(nullptr);

  if (auto* s = link->AsServerListLink()) {
    l["address"] = TextToJson(s->address);
  } else if (auto* s = link->AsServerLink()) {
    l["address"] = TextToJson(s->address);
    l["port"] = s->port;
    l["description"] = TextToJson(s->description);
  } else if (auto* f = link->AsFileLink()) {
    AddFileMembers(l, *f);
  } else if (auto* u = link->AsURLLink()) {
    l["url"] = TextToJson(u->url);
    l["name"] = TextToJson(u->name);
  } else if (auto* b = link->AsBTLink()) {
    AddTorrentMembers(l, *b);
  } else if (auto* x = link->AsXTPLink()) {
    l["url"] = TextToJson(x->url);
    l["fileName"] = TextToJson(x->fileName);
  }
  out["link"] = std::move(l);
  return out;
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
    if (hex ? Utf16FromHex(line, text) : DecodeUtf8Line(line, text)) {
      json += AsciiJson(LinkJson(text));
    } else {
      json += AsciiJson(Json::object({{"error", "bad input"}}));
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
