/*
 * Builds a table of drive letters from the file systems mounted on a Linux machine.
 * ThisMachinesDrives gathers the mount table, volume labels and removable flags from /proc, /dev
 * and /sys, then passes them to LinuxDrives, which works from its arguments alone. Labels and
 * flags are keyed by device path, so they reach a mount only where the key equals its Device
 * exactly. A device missing from a map gets an empty label or counts as not removable.
 */
#include "platform/posix/linux_drives.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace Platform {

namespace {

// Mount tables write blanks and some other bytes as \ooo.
std::string Unescape(const std::string& field)
{
    std::string out;
    for (std::size_t i = 0; i < field.size(); ++i) {
        // All three digits must be present; otherwise the backslash is copied as it stands. \040
        // gives 0 * 64 + 4 * 8 + 0 = 32, a blank.
        if (field[i] == '\\' && i + 3 < field.size() && std::isdigit((unsigned char)field[i + 1]) &&
            std::isdigit((unsigned char)field[i + 2]) &&
            std::isdigit((unsigned char)field[i + 3])) {
            out += static_cast<char>((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 +
                                     (field[i + 3] - '0'));
            i += 3;
        } else {
            out += field[i];
        }
    }
    return out;
}

bool UnderRemovableMedia(const std::string& folder)
{
    // The closing slash keeps /mnt itself and names such as /mnt2 from matching.
    for (const char* base : {"/media/", "/run/media/", "/mnt/"})
        if (folder.starts_with(base) && folder.size() > std::string(base).size())
            return true;
    return false;
}

DriveKind KindOfMount(const Mount& mount, const std::map<std::string, bool>& removable)
{
    static const std::set<std::string> network = {"nfs",   "nfs4",  "cifs",       "smb3",
                                                  "smbfs", "sshfs", "fuse.sshfs", "9p",
                                                  "afs",   "ceph",  "glusterfs",  "davfs"};
    // The file-system type is tested before the removable flag, so a disc in a removable drive is
    // still CdRom.
    if (mount.Type == "iso9660" || mount.Type == "udf")
        return DriveKind::CdRom;
    if (network.contains(mount.Type))
        return DriveKind::Remote;
    if (mount.Type == "tmpfs" || mount.Type == "ramfs")
        return DriveKind::RamDisk;
    auto it = removable.find(mount.Device);
    if (it != removable.end() && it->second)
        return DriveKind::Removable;
    return DriveKind::Fixed;
}

} // namespace

std::string DecodeLabelName(const std::string& name)
{
    std::string out;
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (name[i] == '\\' && i + 3 < name.size() && name[i + 1] == 'x' &&
            std::isxdigit(static_cast<unsigned char>(name[i + 2])) &&
            std::isxdigit(static_cast<unsigned char>(name[i + 3]))) {
            // Both characters were checked as hex digits, so stoi cannot throw here; \x20 gives
            // 32, a blank.
            out += static_cast<char>(std::stoi(name.substr(i + 2, 2), nullptr, 16));
            i += 3;
        } else {
            out += name[i];
        }
    }
    return out;
}

std::vector<Mount> ParseMounts(const std::string& table)
{
    std::vector<Mount> mounts;
    std::istringstream lines(table);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        Mount mount;
        // Only the first three fields are read, and a line with fewer is skipped. Decoding has to
        // follow the split, as a decoded blank in a folder name would otherwise end the field
        // early.
        if (fields >> mount.Device >> mount.Folder >> mount.Type) {
            mount.Device = Unescape(mount.Device);
            mount.Folder = Unescape(mount.Folder);
            mounts.push_back(std::move(mount));
        }
    }
    return mounts;
}

TableDrives LinuxDrives(const std::vector<Mount>& mounts,
                        const std::map<std::string, std::string>& labelsByDevice,
                        const std::map<std::string, bool>& removableByDevice)
{
    TableDrives drives;
    std::string rootLabel;
    // When "/" is listed more than once, the last entry decides the label.
    for (const Mount& mount : mounts) {
        if (mount.Folder == "/") {
            auto it = labelsByDevice.find(mount.Device);
            rootLabel = it == labelsByDevice.end() ? "" : it->second;
        }
    }
    drives.Set('C', {"/", DriveKind::Fixed, rootLabel});
    char next = 'D';
    std::set<std::string> seen;
    for (const Mount& mount : mounts) {
        // A folder listed twice gets one letter, from its first entry.
        if (!UnderRemovableMedia(mount.Folder) || !seen.insert(mount.Folder).second)
            continue;
        // D and F to Z make room for 22 volumes; after Z, next is past the letters and the
        // remaining mounts are left out.
        if (next > 'Z')
            break;
        auto label = labelsByDevice.find(mount.Device);
        drives.Set(next, {mount.Folder, KindOfMount(mount, removableByDevice),
                          label == labelsByDevice.end() ? "" : label->second});
        next = next == 'D' ? 'F' : static_cast<char>(next + 1);
    }
    return drives;
}

TableDrives ThisMachinesDrives()
{
    namespace fs = std::filesystem;
    // If the table cannot be read, the text stays empty and only C: results.
    std::ifstream in("/proc/self/mounts");
    std::stringstream table;
    table << in.rdbuf();
    std::map<std::string, std::string> labels;
    std::map<std::string, bool> removable;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator("/dev/disk/by-label", error)) {
        // The entries are links named after the label; resolving one gives the device path, such
        // as /dev/sdb1, that the mount table uses. A link that fails to resolve is passed over.
        const fs::path device = fs::canonical(entry.path(), error);
        if (!error)
            labels[device.string()] = DecodeLabelName(entry.path().filename().string());
    }
    const std::vector<Mount> mounts = ParseMounts(table.str());
    for (const Mount& mount : mounts) {
        // Mounts such as tmpfs or network shares have no block device to ask.
        if (!mount.Device.starts_with("/dev/"))
            continue;
        // /dev/sdb1 → /sys/class/block/sdb1/../removable (the whole disk's flag).
        const fs::path node = fs::path("/sys/class/block") / fs::path(mount.Device).filename();
        // The node's own flag serves a file system on a whole disk. A partition has none, so the
        // link is resolved and the flag taken from the disk's folder above it; the first one
        // readable wins.
        for (const fs::path& flag :
             {node / "removable", fs::canonical(node, error).parent_path() / "removable"}) {
            std::ifstream value(flag);
            int set = 0;
            if (value >> set) {
                removable[mount.Device] = set == 1;
                break;
            }
        }
    }
    return LinuxDrives(mounts, labels, removable);
}

} // namespace Platform
