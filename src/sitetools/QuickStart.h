#pragma once
// The quick-start wizard: a complete new page from a title, body colours, a background
// picture, link styles, search-engine meta tags, a redirect and scrollbar colours, with
// a live preview of the colours and named colour schemes shared with the page-properties
// dialog. The form only fills a QuickStartState; the pages come from QuickStartPage.

#include "sitetools/QuickStartPage.h"

#include <QDialog>
#include <QString>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTextBrowser;
class TColorPickerButton;

class TfrmQuickStart : public QDialog
{
public:
    explicit TfrmQuickStart(QWidget *owner = nullptr);

    QuickStartState state() const;
    // The picture chosen (its full path), empty when none.
    QString picturePath() const { return m_picturePath; }
    // Takes a picture as the browse dialog does once a file is confirmed.
    void choosePicture(const QString &file);
    void chooseScheme(int index);
    void saveScheme();
    void saveSchemeAs();
    void deleteScheme();

    QTabWidget *pcQuickStart;
    QLineEdit *txtTitle;
    TColorPickerButton *cpbBackground;
    TColorPickerButton *cpbText;
    TColorPickerButton *cpbLink;
    TColorPickerButton *cpbVisited;
    TColorPickerButton *cpbActive;
    QLineEdit *txtImage;
    QPushButton *btnBrowse;
    QCheckBox *chkDontUnderline;
    QCheckBox *chkHover;
    QTextBrowser *htmlPreview;
    QComboBox *cboScheme;
    QPushButton *btnSave;
    QPushButton *btnSaveAs;
    QPushButton *btnDelete;
    QLineEdit *txtMetaDesc;
    QLineEdit *txtMetaKeywords;
    QCheckBox *chkPageRedirect;
    QLineEdit *txtRedirectSeconds;
    QLineEdit *txtRedirectURL;
    QCheckBox *chkCustomScrollbars;
    QComboBox *cboSBType;
    TColorPickerButton *cpbScrollbarColor;
    TColorPickerButton *cpbArrowColor;
    TColorPickerButton *cpbBorderColor;
    TColorPickerButton *cpbBKGColor;
    TColorPickerButton *cpbShadowColor;
    QCheckBox *chkOnDemand;
    QPushButton *btnOK;
    QPushButton *btnCancel;
    QPushButton *btnHelp;

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QWidget *buildBasicPage();
    QWidget *buildAdvancedPage();
    QWidget *buildScrollbarPage();
    void setPageColors(const QuickStartState &colors);
    void updateSchemeButtons();
    void updateRedirectStates();
    void updateScrollbarStates();
    void browsePicture();
    void refreshPreview();

    QList<QWidget *> m_redirectControls;
    QString m_picturePath;
};

// On Cool: the new page and whether to open it with the live preview on.
bool RunQuickStart(QString &pageText, bool &preview);
