#pragma once

#include <map>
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

// A drive map given in full, letter by letter: C: alone onto "/" by default; tests point letters
// at temporary folders.
class FixedDriveMap : public DriveMap
{
public:
    FixedDriveMap();
    explicit FixedDriveMap(std::map<char, std::string> roots);

    std::optional<std::string> RootOf(char letter) const override;
    void SetRoot(char letter, std::string root);

private:
    std::map<char, std::string> roots_;
};

} // namespace Platform
