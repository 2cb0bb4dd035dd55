#pragma once
// The style prompt: a new rule for a class or for an HTML tag; Cool runs the style sheet
// wizard for its declarations.

#include <QDialog>
#include <QString>

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

class TfrmStylePrompt : public QDialog
{
public:
    explicit TfrmStylePrompt(QWidget *owner = nullptr);

    // The folder whose *.ttg files name the tags offered (the data folder's tagdata/).
    void setTagFolder(const QString &folder) { m_tagFolder = folder; }

    QString Prefix;
    // Filled by Cool once the wizard was confirmed.
    QString Selector;
    QString Declarations;

    QRadioButton *optClass;
    QLineEdit *txtClass;
    QRadioButton *optTag;
    QComboBox *cboTags;
    QPushButton *btnOk;
    QPushButton *btnCancel;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void fillTags();
    void optionClick();
    void btnOkClick();

    QString m_tagFolder;
    bool m_tagsFilled = false;
};

// The tag names of the *.ttg files in a folder, sorted, without the extension.
QStringList StyleTagNames(const QString &folder);

// On Cool with a confirmed wizard: the selector and the declarations.
bool ExecuteStylePrompt(const QString &prefix, QString &selector, QString &declarations);
