/*
 * Compares two file names byte by byte with case folded; names of unequal length are never equal.
 */
#include "platform/host_path.h"

#include <algorithm>
#include <cctype>

namespace Platform {

bool SameNameIgnoringCase(std::string_view a, std::string_view b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        // tolower is undefined for a negative char, hence the casts.
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

} // namespace Platform
