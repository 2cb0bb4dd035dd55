/*
 * Helpers for building dialogs: buttons carrying object and accessible names, a right-aligned row
 * of buttons, and sizing a window between its size hint and the room its screen leaves.
 */
#include "shell/FormWidgets.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QSize>
#include <QStyle>
#include <QWidget>

QPushButton *makeFormButton(const char *name, const QString &text, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    // The copy keeps the caller's text intact: "&Open" gives the accessible name "Open".
    button->setAccessibleName(QString(text).remove(QLatin1Char('&')));
    button->setAutoDefault(false);
    return button;
}

QBoxLayout *rightAlignedButtons(std::initializer_list<QPushButton *> buttons)
{
    auto *row = new QHBoxLayout;
    row->addStretch();
    for (QPushButton *button : buttons)
        row->addWidget(button);
    return row;
}

QSize screenRoom(const QWidget *window)
{
    const QScreen *screen = window->screen();
    if (!screen)
        return QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    const int side = window->style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, window);
    const int title = window->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window);
    // The frame is taken off both sides horizontally, but vertically only once at the bottom, plus
    // the title bar.
    return screen->availableGeometry().size() - QSize(2 * side, title + side);
}

void resizeToDesign(QWidget *window, const QSize &designed)
{
    // Expanding comes before bounding, so the room wins over the hint. Example: designed 400x300,
    // hint 450x200 and room 1000x700 give 450x300; the default QSize() expands to the hint.
    window->resize(designed.expandedTo(window->sizeHint()).boundedTo(screenRoom(window)));
}
