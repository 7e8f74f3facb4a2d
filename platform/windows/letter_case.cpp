#include "platform/letter_case.h"

#include <windows.h>

namespace Platform {

namespace {

// The code point in UTF-16: one unit, or a surrogate pair.
int Units(char32_t code, wchar_t (&units)[2])
{
    if (code < 0x10000) {
        units[0] = static_cast<wchar_t>(code);
        return 1;
    }
    code -= 0x10000;
    units[0] = static_cast<wchar_t>(0xD800 + (code >> 10));
    units[1] = static_cast<wchar_t>(0xDC00 + (code & 0x3FF));
    return 2;
}

char32_t Mapped(char32_t code, DWORD how)
{
    if (code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return code;
    wchar_t in[2];
    const int count = Units(code, in);
    wchar_t out[2];
    // A letter whose other case takes another number of units is left as it is.
    if (::LCMapStringEx(LOCALE_NAME_INVARIANT, how, in, count, out, 2, nullptr, nullptr, 0) !=
        count)
        return code;
    if (count == 1)
        return out[0];
    return 0x10000 + ((char32_t(out[0]) - 0xD800) << 10) + (char32_t(out[1]) - 0xDC00);
}

} // namespace

char32_t UpperCaseOf(char32_t code)
{
    return Mapped(code, LCMAP_UPPERCASE);
}

char32_t LowerCaseOf(char32_t code)
{
    return Mapped(code, LCMAP_LOWERCASE);
}

bool IsSpaceCharacter(char32_t code)
{
    if (code > 0xFFFF)
        return false;
    const wchar_t unit = static_cast<wchar_t>(code);
    WORD type = 0;
    return ::GetStringTypeW(CT_CTYPE1, &unit, 1, &type) && (type & C1_SPACE);
}

} // namespace Platform
