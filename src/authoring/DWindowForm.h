#pragma once
// The DHTML window designer: a tool window beside the main window that designs a floating
// window drawn by the ROZizUze.js library. The properties sit on five pages on the left; on
// the right the preview, the generated script and how to use it on a page. Designs are saved
// as *.dwd files with their script (*.js) beside them. Each designer previews in a folder of
// its own under the private temporary folder, which goes when the designer closes.

#include "authoring/DWindowDesign.h"
#include "authoring/DWindowPreview.h"

#include <QMainWindow>
#include <QMap>
#include <QTimer>

#include <memory>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTabWidget;
class QTemporaryDir;
class QToolBar;

class TfrmDwindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit TfrmDwindow(QWidget *owner = nullptr);
    ~TfrmDwindow() override;

    // The design as the controls hold it.
    DWindow::Values values() const;
    // Puts a design into the controls without refreshing in between.
    void setValues(const DWindow::Values &values);
    // The control of a property key (a spin box, list, check box, edit box or colour panel).
    QWidget *control(const QString &key) const { return m_controls.value(key); }

    QString fileName() const { return m_fileName; }
    bool isUntitled() const { return m_untitled; }
    // The design differs from the one last saved, opened or created.
    bool isChanged() const;
    bool refreshPending() const { return m_refreshTimer.isActive(); }
    // The folder the preview page, the library, its pictures and myWindow.js are in.
    QString previewFolder() const;
    QString previewPage() const;

    // The file commands; false when nothing was done (cancelled or failed).
    bool New();
    bool Open();
    bool OpenFile(const QString &path);
    bool Save();
    bool SaveAs();
    bool SaveToFile(const QString &path);
    // Builds the script, shows it and the preview; stops a pending refresh.
    void RefreshPreview();
    void PreviewInDefaultBrowser();
    // The Yes/No/Cancel question about a changed design; true when the caller may go on.
    bool askSaveChanges();

    QTabWidget *pcProperties;
    QTabWidget *pcMain;
    QLabel *pnlStatus;
    QPlainTextEdit *memoScript;
    QLabel *lblStep1;
    QLabel *lblStep2;
    QPlainTextEdit *memoStep3;
    QComboBox *cboHowTo;
    QPlainTextEdit *memoHowTo;
    QToolBar *toolBar;
    QToolBar *pagesBar;
    QAction *actNew;
    QAction *actOpen;
    QAction *actSave;
    QAction *actSaveAs;
    QAction *actExit;
    QAction *actPreview;
    QAction *actRefreshPreview;
    QAction *actPreviewInBrowser;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildMenus();
    void buildPages();
    void buildRightPages();
    QWidget *createControl(const DWindow::Property &property, QWidget *parent);
    void addRow(QWidget *page, class QFormLayout *form, const QString &key, const QString &label);
    void addFontButton(QWidget *page, class QVBoxLayout *layout, const QString &prefix);
    void propertyChanged();
    void windowNameChanged();
    // Says when the typed window name cannot be used; the name stays in the box for the user
    // to change. True when it can be used.
    bool checkWindowName();
    // checkWindowName before a save, which a refused name stops; the box gets the focus then.
    bool nameReadyToSave();
    void editText(const QString &key);
    void browseImage(const QString &key);
    void editFont(const QString &prefix);
    void applyDesign(const DWindow::Values &values);
    void updateCaption();
    void updateHowTo();
    void updateSnippet();
    void showPreviewStatus(const QString &text);
    QString memoScriptText() const;
    bool preparePreviewFolder();
    QString designDialogFolder() const;
    void reportWriteError(const QString &path, const QString &reason);
    // Copies the library and the shipped pictures the design uses into the folder; false
    // when one could not be written (reported).
    bool saveCompanions(const QString &folder);

    QMap<QString, QWidget *> m_controls;
    DWindowPreviewPane m_preview;
    std::unique_ptr<QTemporaryDir> m_folder;
    QTimer m_refreshTimer;
    QString m_fileName;
    bool m_untitled = true;
    bool m_loading = false;
    bool m_shownOnce = false;
    bool m_closing = false;
    DWindow::Values m_saved;
    // The last usable window name: the script keeps it while the box holds one that is not
    // (such as "in" on the way to "infoWin").
    QString m_windowName = DWindow::DefaultWindowName;
    // The refused name last reported, so that moving the focus about does not say it again.
    QString m_reportedName;
};

// Opens a new, independent designer beside the owner and returns at once.
TfrmDwindow *ShowDHTMLWindowDesigner(QWidget *owner = nullptr);
// The designers open now.
QList<TfrmDwindow *> openDHTMLWindowDesigners();
// Closes every designer, each asking about a changed design; false when one was kept open.
bool CloseDHTMLWindowDesigners();
