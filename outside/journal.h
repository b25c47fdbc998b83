// The call journal of the stand-in modules: when PELLORIN_MODULE_JOURNAL names a file, every
// call into a module is appended to it as one line, "<module> <event>[ <text>]", so tests can
// see what a program asked of the modules and in which order. Without it nothing is written.
#pragma once

#include <string>
#include <string_view>

// UTF-8, with backslash, carriage return, line feed, tab and other control characters escaped,
// so that one call stays one line.
std::string JournalText(std::u16string_view text);

void WriteJournal(std::string_view module, std::string_view event, std::string_view text = {});
