#pragma once
// Small pieces our own dialogs are made of.

#include <QSize>
#include <QString>

#include <initializer_list>

class QBoxLayout;
class QPushButton;
class QWidget;

// A push button with a component name and an accessible name (its caption without the
// accelerator mark) that does not take Enter unless made the default.
QPushButton *makeFormButton(const char *name, const QString &text, QWidget *parent);
// A row of buttons pushed to the right edge.
QBoxLayout *rightAlignedButtons(std::initializer_list<QPushButton *> buttons);

// The room a window has on its screen: the screen's free area less the window's frame (as
// the style draws one; the desktop's own is not known before the window shows).
QSize screenRoom(const QWidget *window);

// Gives a window its designed size (none: its size hint), or more where its content needs
// more (a larger font): never less than its size hint, never more than its screen's room.
// (Left to itself, a window opens at most two thirds of the screen high, squeezing its
// content.)
void resizeToDesign(QWidget *window, const QSize &designed = QSize());
