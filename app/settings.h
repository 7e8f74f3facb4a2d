#pragma once

#include <QRect>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

// What the window remembers between runs, in Qt's settings: the XDG config folder on Linux, the
// user's registry on Windows, or quorvant.ini beside the program when its folder holds the
// portable marker file. Every value read is checked; one that does not fit is as if never kept.
class Settings
{
public:
    // The marker file that keeps the settings beside the program (the portable zip ships it).
    static constexpr const char* PortableMarker = "quorvant-portable.txt";
    static constexpr const char* PortableFile = "quorvant.ini";
    static constexpr int RecentCount = 8;

    // The settings for a program in `programFolder`. A settings file that cannot be read, or is
    // not one this program wrote, is set aside (renamed with ".damaged") and the program starts
    // as on a first start.
    static std::unique_ptr<Settings> Open(const QString& programFolder);
    // Settings kept in the INI file `path` (the portable place, and tests).
    static std::unique_ptr<Settings> InFile(const QString& path);

    // The name a damaged file was set aside under, or empty.
    const QString& SetAside() const { return setAside_; }
    // Why the settings of this run are kept for this run only (their file is no regular file:
    // a pipe, a device, a socket, a folder, or a link to one, which is left untouched), or empty.
    const QString& NotKept() const { return notKept_; }
    // Where the settings are kept, for the Notes and the help.
    QString Place() const { return store_->fileName(); }

    // The window's normal place and size, and whether it was maximised; an empty rectangle
    // when none is kept.
    QRect WindowPlace() const;
    bool WindowMaximised() const;
    void SetWindow(const QRect& normalPlace, bool maximised);
    // The docks' places and which are open, as the main window saves its state; empty when none.
    QByteArray Docks() const;
    void SetDocks(const QByteArray& state);

    // A host folder (the tree's, a dialog's), as kept; empty when none.
    QString Folder(const QString& key) const;
    void SetFolder(const QString& key, const QString& folder);

    // A whole number in [min, max], or `fallback`.
    int Number(const QString& key, int min, int max, int fallback) const;
    void SetNumber(const QString& key, int value);
    bool Flag(const QString& key, bool fallback) const;
    void SetFlag(const QString& key, bool value);

    // The recent tilesets, the latest first, at most RecentCount.
    QStringList RecentTilesets() const;
    void AddRecentTileset(const QString& path);
    void DropRecentTileset(const QString& path);

    // Writes what changed to the disk now (the program ends without unwinding).
    void Sync();

private:
    explicit Settings(std::unique_ptr<QSettings> store, QString setAside = {});
    // Opens `make()`'s store, kept in `file` (empty for the registry); when it is damaged, sets
    // its file aside and opens it afresh. A file that is no regular file is never opened.
    static std::unique_ptr<Settings>
    OpenChecked(const std::function<std::unique_ptr<QSettings>()>& make, const QString& file);

    std::unique_ptr<QTemporaryDir> scratch_; // holds the settings of a run that keeps none
    std::unique_ptr<QSettings> store_;
    QString setAside_;
    QString notKept_;
};
