#pragma once

namespace Platform {

// Letters of every script by the system's own case rules: the C library's UTF-8 locale on Linux,
// the invariant locale on Windows. A code point that is no letter comes back as it is.
char32_t UpperCaseOf(char32_t code);
char32_t LowerCaseOf(char32_t code);

// Whether the code point is white space of any script.
bool IsSpaceCharacter(char32_t code);

} // namespace Platform
