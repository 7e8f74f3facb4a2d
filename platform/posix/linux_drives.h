#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/drives.h"

namespace Platform {

// A mounted file system, as /proc/self/mounts lists it.
struct Mount
{
    std::string Device;
    std::string Folder;
    std::string Type;
};

// Reads a mount table in the format of /proc/self/mounts (octal escapes decoded).
std::vector<Mount> ParseMounts(const std::string& table);

// The drives of a Linux machine: C: is the root folder, a fixed drive with the root volume's
// label; volumes mounted under /media, /run/media and /mnt become D:, F:, G:, ... in mount order
// (E: is never handed out, as the tree never lists the root of E:). Kinds from the file-system
// type and the block device's removable flag.
TableDrives LinuxDrives(const std::vector<Mount>& mounts,
                        const std::map<std::string, std::string>& labelsByDevice,
                        const std::map<std::string, bool>& removableByDevice);

// A name as /dev/disk/by-label spells it, its \xHH escapes decoded (WORK\x20DISK).
std::string DecodeLabelName(const std::string& name);

} // namespace Platform
