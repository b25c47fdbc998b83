// Narrow text outside UTF-8 is in the ANSI code page of the calling thread. On Windows that
// is CP_THREAD_ACP; the native build has a fixed code page chosen at configuration time.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace pellorin {

// Bytes in the ANSI code page to UTF-16; every byte sequence converts (unmappable bytes come
// out as the code page's replacement).
std::u16string AnsiBytesToWide(std::string_view bytes);

// UTF-16 to the ANSI code page into dst. Characters the code page lacks become its default
// character. Returns the number of bytes written, or 0 when the result does not fit.
std::size_t WideToAnsiBytes(std::u16string_view text, char* dst, std::size_t capacity);

// The code page number in force (936 under a Chinese Windows locale, 1252 natively by default).
unsigned AnsiCodePage();

}  // namespace pellorin
