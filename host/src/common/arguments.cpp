/*
 * Converts text between UTF-8 and UTF-16, rejecting malformed input, and builds the entry point's
 * arguments from either kind of command line. Both entryPointArguments() overloads pass a
 * converter to withoutProgramPath(), which drops the first entry and stores an empty string where
 * the converter returns no value. The byte overload uses utf16FromUtf8() purely as a check and
 * keeps the original bytes.
 */
#include "arguments.h"

namespace velhost {

namespace {

bool isSurrogate(char32_t c) {
    return c >= 0xD800 && c <= 0xDFFF;
}

// Expects a code point up to U+10FFFF that is not a surrogate; the caller ensures this, as nothing
// is tested here. U+20AC takes the three-byte branch and gives E2 82 AC.
void appendUtf8(std::string &out, char32_t c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

template <typename Text, typename Convert>
std::vector<std::string> withoutProgramPath(const std::vector<Text> &commandLine, Convert convert) {
    std::vector<std::string> arguments;
    // Starting at 1 also turns an empty command line into an empty list.
    for (std::size_t i = 1; i < commandLine.size(); ++i)
        arguments.push_back(convert(commandLine[i]).value_or(std::string()));
    return arguments;
}

} // namespace

std::optional<std::string> utf8FromUtf16(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF) {
            if (i + 1 >= text.size() || text[i + 1] < 0xDC00 || text[i + 1] > 0xDFFF)
                return std::nullopt;
            // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600. The ++i consumes the low
            // surrogate, so the loop continues after the pair.
            c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        } else if (isSurrogate(c)) {
            // A low surrogate that gets here had no high one before it.
            return std::nullopt;
        }
        appendUtf8(out, c);
    }
    return out;
}

std::optional<std::u16string> utf16FromUtf8(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        int length = 0;
        char32_t c = 0;
        // The least code point that needs this length; a lower result is an overlong form, such as
        // C0 80 for U+0000.
        char32_t smallest = 0;
        if (lead < 0x80) {
            length = 1, c = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2, c = lead & 0x1F, smallest = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3, c = lead & 0x0F, smallest = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4, c = lead & 0x07, smallest = 0x10000;
        } else {
            return std::nullopt;
        }
        // Tested before the continuation bytes are read, so that text[i + k] stays inside the
        // text.
        if (i + length > text.size())
            return std::nullopt;
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80)
                return std::nullopt;
            c = (c << 6) | (next & 0x3F);
        }
        if (c < smallest || c > 0x10FFFF || isSurrogate(c))
            return std::nullopt;
        if (c >= 0x10000) {
            // U+1F600 less 0x10000 is 0xF600: its upper ten bits give D83D, its lower ten DE00.
            out += char16_t(0xD800 + ((c - 0x10000) >> 10));
            out += char16_t(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            out += char16_t(c);
        }
        i += length;
    }
    return out;
}

std::vector<std::string> entryPointArguments(const std::vector<std::u16string> &commandLine) {
    return withoutProgramPath(commandLine, [](const std::u16string &entry) { return utf8FromUtf16(entry); });
}

std::vector<std::string> entryPointArguments(const std::vector<std::string> &commandLine) {
    return withoutProgramPath(commandLine, [](const std::string &entry) -> std::optional<std::string> {
        if (!utf16FromUtf8(entry))
            return std::nullopt;
        return entry;
    });
}

} // namespace velhost
