#pragma once
// Checks that a window's texts are shown whole: every visible label, button, check box and
// drop-down list is at least as big as its size hint (a wrapped label as high as its text
// needs at its width); edit boxes, which scroll their text, only as high as their hint.

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <QStyle>
#include <QWidget>

#include <algorithm>

namespace LayoutProbes
{

// The width a push button needs for its text; its size hint also carries a style's
// minimum width, which is no matter of clipping.
inline int pushButtonTextWidth(const QPushButton *button)
{
    const int margin = button->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button);
    const int frame = button->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button);
    int width = button->fontMetrics().horizontalAdvance(button->text()) + 2 * (margin + frame);
    if (!button->icon().isNull())
        width += button->iconSize().width();
    return width;
}

// How high a control must be.
enum class Heights {
    SizeHint, // as high as its size hint: windows with layouts
    Text      // as high as its text with a pixel each side: fixed rows of small controls
};

// A description of every control of window that its text does not fit; empty when none.
inline QStringList clippedControls(const QWidget *window, Heights heights = Heights::SizeHint)
{
    QStringList clipped;
    const auto report = [&](const QWidget *w, const QSize &need) {
        clipped << QStringLiteral("%1 %2 \"%3\": %4x%5, needs %6x%7 (hint %8x%9)")
                       .arg(QString::fromLatin1(w->metaObject()->className()), w->objectName(),
                            w->property("text").toString())
                       .arg(w->width())
                       .arg(w->height())
                       .arg(need.width())
                       .arg(need.height())
                       .arg(w->sizeHint().width())
                       .arg(w->sizeHint().height());
    };
    for (const QWidget *w : window->findChildren<QWidget *>()) {
        if (!w->isVisibleTo(window))
            continue;
        QSize need;
        if (const auto *label = qobject_cast<const QLabel *>(w)) {
            if (label->text().isEmpty() && !label->pixmap().isNull())
                need = label->pixmap().deviceIndependentSize().toSize();
            else if (label->wordWrap())
                need = QSize(label->minimumSizeHint().width(), label->heightForWidth(label->width()));
            else
                need = label->sizeHint();
        } else if (const auto *push = qobject_cast<const QPushButton *>(w)) {
            need = QSize(std::min(pushButtonTextWidth(push), push->sizeHint().width()), push->sizeHint().height());
        } else if (qobject_cast<const QAbstractButton *>(w)) {
            need = w->sizeHint();
        } else if (qobject_cast<const QComboBox *>(w)) {
            need = w->sizeHint();
        } else if (qobject_cast<const QLineEdit *>(w) && !qobject_cast<const QComboBox *>(w->parentWidget())) {
            need = QSize(0, w->fontMetrics().height());
        } else {
            continue;
        }
        if (heights == Heights::Text && !qobject_cast<const QLabel *>(w))
            need.setHeight(std::min(need.height(), w->fontMetrics().height() + 2));
        if (w->width() < need.width() || w->height() < need.height())
            report(w, need);
    }
    return clipped;
}

} // namespace LayoutProbes
