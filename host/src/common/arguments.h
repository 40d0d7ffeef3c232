#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velhost {

// Strict conversions: an unpaired surrogate, an overlong or truncated sequence or a
// code point beyond U+10FFFF makes the conversion fail.
std::optional<std::string> utf8FromUtf16(std::u16string_view text);
std::optional<std::u16string> utf16FromUtf8(std::string_view text);

// The entry point's arguments from a split command line: the first entry (the program
// path) is skipped, the rest converted to UTF-8 in order; an entry that does not
// convert becomes an empty text so that the positions of the others stay.
std::vector<std::string> entryPointArguments(const std::vector<std::u16string> &commandLine);
// The same for a command line that arrives as bytes (argv): each entry must be UTF-8.
std::vector<std::string> entryPointArguments(const std::vector<std::string> &commandLine);

} // namespace velhost
