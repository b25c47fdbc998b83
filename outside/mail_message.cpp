#include "outside/mail_message.h"

#include <algorithm>

#include "outside/utf8.h"

namespace {

constexpr std::string_view kFrom = "Pellorin Crashpost <crashpost@trumvale.invalid>";
constexpr std::size_t kEncodedWordBytes = 45;  // 60 base64 characters: the word stays under 76

bool IsPlainHeaderText(std::u16string_view text, std::size_t maxLength) {
  if (text.empty() || text.size() > maxLength) return false;
  for (char16_t c : text) {
    if (c < 0x20 || c > 0x7E) return false;
  }
  // Text that looks like an encoded word would be decoded by the reader.
  return text.find(u"=?") == std::u16string_view::npos;
}

}  // namespace

std::string Base64(std::string_view bytes) {
  static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    const std::size_t n = std::min<std::size_t>(3, bytes.size() - i);
    unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
    if (n > 1) v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
    if (n > 2) v |= static_cast<unsigned char>(bytes[i + 2]);
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += n > 1 ? kAlphabet[(v >> 6) & 63] : '=';
    out += n > 2 ? kAlphabet[v & 63] : '=';
  }
  return out;
}

std::string EncodedWords(std::u16string_view text) {
  const std::string utf8 = Utf8(text);
  std::string out;
  std::size_t start = 0;
  while (start < utf8.size()) {
    std::size_t end = std::min(start + kEncodedWordBytes, utf8.size());
    // Back off to the start of a character: continuation bytes are 10xxxxxx.
    while (end < utf8.size() && end > start && (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80) --end;
    if (!out.empty()) out += "\r\n ";
    out += "=?UTF-8?B?" + Base64(std::string_view(utf8).substr(start, end - start)) + "?=";
    start = end;
  }
  return out;
}

std::string FormatMailMessage(const SMailMessage& message) {
  std::string m;
  m += "Date: " + message.date + "\r\n";
  m += "From: " + std::string(kFrom) + "\r\n";
  if (!message.recipient.empty()) {
    // An address with anything but printable ASCII cannot go in as it is: it would be a
    // broken address at best and a second header at worst.
    const bool plain = IsPlainHeaderText(message.recipient, 900) &&
                       message.recipient.find_first_of(u"<>,;\"") == std::u16string_view::npos;
    m += "To: " + (plain ? Utf8(message.recipient) : EncodedWords(message.recipient)) + "\r\n";
  }
  m += "Subject: " + (IsPlainHeaderText(message.subject, 68) ? Utf8(message.subject) : EncodedWords(message.subject)) +
       "\r\n";
  m += "Message-ID: <" + message.messageId + ">\r\n";
  m += "MIME-Version: 1.0\r\n";
  m += "Content-Type: text/plain; charset=UTF-8\r\n";
  m += "Content-Transfer-Encoding: base64\r\n";
  m += "\r\n";
  const std::string body = Base64(Utf8(message.body));
  for (std::size_t i = 0; i < body.size(); i += 76) m += body.substr(i, 76) + "\r\n";
  return m;
}
