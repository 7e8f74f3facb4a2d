#pragma once

#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "image/image_data.h"

// Readers of the three palette files, written from their formats' documentation and not from
// the program's writer, for the tests to read its files back with.
namespace TestSupport {

struct ReadBack
{
    std::vector<Image::PaletteEntry> Colours;
    int Key = -1; // the entry named or marked as the key colour
};

// "GIMP Palette", "Name: ...", "Columns: N", comments starting with '#', then one line per
// colour: red, green and blue as decimal numbers, a tab and the colour's name.
inline ReadBack ParseGimp(const std::string& text)
{
    std::istringstream in(text);
    std::string line;
    ReadBack back;
    std::getline(in, line);
    EXPECT_EQ(line, "GIMP Palette");
    std::getline(in, line);
    EXPECT_TRUE(line.starts_with("Name: ")) << line;
    std::getline(in, line);
    EXPECT_TRUE(std::regex_match(line, std::regex("Columns: [0-9]+"))) << line;
    const std::regex colour(" *([0-9]{1,3}) +([0-9]{1,3}) +([0-9]{1,3})\t(.+)");
    while (std::getline(in, line)) {
        if (line.starts_with("#"))
            continue;
        std::smatch parts;
        if (!std::regex_match(line, parts, colour)) {
            ADD_FAILURE() << "not a colour line: '" << line << "'";
            continue;
        }
        if (parts[4] == "key")
            back.Key = int(back.Colours.size());
        back.Colours.push_back(Image::PaletteEntry{std::uint8_t(std::stoi(parts[3])),
                                                   std::uint8_t(std::stoi(parts[2])),
                                                   std::uint8_t(std::stoi(parts[1])), 0});
    }
    return back;
}

// "JASC-PAL", "0100", the number of colours, then "R G B" per colour, lines ending in CR LF.
inline ReadBack ParseJasc(const std::string& text)
{
    std::istringstream in(text);
    std::string line;
    std::vector<std::string> lines;
    while (std::getline(in, line)) {
        EXPECT_TRUE(line.ends_with("\r")) << "a line without CR LF: " << line;
        lines.push_back(line.substr(0, line.size() - 1));
    }
    ReadBack back;
    if (lines.size() < 3) {
        ADD_FAILURE() << "no JASC header";
        return back;
    }
    EXPECT_EQ(lines[0], "JASC-PAL");
    EXPECT_EQ(lines[1], "0100");
    EXPECT_EQ(std::to_string(lines.size() - 3), lines[2]);
    const std::regex colour("([0-9]{1,3}) ([0-9]{1,3}) ([0-9]{1,3})");
    for (std::size_t i = 3; i < lines.size(); ++i) {
        std::smatch parts;
        if (!std::regex_match(lines[i], parts, colour)) {
            ADD_FAILURE() << "not a colour line: '" << lines[i] << "'";
            continue;
        }
        back.Colours.push_back(Image::PaletteEntry{std::uint8_t(std::stoi(parts[3])),
                                                   std::uint8_t(std::stoi(parts[2])),
                                                   std::uint8_t(std::stoi(parts[1])), 0});
    }
    return back;
}

// 256 red, green, blue triples, then the number of colours and the transparent index, each two
// bytes, high byte first (0xFFFF: none).
inline ReadBack ParseAdobe(const std::vector<std::uint8_t>& bytes)
{
    ReadBack back;
    if (bytes.size() != 772u) {
        ADD_FAILURE() << "an Adobe colour table of " << bytes.size() << " bytes";
        return back;
    }
    const int count = bytes[768] << 8 | bytes[769];
    for (int i = 0; i < count && i < 256; ++i)
        back.Colours.push_back(
            Image::PaletteEntry{bytes[3 * i + 2], bytes[3 * i + 1], bytes[3 * i], 0});
    const int transparent = bytes[770] << 8 | bytes[771];
    back.Key = transparent == 0xFFFF ? -1 : transparent;
    return back;
}

} // namespace TestSupport
