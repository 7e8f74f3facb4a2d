/*
 * Gives the tool's tests a folder of their own and the steps they share: Put stores an input, Run
 * calls the tool in this process, and Read or Bytes fetch the result. Run empties both streams
 * first, so `out` and `err` hold the text of the latest run alone.
 */
#pragma once

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

#include "image/bmp_file.h"
#include "platform/this_machine.h"
#include "tests/fakes/scripted_user_interface.h"
#include "tests/support/bmp_builder.h"
#include "tests/support/temp_folder.h"
#include "tools/tool_commands.h"

namespace TestSupport {

// quorvant-tool's commands on the machine's own disk, in a fresh folder.
class ToolCommand : public ::testing::Test
{
protected:
    TestSupport::TempFolder dir;
    Platform::MachineFileSystem files;
    std::ostringstream out, err;

    int Run(std::vector<std::string> args)
    {
        out.str({});
        err.str({});
        return Tool::RunTool(args, out, err, files);
    }
    std::string Put(const std::string& name, const std::vector<std::uint8_t>& bytes)
    {
        // The unnamed stream closes at the end of the statement, so the bytes are written out
        // before the path is returned.
        std::ofstream(TestSupport::PathOf(dir / name), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return dir / name;
    }
    Image::ImageData Read(const std::string& path)
    {
        Fakes::ScriptedUserInterface ui;
        Image::ImageData image;
        EXPECT_TRUE(Image::ReadBitmap(path, image, files, Platform::RunStraight));
        EXPECT_TRUE(ui.Shown.empty());
        return image;
    }
    // A failure is exactly one line on standard error.
    void ExpectOneErrorLine(const std::string& part)
    {
        const std::string text = err.str();
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
        EXPECT_NE(text.find(part), std::string::npos) << text;
    }
};

inline std::vector<std::uint8_t> Bytes(const std::string& path)
{
    std::ifstream in(TestSupport::PathOf(path), std::ios::binary);
    // A file that cannot be opened gives an empty vector, not an error.
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

} // namespace TestSupport
