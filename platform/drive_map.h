#pragma once

#include <optional>
#include <string>

namespace Platform {

// Which host folder stands for the root of each drive letter.
class DriveMap
{
public:
    virtual ~DriveMap() = default;

    // The root folder of drive `letter` (either case), or nothing when there is no such drive.
    virtual std::optional<std::string> RootOf(char letter) const = 0;
};

} // namespace Platform
