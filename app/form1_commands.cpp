// The commands of the main window, each in its order of steps.
#include <algorithm>

#include "app/form1.h"
#include "app/rip_command.h"
#include "app/save_command.h"
#include "assembler/tile_grid.h"
#include "assembler/zoom_view.h"
#include "image/image_effects.h"
#include "image/tile_image.h"
#include "platform/program_info.h"

void Form1::AddToTileset()
{
    if (Busy())
        return;
    // Nothing to add from an empty list, or before any tile was loaded.
    if (lstFiles->count() > 0 && !(currentTile_.BitCount == 0 && currentTile_.Pixels.empty())) {
        TileModule::ApplyKeyColour(assembler_, currentTile_);
        pbxTilePreview->Refresh();
        switch (TileModule::AddTile(assembler_, currentTile_, *pbxTilePreview, *Picture2)) {
        case TileModule::AddOutcome::Added:
            history_.Record(assembler_, Picture2->BackColour());
            savedColours_ = ImageData{};
            break;
        case TileModule::AddOutcome::GridFull:
            ui_.ShowMessage("No more room in this tileset!.  Better save and start a new one!",
                            "Capt'n, she can't take no more...", Platform::Buttons::Ok,
                            Platform::Icon::None);
            break;
        case TileModule::AddOutcome::NotATile:
            ui_.ShowMessage("Only tiles of 96 x 72 pixels can be added to a tileset.",
                            Platform::ProgramInfo::Title, Platform::Buttons::Ok,
                            Platform::Icon::Exclamation);
            break;
        case TileModule::AddOutcome::NothingToAdd:
            break;
        }
        if (!assembler_.Empty()) {
            ScrollToLastTile();
            TileModule::UpdateViewPBX(assembler_, *Picture2, TileModule::ZoomViewLastOffset,
                                      TileModule::ZoomViewLastOffset);
            Picture2->Refresh();
            if (showSaved_)
                RedrawZoom();
            UpdateSelectionFrame();
        }
    }
    tilesetDirty_ = true;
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
    currentTile_ = ImageData{}; // the preview shows no tile, so there is none to add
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
    tilesetDirty_ = false;
    // Clearing is a change that can be undone; the empty grid counts as saved.
    selected_.reset();
    savedColours_ = ImageData{};
    history_.Record(assembler_, Picture2->BackColour());
    history_.MarkSaved();
    if (showSaved_)
        RedrawZoom();
    UpdateSelectionFrame();
}

// An effect changes the current tile in place; the preview then shows it as it now is.
void Form1::ApplyEffect(const std::function<void(ImageData&)>& effect)
{
    if (Busy())
        return;
    effect(currentTile_);
    TileModule::DrawImage(*pbxTilePreview, currentTile_);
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
    TileModule::SaveTileset(assembler_, file1_->HostFolder(), tilesetDirty_,
                            {files_, ui_, *frmStatus, *Picture2});
    // The save clears the flag exactly when the grid is now what the disk holds.
    if (!tilesetDirty_)
        history_.MarkSaved();
    if (showSaved_)
        RedrawZoom();
}

void Form1::RipTilesetCommand()
{
    if (Busy())
        return;
    Ripper::RipTileset(ripSource_, ripSourceFile_, file1_->HostFolder(), files_, ui_, *ripBar_);
}

void Form1::ExitProgram()
{
    if (Busy())
        return;
    // Unsaved tiles are offered for saving on whichever tab the user ends the program.
    if (tilesetDirty_) {
        const auto answer = ui_.ShowMessage(
            "You really otta save your set before you exit the Quorvant...",
            Platform::ProgramInfo::Title, Platform::Buttons::YesNo, Platform::Icon::None);
        if (answer == Platform::Answer::Yes)
            SaveTilesetCommand();
    }
    ui_.EndProgramNow();
}
