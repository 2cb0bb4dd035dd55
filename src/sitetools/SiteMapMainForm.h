#pragma once
// "Tessaline Linkchart": the site map wizard. Page 0 gathers the index page, file types
// and what to ignore; page 1 scans the folder; page 2 shows the results tree for editing;
// page 3 chooses the output, colours, format and options; page 4 writes the map.

#include "sitetools/MapProfile.h"

#include <QDialog>
#include <QHash>
#include <QIcon>
#include <QList>
#include <QPixmap>

#include <array>

#include <functional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListView;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTextBrowser;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;
class SiteMapScanner;
class TColorPickerButton;

// The file and folder questions the wizard asks; tests answer them without dialogs. (Names
// to save under come from the program's save dialog, commandDialogs().saveFileName.)
struct SiteMapFileChooser {
    std::function<QString(QWidget *, const QString &caption, const QString &start, const QString &filter)> openFile;
    std::function<QStringList(QWidget *, const QString &caption, const QString &start, const QString &filter)>
        openFiles;
    std::function<QString(QWidget *, const QString &caption, const QString &start)> folder;
};
// The chooser wizards use; null restores the desktop dialogs.
void setSiteMapFileChooser(const SiteMapFileChooser *chooser);

class TfrmSiteMapMain : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmSiteMapMain(QWidget *owner = nullptr);
    ~TfrmSiteMapMain() override;

    // The profile named by the caller; loaded at the first showing when it exists.
    void setProfileFile(const QString &path) { m_profileFile = path; }
    // Enables "Open as New Document in Tessaline HTML Editor".
    void enableEditorOutput(bool on);

    const TMapProfile &profile() const { return m_profile; }
    TSiteMapSettings &settings() { return m_settings; }
    int currentPage() const { return m_page; }
    QString generatedText() const { return m_generated; }
    bool isScanning() const;

    void LoadMapProfile(const QString &path);
    bool SaveMapProfile();
    bool SaveMapProfileAs();

    // The tree as the generator sees it.
    QList<SiteMapNode> mapNodes() const;

    // Header, pages and buttons.
    QLabel *lblHeader = nullptr;
    QStackedWidget *pcMain = nullptr;
    QWidget *tsInformation = nullptr;
    QWidget *tsStatus = nullptr;
    QWidget *tsResults = nullptr;
    QWidget *tsOutputSettings = nullptr;
    QWidget *tsOutputStatus = nullptr;
    QPushButton *btnNext = nullptr;
    QPushButton *btnBack = nullptr;
    QPushButton *btnCancel = nullptr;
    QPushButton *btnOpenProfile = nullptr;
    QPushButton *btnSaveProfile = nullptr;
    QPushButton *btnSaveProfileAs = nullptr;

    // Page 0.
    QLineEdit *editIndex = nullptr;
    QPushButton *RzBitBtn2 = nullptr;
    QLineEdit *editFileTypes = nullptr;
    QPushButton *RzBitBtn1 = nullptr;
    QListWidget *lstIgnoreFolders = nullptr;
    QPushButton *btnAddFolder = nullptr;
    QPushButton *btnRemoveFolder = nullptr;
    QListWidget *lstIgnoreFiles = nullptr;
    QPushButton *btnFileAdd = nullptr;
    QPushButton *btnFileRemove = nullptr;
    QCheckBox *chkUsePageTitles = nullptr;
    QCheckBox *chkLoadLast = nullptr;

    // Page 1.
    QLabel *lblStatusTitle = nullptr;
    QLabel *imgGlobe = nullptr;
    QLabel *lblLookingIn = nullptr;
    QLabel *lblFileFound = nullptr;
    QLabel *lblFileCount = nullptr;
    QListView *memoFiles = nullptr; // the scan's log: one line per folder and listed file

    // Page 2.
    QTreeWidget *tvMap = nullptr;
    QLabel *lblLinkFileName = nullptr;

    // Page 3.
    QRadioButton *rbOutputFile = nullptr;
    QLineEdit *editOutputFile = nullptr;
    QPushButton *btnOutputFileBrowse = nullptr;
    QRadioButton *rbOutputEditor = nullptr;
    QRadioButton *rbOutputClipBoard = nullptr;
    QRadioButton *rbOutputInsert = nullptr;
    QLineEdit *editOutputInsert = nullptr;
    QPushButton *btnOutputInsertBrowse = nullptr;
    QLabel *lblInsertHelp = nullptr;
    QGroupBox *grpColors = nullptr;
    TColorPickerButton *clrBackground = nullptr;
    TColorPickerButton *clrText = nullptr;
    TColorPickerButton *clrLink = nullptr;
    TColorPickerButton *clrVisited = nullptr;
    TColorPickerButton *clrActive = nullptr;
    QPushButton *btnResetColors = nullptr;
    QTextBrowser *htmlPreview = nullptr;
    QRadioButton *rbFormatList = nullptr;
    QRadioButton *rbFormatParagraph = nullptr;
    QCheckBox *chkClassAttribs = nullptr;
    QCheckBox *chkAddImages = nullptr;
    QCheckBox *chkNoFolderImages = nullptr;
    QCheckBox *chkNoFolderLinks = nullptr;

    // Page 4.
    QLabel *lblGeneratingType = nullptr;
    QProgressBar *pbGenerate = nullptr;
    QLabel *lblGenStatus = nullptr;
    QLabel *lblResult = nullptr;
    QPlainTextEdit *memoGenerated = nullptr;
    QPushButton *btnViewOutputFile = nullptr;
    QPushButton *btnCopyToClipboard = nullptr;

