#pragma once
// The horizontal rule dialog: alignment, width in percent or pixels, thickness, shading
// and colour, with a sample rule that imitates the result. Cool builds the tag
// (BuildRuleTag).

#include "authoring/RuleMarkup.h"

#include <QDialog>
#include <QString>

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;
class TColorPickerButton;

class TfrmRule : public QDialog
{
public:
    explicit TfrmRule(QWidget *owner = nullptr);

    RuleValues values() const;
    // The sample rule's place in the example group.
    QRect sampleGeometry() const;

    // Filled by Cool.
    QString Tag;

    QComboBox *cboAlign;
    QComboBox *cboWidth;
    QLineEdit *txtWidth;
    QRadioButton *optPercent;
    QRadioButton *optPixels;
    QComboBox *cboThickness;
    QRadioButton *opt3D;
    QRadioButton *optNone;
    TColorPickerButton *cpbColor;
    QCheckBox *chkColor;
    QGroupBox *frameExample;
    QFrame *pnlSample;
    QPushButton *btnOK;
    QPushButton *btnCancel;
    QToolButton *btnHelp;

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void DrawSample();
    void PaintSample();
    void SwitchWidthMode();
    void btnOKClick();
};

// Runs the rule dialog. On Cool: the hr tag.
bool ExecuteRuleDialog(QString &tag);
