#pragma once
// The style sheet wizard: six pages of CSS properties (font, colour and background,
// alignment, margins, padding, borders). Cool turns the choices into one text of
// declarations (BuildCssDeclarations); the form itself only fills a CssChoices.

#include "authoring/StyleMarkup.h"

#include <QDialog>
#include <QString>

#include <array>

class QCheckBox;
class QComboBox;
class QFontComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStackedWidget;
class QTabWidget;
class QToolButton;
class TColorPickerButton;

class TfrmCSSWizard : public QDialog
{
public:
    explicit TfrmCSSWizard(QWidget *owner = nullptr);

    CssChoices choices() const;

    QString Prefix;
    CssPlace Place = CssPlace::StyleSheet;
    // Filled by Cool.
    QString Result;

    QTabWidget *pcWizard;

    // Font
    QFontComboBox *fcboFont1;
    QFontComboBox *fcboFont2;
    QComboBox *cboFontGeneric;
    QRadioButton *optAbsolute;
    QComboBox *cboAbsFontSize;
    QRadioButton *optRelative;
    QComboBox *cboRelFontSize;
    QRadioButton *optPixels;
    QComboBox *cboFontLength;
    QLabel *lblPixels;
    QRadioButton *optPercentage;
    QComboBox *cboPercent;
    QLabel *lblPercent;
    QComboBox *cboFontWeight;
    QComboBox *cboFontStyle;
    QComboBox *cboFontDecoration;
    QComboBox *cboFontTransform;
    QComboBox *cboFontVariant;

    // Colour and background
    TColorPickerButton *cpbColorFore;
    TColorPickerButton *cpbColorBack;
    QLabel *lblSample;
    QLineEdit *txtImage;
    QToolButton *btnImage;
    QComboBox *cboBKGRepeat;
    QComboBox *cboBKGAttachment;
    QRadioButton *optBKGDefault;
    QRadioButton *optBKGPercent;
    QRadioButton *optBKGAbsolute;
    QRadioButton *optBKGKeyword;
    QSpinBox *spinBKGPercentX;
    QSpinBox *spinBKGPercentY;
    QSpinBox *spinBKGPixelX;
    QSpinBox *spinBKGPixelY;
    QComboBox *cboBKGKeyX;
    QComboBox *cboBKGKeyY;

    // Alignment
    QRadioButton *optIndentDefault;
    QRadioButton *optIndentLength;
    QRadioButton *optIndentPercent;
    QSpinBox *spinIndent;
    QLabel *lblIndentUnit;
    QRadioButton *optLineDefault;
    QRadioButton *optLineMultiplier;
    QRadioButton *optLineLength;
    QRadioButton *optLinePercent;
    QSpinBox *spinLineHeight;
    QLabel *lblLineUnit;
    QCheckBox *chkVertical;
    QRadioButton *optAlignKeyword;
    QRadioButton *optAlignPercent;
    QComboBox *cboAlign;
    QSpinBox *spinAlign;
    QStackedWidget *stkAlign;
    QComboBox *cboHorizontal;
    QCheckBox *chkWordSpacing;
    QSpinBox *spinWordSpacing;
    QCheckBox *chkLetterSpacing;
    QSpinBox *spinLetterSpacing;
    QComboBox *cboFloat;
    QComboBox *cboClear;

    // Margins (left, right, top, bottom, width, height) and padding (left, right, top, bottom)
    struct LengthControls {
        QGroupBox *group = nullptr;
        QRadioButton *absolute = nullptr;
        QRadioButton *percentage = nullptr;
        QRadioButton *autoValue = nullptr; // only left, right and width margins
        QSpinBox *value = nullptr;
        QLabel *unit = nullptr;
    };
    std::array<LengthControls, 6> margins;
    std::array<LengthControls, 4> paddings;

    // Borders (left, right, top, bottom)
    struct BorderControls {
        QGroupBox *group = nullptr;
        QRadioButton *absolute = nullptr;
        QRadioButton *percentage = nullptr; // border widths have no percentage in CSS: shown disabled
        QRadioButton *fixed = nullptr;
        QStackedWidget *widthStack = nullptr;
        QSpinBox *width = nullptr;
        QLabel *unit = nullptr;
        QComboBox *fixedWidth = nullptr;
        QComboBox *style = nullptr;
        TColorPickerButton *color = nullptr;
    };
    std::array<BorderControls, 4> borders;

    QPushButton *btnOK;
    QPushButton *btnCancel;

private:
    QWidget *buildFontPage();
    QWidget *buildColorPage();
    QWidget *buildAlignmentPage();
    QWidget *buildMarginsPage();
    QWidget *buildPaddingPage();
    QWidget *buildBorderPage();
    void updateFontSizeStates();
    void updateBackgroundStates();
    void updateAlignmentStates();
    void updateSample();
    void btnImageClick();
    void btnOKClick();
};

// On Cool: the declarations (empty when nothing was chosen). The busy cursor shows while
// the font lists are built. place: where the declarations go (a style sheet's rule or a
// style attribute).
bool ExecuteCSSWizard(const QString &prefix, QString &declarations, CssPlace place = CssPlace::StyleSheet);
