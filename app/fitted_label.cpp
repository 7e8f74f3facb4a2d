/*
 * Shortens a text to a pixel width and keeps a label showing the result. A new text and a resize
 * both end in Fit, which starts again from full_, so a widened label regains words it had dropped.
 */
#include "app/fitted_label.h"

#include <QStringList>

namespace {

const QString Ellipsis = QString::fromUtf8("…");

// The first `count` of `pieces` joined by `joint`, then the ellipsis, when that fits.
bool Fits(const QStringList& pieces, qsizetype count, const QString& joint,
          const QFontMetrics& metrics, int width, QString& into)
{
    QString candidate = QStringList(pieces.mid(0, count)).join(joint) + " " + Ellipsis;
    if (metrics.horizontalAdvance(candidate) > width)
        return false;
    into = candidate;
    return true;
}

} // namespace

QString FittedText(const QString& text, const QFontMetrics& metrics, int width)
{
    if (metrics.horizontalAdvance(text) <= width)
        return text;
    QString fitted;
    for (const QString& joint : {QString::fromUtf8(" · "), QString(" ")}) {
        const QStringList pieces = text.split(joint);
        // The whole text is already known not to fit, so the count starts one short; a text
        // without the joint is one piece and gets no round.
        for (qsizetype count = pieces.size() - 1; count > 0; --count)
            if (Fits(pieces, count, joint, metrics, width, fitted))
                return fitted;
    }
    return metrics.elidedText(text, Qt::ElideRight, width);
}

void FittedLabel::SetFullText(const QString& text)
{
    // Empty text goes on even when full_ is empty, to clear a text given to the constructor.
    if (text == full_ && !text.isEmpty())
        return;
    full_ = text;
    Fit();
}

void FittedLabel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    Fit();
}

void FittedLabel::Fit()
{
    const QString shown = FittedText(full_, fontMetrics(), contentsRect().width());
    if (text() != shown)
        setText(shown);
    setToolTip(shown == full_ ? QString() : full_);
}
