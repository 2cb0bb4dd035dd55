#pragma once
// The table properties dialog: rows, columns, colours, spacing, padding, border and
// width of a table. The table designer creates it, sets its caption and presets, shows
// it and reads the queries below after OK.

#include "authoring/TableMarkup.h"
#include "shell/ColorValue.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class TColorPickerButton;

class TfrmNewTable : public QDialog
{
public:
    explicit TfrmNewTable(QWidget *owner = nullptr);

    int rows() const;
    int columns() const;
    // The picked colour, or ColorValues::None while none is picked.
    ColorValue backgroundColor() const;
    ColorValue borderColor() const;
    int cellSpacing() const;
    int cellPadding() const;
    int borderWidth() const;
    // Positive pixels, negative percent, 0 none; set when OK is accepted.
    int tableWidth() const { return m_width; }

    QSpinBox *spinRows;
    QSpinBox *spinCols;
    TColorPickerButton *cpbColor;
    QSpinBox *spinCellSpacing;
    QSpinBox *spinCellPadding;
    TColorPickerButton *cpbBorder;
    QSpinBox *spinBorderWidth;
    QRadioButton *optPixels;
    QRadioButton *optPercent;
    QComboBox *cboWidth;
    QLineEdit *txtWidth;
    QPushButton *btnOk;
    QPushButton *btnCancel;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void btnOkClick();

    bool m_noBackground = true;
    bool m_noBorder = true;
    int m_width = 0;
};
