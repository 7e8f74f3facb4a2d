// Makes the README's picture of the main window from a real session:
//   make_screenshot OUT.png
// Draws a folder of tiles (grass, water, sand, paths, stone) in a fresh temporary folder that
// stands for drive C:, opens the folder in the tree, then clicks each tile the file list shows and
// adds it, in the list's order, as a user would, and grabs the window.
#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTreeWidget>
#include <cmath>
#include <iostream>

#include "app/form1.h"
#include "image/bmp_file.h"
#include "platform/this_machine.h"
#include "tests/fakes/scripted_user_interface.h"
#include "tests/support/temp_folder.h"

namespace {

struct Colour
{
    int red, green, blue;
};

// A 96 x 72 8-bit tile whose palette runs from `dark` to `light` in 255 steps, each pixel's
// index given by `shade` (0 to 1) at its place. Entry 0, at the top-left pixel only, is the
// dark key colour every tile of the set shares, as the game's tiles mark their transparent
// colour.
template<typename Shade> Image::ImageData Tile(Colour dark, Colour light, Shade shade)
{
    Image::ImageData tile;
    tile.Width = Image::TileWidth;
    tile.Height = Image::TileHeight;
    tile.BitCount = 8;
    tile.Palette.push_back({72, 56, 48, 0});
    for (int i = 1; i < 256; ++i) {
        auto mix = [i](int a, int b) { return std::uint8_t(a + (b - a) * (i - 1) / 254); };
        tile.Palette.push_back({mix(dark.blue, light.blue), mix(dark.green, light.green),
                                mix(dark.red, light.red), 0});
    }
    for (int y = 0; y < Image::TileHeight; ++y)
        for (int x = 0; x < Image::TileWidth; ++x)
            tile.Pixels.push_back(
                std::uint8_t(1 + std::clamp(shade(x, y), 0.0, 1.0) * 254.0 + 0.5));
    tile.Pixels[0] = 0;
    return tile;
}

// Repeatable noise in [0, 1].
double Noise(int x, int y, int seed)
{
    unsigned h = unsigned(x) * 374761393u + unsigned(y) * 668265263u + unsigned(seed) * 982451653u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return double((h ^ (h >> 16)) & 0xFFFF) / 65535.0;
}

std::vector<std::pair<std::string, Image::ImageData>> Tiles()
{
    const Colour grassDark{34, 84, 28}, grassLight{120, 178, 64};
    const Colour waterDark{20, 50, 120}, waterLight{110, 170, 225};
    const Colour sandDark{170, 140, 80}, sandLight{238, 214, 150};
    const Colour stoneDark{70, 70, 76}, stoneLight{180, 178, 170};
    std::vector<std::pair<std::string, Image::ImageData>> tiles;
    for (int n = 1; n <= 4; ++n)
        tiles.push_back(
            {"grass" + std::to_string(n) + ".bmp", Tile(grassDark, grassLight, [n](int x, int y) {
                 return 0.35 + 0.4 * Noise(x, y, n) + 0.1 * std::sin((x + y * n) / 7.0);
             })});
    for (int n = 1; n <= 3; ++n)
        tiles.push_back(
            {"water" + std::to_string(n) + ".bmp", Tile(waterDark, waterLight, [n](int x, int y) {
                 return 0.45 + 0.3 * std::sin(x / 6.0 + y / 9.0 + n) + 0.15 * Noise(x / 3, y, n);
             })});
    for (int n = 1; n <= 3; ++n)
        tiles.push_back(
            {"sand" + std::to_string(n) + ".bmp", Tile(sandDark, sandLight, [n](int x, int y) {
                 return 0.55 + 0.3 * Noise(x, y, 10 + n) - 0.1 * std::sin(y / 5.0);
             })});
    for (int n = 1; n <= 2; ++n)
        tiles.push_back(
            {"path" + std::to_string(n) + ".bmp", Tile(sandDark, grassLight, [n](int x, int y) {
                 const bool onPath = std::abs(x - 48 - (n == 1 ? 0 : (y - 36) / 2)) < 16;
                 return onPath ? 0.2 + 0.2 * Noise(x, y, 20 + n)
                               : 0.75 + 0.25 * Noise(x, y, 30 + n);
             })});
    for (int n = 1; n <= 2; ++n)
        tiles.push_back(
            {"stone" + std::to_string(n) + ".bmp", Tile(stoneDark, stoneLight, [n](int x, int y) {
                 const bool joint = (y % 18 == 0) || ((x + (y / 18 % 2) * 16 * n) % 32 == 0);
                 return joint ? 0.1 : 0.5 + 0.35 * Noise(x, y, 40 + n);
             })});
    return tiles;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc != 2) {
        std::cerr << "usage: make_screenshot OUT.png\n";
        return 2;
    }
    TestSupport::TempFolder root;
    std::filesystem::create_directories(root.Path() / "Forest Tiles");
    std::filesystem::create_directories(root.Path() / "Tilesets");
    Platform::MachineFileSystem files;
    for (const auto& [name, tile] : Tiles())
        if (!Image::WriteBitmap(root / ("Forest Tiles/" + name), tile, files))
            return 1;

    Platform::TableDrives drives;
    drives.Set('C', {root.Path().string(), Platform::DriveKind::Fixed, "MAPS"});
    Fakes::ScriptedUserInterface ui;
    Form1 form(files, drives, ui, 15.0);
    form.show();

    // The user opens drive C: and clicks the folder of tiles.
    auto* tree = form.findChild<QTreeWidget*>("DirTree");
    QTreeWidgetItem* drive = tree->topLevelItem(0);
    drive->setExpanded(true);
    QTreeWidgetItem* folder = drive->child(0);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(folder).center());
    // Then clicks each tile and adds it.
    auto* list = form.findChild<QListWidget*>("lstFiles");
    auto* add = form.findChild<QPushButton*>("cmdAdd");
    for (int row = 0; row < list->count(); ++row) {
        QListWidgetItem* entry = list->item(row);
        list->scrollToItem(entry);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(entry).center());
        add->click();
    }
    // And scrolls the zoom view back to the first rows of the first columns.
    form.findChild<QScrollBar*>("HScroll1")->setValue(0);
    form.findChild<QScrollBar*>("VScroll1")->setValue(2);
    app.processEvents();
    if (!form.grab().save(argv[1])) {
        std::cerr << "cannot write " << argv[1] << '\n';
        return 1;
    }
    std::cout << "wrote " << argv[1] << " after adding " << list->count() << " tiles\n";
    return 0;
}
