// UTF-16 to UTF-8 for the stand-in modules' files; a lone surrogate becomes U+FFFD.
#pragma once

#include <string>
#include <string_view>

std::string Utf8(std::u16string_view text);
