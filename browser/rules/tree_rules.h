#pragma once

#include <string>
#include <vector>

#include "platform/drives.h"
#include "platform/file_system.h"
#include "platform/result.h"

// The plain rules behind the drive and folder tree, the file list and the viewer.
namespace Browser {

// The first letter of every word in upper case, all other letters in lower case.
std::string ProperCase(const std::string& text);

// "root" and the drive letter's character code: root67 for C.
std::string DriveNodeKey(char letter);

// Whether the tree shows a node for a drive of this kind.
bool ShowsDrive(Platform::DriveKind kind);

// The node text: "(A:)" for a removable drive, else the proper-cased label, " (", the letter
// and ":)" — "Work Disk (C:)", or " (D:)" without a label.
std::string DriveNodeText(char letter, Platform::DriveKind kind, const std::string& label);

// The key of a drive's picture in the picture list: "unknown", "remove", "fixed", "remote",
// "cd" or "ram".
std::string DrivePictureKey(Platform::DriveKind kind);

// The folder a node's full path stands for: the drive letter and colon around the first ":",
// then everything after the ")" that follows it. Work Disk (C:)\Games gives C:\Games; a drive
// node's own path gives C:.
std::string FolderPathOfNode(const std::string& fullPath);

// Whether the tree lists no folders under the program folder `folder`: the root of E: never
// gets folder nodes.
bool ListsNoFolders(const std::string& folder);

// The sub-folders of the host folder `folder` to list under its node, as (proper-cased text,
// name on disk), sorted by text without regard to case; hidden ones and "." / ".." left out.
// Fails with the disk's failure when the folder cannot be read.
Platform::Result<std::vector<std::pair<std::string, std::string>>>
SubFolders(const std::string& folder, Platform::FileSystem& files);

// The names of the plain, not hidden files of the host folder `folder` matching "*.bmp" or
// "*.png" without regard to case, in order of name. Fails with the disk's failure when the folder
// cannot be read.
Platform::Result<std::vector<std::string>> BitmapNames(const std::string& folder,
                                                       Platform::FileSystem& files);

} // namespace Browser
