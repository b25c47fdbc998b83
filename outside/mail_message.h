// An error report as a standard e-mail message (RFC 5322, MIME): UTF-8 throughout, the subject
// and any unusual recipient as encoded words, the body base64-encoded so that every character,
// carriage returns and line feeds included, arrives as typed.
#pragma once

#include <string>
#include <string_view>

struct SMailMessage {
  std::u16string recipient;  // empty: no To header (the report still goes to the outbox)
  std::u16string subject;
  std::u16string body;
  std::string date;        // RFC 5322 date-time, e.g. "Tue, 16 Dec 2025 12:00:00 +0000"
  std::string messageId;   // without the angle brackets
};

std::string Base64(std::string_view bytes);
// One or more "=?UTF-8?B?...?=" words, each short enough for a header line, never splitting a
// character, joined by folding white space.
std::string EncodedWords(std::u16string_view text);

std::string FormatMailMessage(const SMailMessage& message);
