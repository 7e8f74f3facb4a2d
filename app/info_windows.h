#pragma once

#include <QDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <string>

#include "platform/file_system.h"
#include "platform/registry.h"
#include "platform/user_interface.h"

// The start-up window: the version and a picture drawn at random; after 1.5 s it calls
// `showMain` (which shows the main window) and closes itself.
class FrmSplash : public QWidget
{
    Q_OBJECT

public:
    // `folder` is the program's folder, `drawn` the number in [0, 1) that picks the picture.
    FrmSplash(const std::string& folder, float drawn, double twipsPerPixel,
              std::function<void()> showMain);

    QLabel* picLogo;
    QLabel* lblProductName;
    QLabel* lblCompanyProduct;
    QLabel* lblVersion;
    QLabel* lblWarning;
    QTimer tmrTImer;
    std::string PicturePath; // the picture it tried to load
};

// "About Quorvant": title, version, a description and the system-information button.
class FrmAbout : public QDialog
{
    Q_OBJECT

public:
    FrmAbout(QWidget* parent, const std::string& folder, double twipsPerPixel,
             Platform::Registry& registry, Platform::ProgramStarter& starter,
             Platform::FileSystem& files, Platform::UserInterface& ui);

    QLabel* picIcon;
    QLabel* lblTitle;
    QLabel* lblVersion;
    QLabel* lblDescription;
    QPushButton* cmdOK;
    QPushButton* cmdSysInfo;
};

// The notes window: title, version and the whole of readMe.txt from the program's folder, read
// afresh at each opening.
class FrmNotes : public QDialog
{
    Q_OBJECT

public:
    FrmNotes(QWidget* parent, const std::string& folder, double twipsPerPixel,
             Platform::FileSystem& files);

    QPushButton* cmdOK;
    QLabel* lblTitle;
    QLabel* lblVersion;
    QPlainTextEdit* txtReadMe;
};
