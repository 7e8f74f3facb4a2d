#pragma once

#include <QDir>
#include <QString>
#include <string>

#include "platform/host_path.h"

// Host paths are UTF-8 on every system the program runs on (Qt's own 8-bit names are the ANSI
// code page on Windows), and Windows writes "\" where Qt's names have "/".
namespace Browser {

inline QString TextOfHostPath(const std::string& path)
{
    return QString::fromUtf8(path.data(), static_cast<qsizetype>(path.size()));
}

// The file name of a host path, as the windows show it.
inline QString ShownFileName(const std::string& path)
{
    return TextOfHostPath(path.substr(Platform::FileNameStart(path)));
}

inline std::string HostPathOf(const QString& path)
{
    return QDir::toNativeSeparators(path).toStdString();
}

} // namespace Browser
