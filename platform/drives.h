#pragma once

#include <map>
#include <optional>
#include <string>

#include "platform/drive_map.h"

namespace Platform {

// The kinds of drive the tree knows, with the codes of the system's drive-type query.
enum class DriveKind {
    Unknown = 0,
    NoRootFolder = 1,
    Removable = 2,
    Fixed = 3,
    Remote = 4,
    CdRom = 5,
    RamDisk = 6
};

// The drives of the machine: which letters there are, their kinds and volume labels, and (as a
// drive map) the folder each letter's root stands for.
class Drives : public DriveMap
{
public:
    // NoRootFolder for a letter that is no drive.
    virtual DriveKind KindOf(char letter) const = 0;
    // The volume label; empty when there is none or it cannot be read (a drive not ready).
    virtual std::string LabelOf(char letter) const = 0;

    // Asks the system again which drives there are (a rebuild of the tree does).
    virtual void Refresh() {}
};

// One drive as a table gives it: tests and the Linux drives below.
struct DriveEntry
{
    std::string Root;
    DriveKind Kind = DriveKind::Fixed;
    std::string Label;
};

class TableDrives : public Drives
{
public:
    TableDrives() = default;
    explicit TableDrives(std::map<char, DriveEntry> drives);

    std::optional<std::string> RootOf(char letter) const override;
    DriveKind KindOf(char letter) const override;
    std::string LabelOf(char letter) const override;
    void Set(char letter, DriveEntry entry);

private:
    std::map<char, DriveEntry> drives_;
};

// This machine's drives as the system reports them now: on Windows every letter as it is, its
// root the letter's own root folder; on Linux the mapping of linux_drives.h.
TableDrives ThisMachinesDrives();

// This machine's drives, read again on every Refresh.
class MachineDrives : public TableDrives
{
public:
    MachineDrives() : TableDrives(ThisMachinesDrives()) {}
    void Refresh() override { static_cast<TableDrives&>(*this) = ThisMachinesDrives(); }
};

} // namespace Platform
