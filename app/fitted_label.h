#pragma once

#include <QFontMetrics>
#include <QLabel>
#include <QString>

// As much of `text` as fits `width` pixels in `metrics`: the whole text when it fits; otherwise
// its first parts (parts are joined by " · ") or, failing one, its first words, then "…", so that
// no word is cut and what comes first, the most useful, stays; a single word too long is cut.
QString FittedText(const QString& text, const QFontMetrics& metrics, int width);

// A one-line label that shows FittedText of its text at its width, and the whole text as its tool
// tip when it is cut.
class FittedLabel : public QLabel
{
    Q_OBJECT

public:
    using QLabel::QLabel;

    void SetFullText(const QString& text);
    const QString& FullText() const { return full_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void Fit();

    QString full_;
};
