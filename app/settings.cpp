#include "app/settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <functional>

namespace {

// Written with every store, so a file that is not ours (or is garbled) is known as damaged.
constexpr const char* FormatKey = "Format";
constexpr int FormatNumber = 1;
constexpr const char* RecentKey = "File/RecentTilesets";

// A file store's file, or empty for the registry.
QString FileOf(const QSettings& store)
{
#ifdef Q_OS_WIN
    if (store.format() == QSettings::NativeFormat)
        return {};
#endif
    return store.fileName();
}

// Whether `store` holds what this program did not write: a file that cannot be read or parsed,
// or one with anything in it but no Format of ours.
bool Damaged(QSettings& store)
{
    if (store.status() != QSettings::NoError)
        return true;
    if (const QString file = FileOf(store); !file.isEmpty()) {
        const QFileInfo info(file);
        if (!info.exists() || info.size() == 0)
            return false; // a first start
    } else if (store.allKeys().isEmpty()) {
        return false;
    }
    bool number = false;
    return store.value(FormatKey).toInt(&number) != FormatNumber || !number;
}

// Whether `file` is there but no regular file (a pipe, a device, a socket, a folder), or a link
// to one or to nothing: reading a pipe would hold the start, and saving would write over the
// link's target.
bool NoRegularFile(const QString& file)
{
    const QFileInfo info(file);
    return (info.exists() || info.isSymLink()) && !info.isFile();
}

} // namespace

Settings::Settings(std::unique_ptr<QSettings> store, QString setAside)
    : store_(std::move(store)), setAside_(std::move(setAside))
{
    store_->setValue(FormatKey, FormatNumber);
}

std::unique_ptr<Settings>
Settings::OpenChecked(const std::function<std::unique_ptr<QSettings>()>& make, const QString& file)
{
    if (!file.isEmpty() && NoRegularFile(file)) {
        // Left untouched: the run starts as a first one, its settings in a scratch folder.
        auto scratch = std::make_unique<QTemporaryDir>();
        auto store =
            std::make_unique<QSettings>(scratch->filePath("quorvant.ini"), QSettings::IniFormat);
        std::unique_ptr<Settings> settings(new Settings(std::move(store)));
        settings->scratch_ = std::move(scratch);
        settings->notKept_ =
            "Settings are kept for this run only: " + QDir::toNativeSeparators(file) +
            " is no regular file.";
        return settings;
    }
    std::unique_ptr<QSettings> store = make();
    // Only the program's own group: the registry key above it holds the installer's values.
    store->setFallbacksEnabled(false);
    if (!Damaged(*store))
        return std::unique_ptr<Settings>(new Settings(std::move(store)));
    store.reset();
    QString aside;
    if (file.isEmpty()) {
        make()->clear(); // the registry's keys hold no file to keep
    } else {
        aside = file + ".damaged";
        QFile::remove(aside); // the latest damaged one is the one worth a look
        if (!QFile::rename(file, aside))
            aside.clear();
    }
    store = make();
    store->setFallbacksEnabled(false);
    if (Damaged(*store)) {
        // Neither readable nor movable: start afresh and leave the file as it is.
        store->clear();
    }
    return std::unique_ptr<Settings>(new Settings(std::move(store), aside));
}

std::unique_ptr<Settings> Settings::Open(const QString& programFolder)
{
    const QDir folder(programFolder);
    if (!programFolder.isEmpty() && QFileInfo(folder.filePath(PortableMarker)).isFile())
        return InFile(folder.filePath(PortableFile));
#ifdef Q_OS_WIN
    return OpenChecked(
        [] {
            return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                               "Quorvant", "quorvant");
        },
        {});
#else
    // The file Qt keeps the user's settings in, named here so that it is looked at before it
    // is opened.
    return InFile(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                  "/Quorvant/quorvant.conf");
#endif
}

std::unique_ptr<Settings> Settings::InFile(const QString& path)
{
    return OpenChecked([path] { return std::make_unique<QSettings>(path, QSettings::IniFormat); },
                       path);
}

QRect Settings::WindowPlace() const
{
    const QRect place = store_->value("Window/Place").toRect();
    return place.isValid() ? place : QRect();
}

bool Settings::WindowMaximised() const
{
    return Flag("Window/Maximised", false);
}

QByteArray Settings::Docks() const
{
    const QVariant value = store_->value("Window/Docks");
    return value.canConvert<QByteArray>() ? value.toByteArray() : QByteArray();
}

void Settings::SetDocks(const QByteArray& state)
{
    store_->setValue("Window/Docks", state);
}

void Settings::SetWindow(const QRect& normalPlace, bool maximised)
{
    store_->setValue("Window/Place", normalPlace);
    store_->setValue("Window/Maximised", maximised);
}

QString Settings::Folder(const QString& key) const
{
    const QVariant value = store_->value(key);
    return value.typeId() == QMetaType::QString || value.canConvert<QString>() ? value.toString()
                                                                               : QString();
}

void Settings::SetFolder(const QString& key, const QString& folder)
{
    store_->setValue(key, folder);
}

int Settings::Number(const QString& key, int min, int max, int fallback) const
{
    bool number = false;
    const int value = store_->value(key).toInt(&number);
    return number && value >= min && value <= max ? value : fallback;
}

void Settings::SetNumber(const QString& key, int value)
{
    store_->setValue(key, value);
}

bool Settings::Flag(const QString& key, bool fallback) const
{
    const QString text = store_->value(key).toString();
    if (text == "true" || text == "1")
        return true;
    if (text == "false" || text == "0")
        return false;
    return fallback;
}

void Settings::SetFlag(const QString& key, bool value)
{
    store_->setValue(key, value);
}

QStringList Settings::RecentTilesets() const
{
    QStringList recent;
    for (const QString& path : store_->value(RecentKey).toStringList())
        if (!path.isEmpty() && !recent.contains(path) && recent.size() < RecentCount)
            recent.append(path);
    return recent;
}

void Settings::AddRecentTileset(const QString& path)
{
    QStringList recent = RecentTilesets();
    recent.removeAll(path);
    recent.prepend(path);
    while (recent.size() > RecentCount)
        recent.removeLast();
    store_->setValue(RecentKey, recent);
}

void Settings::DropRecentTileset(const QString& path)
{
    QStringList recent = RecentTilesets();
    recent.removeAll(path);
    store_->setValue(RecentKey, recent);
}

void Settings::Sync()
{
    store_->sync();
}
