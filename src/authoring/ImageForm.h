#pragma once
// The image dialog: a picture picked in a folder browser, a live preview, size,
// alignment, border, alt text and an optional link, optionally a thumbnail made from
// the picture. Cool offers to copy a picture from outside the working folder into it;
// the entry routine then builds the element (BuildImageMarkup).

#include "authoring/ImageMarkup.h"

#include <QDialog>
#include <QSize>
#include <QString>

#include <functional>

class FolderBrowser;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QTextBrowser;
class QToolButton;
class TURLLinks;

class TfrmImage : public QDialog
{
public:
    explicit TfrmImage(QWidget *owner = nullptr);
    ~TfrmImage() override;

    // The history offered in the link box and extended by Cool; may be none.
    void setLinks(TURLLinks *links) { m_links = links; }
    // The active document: the base its addresses are relative to (empty while it was
    // never saved) and its preview file, which link browsing starts beside.
    void setDocument(const QString &urlBase, const QString &documentFile);
    void setAbsolute(bool absolute) { m_absolute = absolute; }

    // The working-folder prompt: 6 copy the picture there, 7 use it where it is, other
    // values cancel. By default the prompt window; tests may answer in its place.
    std::function<int(const QString &picture)> askWorkingFolder;

    // The dialog's values as the markup builder takes them.
    ImageValues values() const;
    QString picturePath() const;
    QSize naturalSize() const { return m_natural; }
    // Why the picture picked was refused as damaged or too large; empty when it was not.
    const QString &refusal() const { return m_refusal; }

    FolderBrowser *browser = nullptr;
    QTextBrowser *htmlPreview = nullptr;
    QTabWidget *tabs = nullptr;
    QLabel *lblActualPath = nullptr;
    QLineEdit *txtImage = nullptr;
    QLineEdit *txtWidth = nullptr;
    QLineEdit *txtHeight = nullptr;
    QPushButton *btnReset = nullptr;
    QCheckBox *chkIncludeSize = nullptr;
    QComboBox *cboAlign = nullptr;
    QSpinBox *txtBorder = nullptr;
    QLineEdit *txtAltText = nullptr;
    QComboBox *cboLinkTo = nullptr;
    QToolButton *btnBrowse = nullptr;
    QCheckBox *chkCreateThumbnail = nullptr;
    QLineEdit *txtTNSuffix = nullptr;
    QSpinBox *spinTNWidth = nullptr;
    QSpinBox *spinTNHeight = nullptr;
    QRadioButton *optFormatGIF = nullptr;
    QRadioButton *optFormatJPEG = nullptr;
    QComboBox *cboJPGQuality = nullptr;
    QCheckBox *chkTNLinkToOrginal = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancel = nullptr;
    QToolButton *btnHelp = nullptr;
    QPushButton *btnGetFree = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    QWidget *buildGeneralTab();
    QWidget *buildThumbnailTab();
    void FilesListSelectItem(const QString &path);
    void RefreshPreview();
    void UpdateThumbnailControls();
    void btnResetClick();
    void btnBrowseClick();
    void btnOKClick();
    bool MakeThumbnail();
    bool CheckWorkingFolder();
    void setPicturePath(const QString &path);

    TURLLinks *m_links = nullptr;
    QString m_urlBase;
    QString m_documentFile;
    bool m_absolute = false;
    bool m_shown = false;
    QSize m_natural{0, 0};
    QString m_source;        // the picture picked in the list
    QString m_refusal;       // why the picture picked was refused as damaged or too large
    QString m_madeThumbnail; // the thumbnail this dialog wrote, replaced without asking
};

// Runs the image dialog; on Cool markup gets the element. absolute: the visual view is
// live, so the element is positioned absolutely. urlBase and documentFile describe
// the active document (see TfrmImage::setDocument); documentFile is the saved page's
// own file, where the link browsing starts.
bool InsertImageDialog(QString &markup, bool absolute, const QString &urlBase = QString(),
                       const QString &documentFile = QString());