public slots:
    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildInformationPage();
    QWidget *buildStatusPage();
    QWidget *buildResultsPage();
    QWidget *buildOutputSettingsPage();
    QWidget *buildOutputStatusPage();
    QPushButton *tagButton(const QString &caption, const char *name, int tag, QWidget *parent);

    void ButtonClick();
    void showPage(int page);
    void nextPage();
    void previousPage();
    bool checkOutputPaths();
    void firstActivation();
    void profileToControls();
    void setCaption();
    void setModified();
    bool SaveProfilePrompt();
    void openProfile();
    QString indexFolder() const;
    QString profilesFolder() const;

    // Page 0 actions.
    void browseIndex();
    void resetFileTypes();
    void addIgnoreFolder();
    void addIgnoreFiles();
    void removeSelected(QListWidget *list);
    void storeIgnoreLists();
    void indexChanged(const QString &text);

    // Page 1: the scan.
    void ScanSiteFolder();
    void scanLookingIn(const QString &folder, bool ignored);
    void scanFileListed(const QString &path);
    void scanFolderSkipped(const QString &folder, const QString &reason);
    // The scan's log lines and labels go to the page in batches, a few times a second.
    void logLine(const QString &line);
    void showScanProgress();
    void AddSiteMapNode(const TDataRec &record, int picture);
    void scanFinished(int filesFound, bool stopped);
    QTreeWidgetItem *FindFolderNode(const QString &folder) const;
    void RemoveEmptyFolders();

    // Page 2.
    void showSelectedFile();
    void editItemProperties(QTreeWidgetItem *item);
    void deleteSelectedNodes();
    void treeContextMenu(const QPoint &pos);

    // Page 3.
    void outputTypeChosen(TMapOutputType type);
    void updateOutputControls();
    void browseOutputFile(bool insert);
    void insertInstructions();
    void resetColors();
    // Shows a profile colour on its picker: NoMapColor as the picker's "None".
    static void setPickerColor(TColorPickerButton *button, ColorValue color);
    void refreshPreview();

    // Page 4.
    void WriteSiteMapOutput();
    void viewOutputFile();
    void copyOutput();

    TMapProfile m_profile;
    TSiteMapSettings m_settings;
    QString m_profileFile;
    QString m_generated;
    QString m_folderDialogRoot;
    int m_page = 0;
    bool m_loading = false;
    bool m_activated = false;
    bool m_editorOutput = false;
    bool m_closeAnswered = false;
    SiteMapScanner *m_scanner = nullptr;
    QHash<QString, QTreeWidgetItem *> m_folderNodes;
    QList<QTreeWidgetItem *> m_scannedTop; // the scan's top nodes, until they join tvMap
    std::array<QIcon, 3> m_nodeIcons; // folder, file, image: one each, shared by every row
    QStringList m_skippedFolders;     // folders the scan could not read, with the reason
    QStringList m_pendingLog;         // log lines not shown yet
    class ScanLog;
    ScanLog *m_scanLog = nullptr;     // memoFiles' lines
    QString m_lookingIn;              // the folder and file the labels are to show
    QString m_fileFound;
    QTimer *m_progressTimer = nullptr;
    bool m_outputFollowsIndex = false; // the output file was filled in from the index page
    QList<QPixmap> m_globe;
    int m_globeFrame = 0;
    QTimer *m_globeTimer = nullptr;
    int m_filesFound = 0;
    int m_foldersFound = 0;
};

// Runs the wizard (profilePath may be empty). True only for "Open as New Document":
// pageText gets the page and outputFile the index folder + "sitemap.html". Otherwise
// false; after a confirmed run with another output the out-parameters still get the text
// and the file written.
bool ExecuteSiteMap(const QString &profilePath, QString &pageText, QString &outputFile);
