#pragma once
// A button that shows a colour swatch and drops down a menu to choose a colour: a grid
// of the usual forty colours, optionally the desktop's system colours, an optional
// default entry (meaning "no colour", captioned by the dialog: "No Color", "None") and an
// optional custom entry ("More Colors", "Custom") that opens the colour dialog through
// commandDialogs(), so that tests can answer it.
//
// The chosen colour is a ColorValue; after the default entry it is ColorValues::None and
// the swatch shows the button-face colour.

#include "shell/ColorValue.h"

#include <QPushButton>
#include <QString>

class QAction;
class QMenu;

class TColorPickerButton : public QPushButton
{
    Q_OBJECT

public:
    struct Options {
        QString defaultText; // empty: no default entry
        QString customText;  // empty: no custom entry
        bool systemColors = false;
    };

    explicit TColorPickerButton(QWidget *parent = nullptr);
    TColorPickerButton(const Options &options, QWidget *parent = nullptr);

    void setDefaultText(const QString &text);
    QString defaultText() const { return m_options.defaultText; }
    void setCustomText(const QString &text);
    QString customText() const { return m_options.customText; }
    void setSystemColors(bool on);
    bool systemColors() const { return m_options.systemColors; }

    // The chosen colour; ColorValues::None when none is.
    ColorValue color() const { return m_color; }
    // Shows the colour without counting as a pick (no signal).
    void setColor(ColorValue color);

    // The drop-down menu (built on first use), for keyboard users and tests alike.
    QMenu *colorMenu();
    // The menu's entries: a swatch by its colour, the default and the custom entry.
    QAction *swatchAction(ColorValue color);
    QAction *defaultAction();
    QAction *customAction();

    // The forty colours of the grid, row by row, with their names.
    struct NamedColor {
        ColorValue color;
        const char *name;
    };
    static const QList<NamedColor> &standardColors();
    static const QList<NamedColor> &systemColorList();

signals:
    // A swatch or a custom colour was chosen.
    void colorPicked(ColorValue color);
    // The default entry was chosen: no colour.
    void defaultPicked();

private:
    void rebuildMenu();
    void pick(ColorValue color);
    void pickDefault();
    void pickCustom();
    void updateSwatch();

    Options m_options;
    ColorValue m_color = ColorValues::None;
    QMenu *m_menu = nullptr;
};
