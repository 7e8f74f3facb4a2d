#include "platform/letter_case.h"

#include <cwchar>
#include <locale>
#include <stdexcept>

namespace Platform {

namespace {

// The UTF-8 locale the C library builds in; the classic locale, which knows ASCII alone, where
// there is none.
const std::ctype<wchar_t>& Letters()
{
    static const std::locale unicode = [] {
        try {
            return std::locale("C.UTF-8");
        } catch (const std::runtime_error&) {
            return std::locale::classic();
        }
    }();
    return std::use_facet<std::ctype<wchar_t>>(unicode);
}

bool Fits(char32_t code)
{
    return code <= char32_t(WCHAR_MAX);
}

} // namespace

char32_t UpperCaseOf(char32_t code)
{
    return Fits(code) ? char32_t(Letters().toupper(wchar_t(code))) : code;
}

char32_t LowerCaseOf(char32_t code)
{
    return Fits(code) ? char32_t(Letters().tolower(wchar_t(code))) : code;
}

bool IsSpaceCharacter(char32_t code)
{
    return Fits(code) && Letters().is(std::ctype_base::space, wchar_t(code));
}

} // namespace Platform
