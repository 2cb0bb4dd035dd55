#pragma once
// The "Document Properties" dialog: a page's title, its four body colours and its
// background picture, with a live preview and named colour schemes kept as "*.tcs"
// files in the program folder.
//
// It runs either on the whole page text (the code view: it reads the title and the body
// start tag and writes them back on Cool) or on separate values (the visual view: the
// caller reads them from the visual editor and writes them back).

#include "sitetools/DocPropText.h"

#include <QDialog>
#include <QString>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTextBrowser;
class QToolButton;

// Save As of a colour scheme, for this dialog and the quick-start wizard: asks for the
// scheme's name, and before replacing the scheme file of that name; writes the colours
// and selects the scheme in the list (added once: a scheme replaced is not listed twice).
// Failures are shown captioned caption. True when the scheme was saved.
bool SaveColorSchemeAs(QComboBox *schemes, const DocProps::BodyColors &colors, QWidget *owner, const QString &caption);

class TfrmDocProps : public QDialog
{
public:
    explicit TfrmDocProps(QWidget *owner = nullptr);

    // Code mode: the page text and the document's path (may be empty).
    void setPage(const QString &page, const QString &documentPath);
    // Fields mode.
    void setFields(const QString &documentPath, const DocProps::BodyColors &colors, const QString &title,
                   const QString &backgroundImage);

    DocProps::BodyColors colors() const { return m_colors; }
    // Sets all four colours, as a scheme does; they count as chosen by the user.
    void setColors(const DocProps::BodyColors &colors);
    // One colour, as its colour button does after the colour dialog.
    void setColor(DocProps::BodyField field, ColorValue color);
    // The body attributes the user set since the page or values were loaded.
    DocProps::FieldsSet fieldsSet() const { return m_set; }
    QString title() const;
    // The background value to write: the picture last chosen with the button (relative
    // to the document when it has a path), else the value the page or caller gave.
    QString backgroundValue() const;
    // Code mode, after Cool: the edited page.
    QString page() const { return m_page; }
    QString baseFolder() const { return m_baseFolder; }
    // The full path of the background picture.
    QString imagePath() const { return m_imagePath; }

    // What the picture button does once a file was chosen.
    void choosePicture(const QString &file);
    // The scheme list's actions.
    void chooseScheme(int index);
    void saveScheme();
    void saveSchemeAs();
    void deleteScheme();
    // The preview's picture, as a local file path (empty when none is found).
    QString previewPicture() const;

    QLineEdit *txtTitle;
    QPushButton *btnBackground;
    QPushButton *btnText;
    QPushButton *btnLink;
    QPushButton *btnVisited;
    QLineEdit *txtImage;
    QToolButton *btnImage;
    QComboBox *cbSchemes;
    QPushButton *btnSaveScheme;
    QPushButton *btnSaveSchemeAs;
    QPushButton *btnDeleteScheme;
    QTextBrowser *htmlPreview;
    QPushButton *btnOK;
    QPushButton *btnCancel;
    QToolButton *btnHelp;

private:
    void setBaseFolder(const QString &documentPath);
    void pickColor(DocProps::BodyField field);
    void showColors();
    void updateSchemeButtons();
    void browsePicture();
    void drawPreview();
    void btnOKClick();

    bool m_codeMode = false;
    QString m_page;
    QString m_documentPath;
    QString m_baseFolder;
    DocProps::BodyColors m_colors;
    QString m_imagePath;
    QString m_givenBackground; // as the page or caller had it
    bool m_pictureChosen = false;
    DocProps::FieldsSet m_set = {};
};

// Code mode. After Cool the page text is the edited text and the result is true;
// otherwise the text is unchanged and the result false.
bool ExecuteDocProps(QString &pageText, const QString &documentPath);

// Fields mode. Colours come in as colour text (empty reads as black) and go out as
// "#RRGGBB"; the title as typed; the background as the page had it or, after a picture
// was chosen, that picture relative to the document (its path when none was given).
// *set, when given, tells which of the values the user set.
bool ExecuteDocPropsFields(const QString &documentPath, QString &backgroundColor, QString &textColor,
                           QString &backgroundImage, QString &title, QString &visitedColor, QString &linkColor,
                           DocProps::FieldsSet *set = nullptr);
