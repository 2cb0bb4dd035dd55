#pragma once
// The font dialog: up to three faces and a generic family, a size, a colour, effects
// and a text position, with a live sample. Cool builds the font tags (BuildFontTags).

#include "authoring/FontMarkup.h"

#include <QDialog>
#include <QString>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QToolButton;
class TColorPickerButton;

class TfrmFont : public QDialog
{
public:
    explicit TfrmFont(QWidget *owner = nullptr);

    FontValues values() const;
    // The font the sample shows (its colour is the sample's text colour).
    QFont sampleFont() const;

    // Filled by Cool.
    QString StartTags;
    QString EndTags;

    QListWidget *lstFontList;
    QLineEdit *txtFont1;
    QLineEdit *txtFont2;
    QLineEdit *txtFont3;
    QPushButton *btnFont1;
    QPushButton *btnFont2;
    QPushButton *btnFont3;
    QComboBox *cboFont4;
    QListWidget *lstSize;
    TColorPickerButton *cpbFontColor;
    QCheckBox *chkBold;
    QCheckBox *chkItalic;
    QCheckBox *chkStrikeout;
    QCheckBox *chkUnderline;
    QRadioButton *optNormal;
    QRadioButton *optSubScript;
    QRadioButton *optSuperScript;
    QLabel *pnlSample;
    QPushButton *btnOK;
    QPushButton *btnCancel;
    QToolButton *btnHelp;

private:
    void lstFontListClick();
    void copySelectedFont(QLineEdit *box);
    void UpdateSample();
    void btnOKClick();

    bool m_colorChosen = false;
};

// Runs the font dialog. On Cool: the start tags and the end tags to put around the
// selection.
bool InsertFontDialog(QString &startTags, QString &endTags);
