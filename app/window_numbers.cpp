/*
 * Formats through the default QLocale and returns the text as UTF-8.
 */
#include "app/window_numbers.h"

#include <QLocale>

std::string WindowNumber(std::int64_t number)
{
    return QLocale().toString(qlonglong(number)).toStdString();
}
