/*
 * Gives each test a temporary folder and the real file layer, with helpers that prepare and check
 * files through the standard library instead, so that a mistake in the layer cannot hide itself.
 */
#pragma once

#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <string>

#include "platform/file_error.h"
#include "platform/this_machine.h"
#include "tests/support/temp_folder.h"

namespace TestSupport {

// The machine's own file layer on a fresh folder.
class FileLayer : public ::testing::Test
{
protected:
    TestSupport::TempFolder dir;
    Platform::MachineFileSystem files;

    void Write(const std::string& name, const std::string& text)
    {
        std::filesystem::create_directories(TestSupport::PathOf(dir / name).parent_path());
        // The unnamed stream closes when this statement ends, so the text can be read back at
        // once.
        std::ofstream(TestSupport::PathOf(dir / name), std::ios::binary) << text;
    }
    std::string Text(const std::string& name)
    {
        // A file that cannot be opened reads as "", just like an empty one.
        std::ifstream in(TestSupport::PathOf(dir / name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Returns 0 when nothing is thrown; exceptions of other types pass through to the test.
    int FailureNumber(const std::function<void()>& call)
    {
        try {
            call();
        } catch (const Platform::FileError& failure) {
            return failure.Number();
        }
        return 0;
    }
    // Whether a file the layer made while writing is left in the folder.
    bool AnyTemporaryFileIn(const std::filesystem::path& folder)
    {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
            if (entry.path().filename().string().starts_with(".quorvant-"))
                return true;
        return false;
    }
};

} // namespace TestSupport
