#pragma once
// Small pieces our own dialogs are made of.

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
