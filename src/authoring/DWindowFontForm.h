#pragma once
// The designer's font dialog: colour, family, size and style of one part of the window
// (title bar, body or status bar). "..." picks the family, size and style with the desktop's
// font dialog.

#include <QDialog>
#include <QFont>

#include <functional>
#include <optional>

class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class TColorPanel;

// Style index of the designer's font lists: 0 Normal, 1 Bold, 2 Italic, 3 Bold and Italic.
int fontStyleIndex(const QFont &font);
// The font the desktop dialog starts with: family, size and the style of the index; index 0
// keeps the style of the previous font.
QFont fontForStyle(const QString &family, int size, int styleIndex, const QFont &previous);

struct DWindowFontValues {
    QString colour;
    QString family;
    int size = 11;
    int styleIndex = 0;
};

class TfrmDWindowFont : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmDWindowFont(QWidget *owner = nullptr);

    void setValues(const DWindowFontValues &values);
    DWindowFontValues values() const;

    // Asks for a font, starting from the one given; none when cancelled. Tests install their
    // own; the default runs the desktop's font dialog.
    using FontChooser = std::function<std::optional<QFont>(QWidget *owner, const QFont &initial)>;
    static FontChooser setFontChooser(FontChooser chooser);

    TColorPanel *aFontColor;
    QLineEdit *aFontFamily;
    QPushButton *btnFontTitle;
    QSpinBox *aFontSize;
    QComboBox *cboFontStyle;
    QPushButton *btnOk;
    QPushButton *btnCancel;

private:
    void chooseFont();

    QFont m_lastFont;
};

// Shows the dialog preset with the values; true with the new ones when confirmed.
bool DWindowFontDialog(QWidget *owner, DWindowFontValues &values);
