#pragma once
// Checks that a window's texts are shown whole: every visible label, button, check box and
// drop-down list is at least as big as its size hint (a wrapped label as high as its text
// needs at its width); edit boxes, which scroll their text, only as high as their hint.
// And that a window is no wider than its content needs, nor than the screen.

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QComboBox>
#include <QFileDialog>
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

// Qt's own file dialog (embedded in one of ours) lays out its boxes itself, its folder box
// as wide as the path it shows happens to be.
inline bool insideFileDialog(const QWidget *w)
{
    for (const QWidget *up = w->parentWidget(); up; up = up->parentWidget())
        if (qobject_cast<const QFileDialog *>(up))
            return true;
    return false;
}

// Whether a container cuts the control off: it lies partly outside one of its containers
// up to window (content of a scrolled area excepted: it is shown by scrolling).
inline bool cutOff(const QWidget *w, const QWidget *window)
{
    for (const QWidget *up = w->parentWidget(); up; up = up->parentWidget()) {
        if (qobject_cast<const QAbstractScrollArea *>(up))
            return false;
        if (const auto *area = qobject_cast<const QAbstractScrollArea *>(up->parentWidget());
            area && area->viewport() == up)
            return false;
        if (!up->rect().contains(QRect(w->mapTo(up, QPoint(0, 0)), w->size())))
            return true;
        if (up == window)
            break;
    }
    return false;
}

// A description of every control of window that its text does not fit, or that lies
// partly outside its container; empty when none.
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
        if (!w->isVisibleTo(window) || insideFileDialog(w))
            continue;
        QSize need;
        if (const auto *label = qobject_cast<const QLabel *>(w)) {
            if (label->text().isEmpty() && label->pixmap().isNull())
                continue; // nothing to show (a click area over a picture)
            if (label->text().isEmpty())
                need = label->pixmap().deviceIndependentSize().toSize();
            else if (label->wordWrap())
                need = QSize(label->minimumSizeHint().width(), label->heightForWidth(label->width()));
            else
                need = label->sizeHint();
        } else if (qobject_cast<const QAbstractButton *>(w) && w->property("text").toString().isEmpty()) {
            continue; // a picture button (arrows, tool icons) has no text to clip
        } else if (const auto *push = qobject_cast<const QPushButton *>(w)) {
            need = QSize(std::min(pushButtonTextWidth(push), push->sizeHint().width()), push->sizeHint().height());
        } else if (qobject_cast<const QAbstractButton *>(w)) {
            need = w->sizeHint();
        } else if (const auto *combo = qobject_cast<const QComboBox *>(w)) {
            // An editable list is an edit box with a list: its text scrolls.
            need = combo->isEditable() ? QSize(0, combo->fontMetrics().height()) : combo->sizeHint();
        } else if (qobject_cast<const QLineEdit *>(w) && !qobject_cast<const QComboBox *>(w->parentWidget())) {
            need = QSize(0, w->fontMetrics().height());
        } else {
            continue;
        }
        if (heights == Heights::Text && !qobject_cast<const QLabel *>(w))
            need.setHeight(std::min(need.height(), w->fontMetrics().height() + 2));
        if (w->width() < need.width() || w->height() < need.height())
            report(w, need);
        else if (cutOff(w, window))
            clipped << QStringLiteral("%1 %2 \"%3\": cut off by its container")
                           .arg(QString::fromLatin1(w->metaObject()->className()), w->objectName(),
                                w->property("text").toString());
    }
    return clipped;
}

// The screen a window must fit: a small laptop's.
constexpr int ScreenWidth = 1366;
// A drop-down list or an edit box shows any text in this many average characters (an edit
// box scrolls its text, a list drops down as wide as its entries); one that asks for more
// widens its window for text it need not show whole.
constexpr int ScrollingChars = 60;

// A description of what makes window wider than its content needs or than the screen;
// empty when nothing does.
inline QStringList tooWide(const QWidget *window, int screenWidth = ScreenWidth)
{
    QStringList found;
    if (window->frameGeometry().width() > screenWidth)
        found << QStringLiteral("the window is %1 px wide, the screen %2")
                     .arg(window->frameGeometry().width())
                     .arg(screenWidth);
    for (const QWidget *w : window->findChildren<QWidget *>()) {
        if (!w->isVisibleTo(window))
            continue;
        const bool scrolls =
            qobject_cast<const QComboBox *>(w) ||
            (qobject_cast<const QLineEdit *>(w) && !qobject_cast<const QComboBox *>(w->parentWidget()));
        if (!scrolls)
            continue;
        const int limit = ScrollingChars * w->fontMetrics().averageCharWidth();
        if (w->sizeHint().width() > limit && w->width() > limit)
            found << QStringLiteral("%1 %2 asks for %3 px and is %4 px wide: its text scrolls in %5 px")
                         .arg(QString::fromLatin1(w->metaObject()->className()), w->objectName())
                         .arg(w->sizeHint().width())
                         .arg(w->width())
                         .arg(limit);
    }
    return found;
}

} // namespace LayoutProbes
