#pragma once

#include "arguments.h"

#include <string>

namespace velhost {

// UTF-8 to the Windows API's UTF-16 and back (wchar_t is 16 bits there); text that does
// not convert becomes empty.
inline std::wstring wideText(const std::string &text) {
    const std::u16string converted = utf16FromUtf8(text).value_or(std::u16string());
    return std::wstring(converted.begin(), converted.end());
}

inline std::string narrowText(const std::wstring &text) {
    return utf8FromUtf16(std::u16string(text.begin(), text.end())).value_or(std::string());
}

} // namespace velhost
