#include "platform/registry.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace Platform {

bool GetKeyValue(Registry& registry, Registry::Root root, const std::string& key,
                 const std::string& valueName, std::string& text)
{
    // Read access is all this lookup needs.
    if (!registry.OpenForReading(root, key)) {
        text.clear();
        return false;
    }
    const std::optional<Registry::Value> value = registry.ReadValue(root, key, valueName, 1024);
    if (!value) {
        text.clear();
        return false;
    }
    const auto end = std::find(value->Data.begin(), value->Data.end(), 0);
    const std::vector<std::uint8_t> cut(value->Data.begin(), end);
    if (value->Type == Registry::REG_SZ) {
        text.assign(cut.begin(), cut.end());
    } else if (value->Type == Registry::REG_DWORD) {
        // "&h" and each byte, last to first, in hexadecimal without a leading zero, read back
        // as a number: bytes 05 01 give &h15, 21.
        std::string hex;
        for (auto it = cut.rbegin(); it != cut.rend(); ++it) {
            char digits[3];
            std::snprintf(digits, sizeof digits, "%X", unsigned(*it));
            hex += digits;
        }
        text = hex.empty() ? "0" : std::to_string(std::stoull(hex.substr(0, 16), nullptr, 16));
    }
    return true;
}

} // namespace Platform
