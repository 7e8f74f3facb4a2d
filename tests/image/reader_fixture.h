#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "errors/guarded_step.h"
#include "image/bmp_file.h"
#include "tests/fakes/memory_file_system.h"
#include "tests/fakes/scripted_user_interface.h"

namespace TestSupport {

// The picture reader on a disk in memory, its steps under the disk-error policy as the windows
// run them; each Read puts the bytes in the file `Name` and keeps the result in `last`.
class Reader : public ::testing::Test
{
protected:
    Fakes::MemoryFileSystem files;
    Fakes::ScriptedUserInterface ui;
    Platform::StepRunner policy = Errors::PolicyRunner(Errors::ReportVariant::BareWords, ui);
    Platform::Result<Image::PictureRead> last = Image::PictureRead{};
    std::string Name = "f.bmp";

    Image::ImageData Read(const std::vector<std::uint8_t>& bytes, Image::ImageData into = {})
    {
        files.Put(Name, bytes);
        last = Image::ReadBitmap(Name, into, files, policy);
        return into;
    }
};

} // namespace TestSupport
