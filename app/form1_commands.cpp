// The commands of the main window, each in its order of steps.
#include <algorithm>

#include "app/form1.h"
#include "assembler/save_tileset.h"
#include "assembler/tile_grid.h"
#include "assembler/zoom_view.h"
#include "image/image_effects.h"
#include "image/tile_image.h"
#include "platform/program_info.h"
#include "ripper/rip_tiles.h"

void Form1::AddToTileset()
{
    if (Busy())
        return;
    // Nothing to add from an empty list, or before any tile was loaded.
    if (lstFiles->count() > 0 && !(CurrentTile.BitCount == 0 && CurrentTile.Pixels.empty())) {
        TileModule::ApplyKeyColour(assembler_, CurrentTile);
        pbxTilePreview->Refresh();
        TileModule::AddTile(assembler_, CurrentTile, *pbxTilePreview, *Picture2, ui_);
        if (!assembler_.Empty()) {
            const int lastColumn = assembler_.LastColumn;
            const int rows = assembler_.RowsInLastColumn;
            HScroll1->setMaximum(lastColumn);
            VScroll1->setMaximum(lastColumn == 0 ? rows : TileModule::GridRows);
            assembler_.ViewRow = std::max(rows - 3, 0);
            assembler_.ViewColumn = std::max(lastColumn - 2, 0);
            // Each bar's change handler runs here, at once, when its value really changes.
            VScroll1->setValue(rows);
            HScroll1->setValue(lastColumn);
            TileModule::UpdateViewPBX(assembler_, *Picture2, 3, 3);
            Picture2->Refresh();
            mnuSetClear->setEnabled(true);
            mnuSave->setEnabled(true);
        }
    }
    TilesetDirty = true;
}

void Form1::ClearTileset()
{
    if (Busy())
        return;
    Picture2->SetBackColour(ButtonFaceColour());
    Picture2->Clear();
    Picture2->Refresh();
    pbxTilePreview->SetBackColour(ButtonFaceColour());
    pbxTilePreview->Clear();
    pbxTilePreview->Refresh();
    TileModule::EmptyTileGrid(assembler_);
    // The grid is empty before the bars move, so their handlers find nothing to draw.
    for (QScrollBar* bar : {HScroll1, VScroll1}) {
        bar->setMinimum(0);
        bar->setMaximum(0);
        bar->setValue(0);
        bar->repaint();
    }
    mnuRip->setEnabled(false);
    cmdRip->setEnabled(false);
    mnuSetClear->setEnabled(false);
    mnuSave->setEnabled(false);
    EnableEffects(false);
    TilesetDirty = false;
}

// An effect changes the current tile in place; the preview then shows it as it now is.
void Form1::ApplyEffect(const std::function<void(ImageData&)>& effect)
{
    if (Busy())
        return;
    effect(CurrentTile);
    TileModule::DrawImage(*pbxTilePreview, CurrentTile);
    pbxTilePreview->Refresh();
}

void Form1::FlipTile()
{
    ApplyEffect(modImageEffects::FlipVertical);
}

void Form1::MirrorTile()
{
    ApplyEffect(modImageEffects::MirrorImage);
}

void Form1::NegativeTile()
{
    ApplyEffect([this](ImageData& tile) {
        modImageEffects::NegativeImage(tile);
        TileModule::ApplyKeyColour(assembler_, tile);
    });
}

void Form1::SaveTilesetCommand()
{
    if (Busy())
        return;
    TileModule::SaveTileset(assembler_, CurrentHostFolder, TilesetDirty,
                            {files_, ui_, *frmStatus, *Picture2});
}

void Form1::RipTilesetCommand()
{
    if (Busy())
        return;
    Ripper::RipTileset(RipSource, RipSourceFile, CurrentHostFolder, files_, ui_, *ripBar_);
}

void Form1::ExitProgram()
{
    if (Busy())
        return;
    // Unsaved tiles are offered for saving on whichever tab the user ends the program.
    if (TilesetDirty) {
        const auto answer = ui_.ShowMessage(
            "You really otta save your set before you exit the Quorvant...",
            Platform::ProgramInfo::Title, Platform::Buttons::YesNo, Platform::Icon::None);
        if (answer == Platform::Answer::Yes)
            SaveTilesetCommand();
    }
    ui_.EndProgramNow();
}
