#pragma once
// The Preferences dialog: seven pages of settings. It fills its controls from
// PreferenceValues when made and writes them back on "Cool"; the browser entries and the
// highlighting scripts are applied the moment they are changed and stay when the dialog is
// cancelled.

#include "shell/PreferencesModel.h"

#include <QDialog>

#include <array>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QToolButton;

struct PreferencesHooks {
    // The user's list of file types kept from the preview, read and (on "Cool") written.
    QString *nonPreviewUser = nullptr;
    // A highlighting script was changed: open editors reload it.
    std::function<void()> highlightingChanged;
};

class TfrmPreferences : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmPreferences(QWidget *owner = nullptr, const PreferencesHooks &hooks = {});

    // The page whose objectName equals the name is shown; any other name shows "&General".
    void setStartPage(const QString &pageName);

    // Controls (objectName = member name).
    QTabWidget *pcPreferences = nullptr;
    QWidget *tsGeneral = nullptr, *tsFiles = nullptr, *tsTesting = nullptr, *tsApps = nullptr;
    QWidget *tsDirs = nullptr, *tsToolbars = nullptr, *tsHighlighting2 = nullptr;

    QRadioButton *optOpenNone = nullptr, *optOpenNew = nullptr, *optOpenLast = nullptr;
    QCheckBox *chkAutoSpell = nullptr;
    QLineEdit *txtProperCaseChars = nullptr;
    QRadioButton *optResAuto = nullptr, *optResDock = nullptr, *optResMode = nullptr, *optResPin1 = nullptr;
    QRadioButton *optResMouseOver = nullptr, *optResMouseClick = nullptr;
    QRadioButton *optModeDesign = nullptr, *optModeCoder = nullptr;
    QRadioButton *optTypeHTML = nullptr, *optTypeXHTML = nullptr;
    QCheckBox *chkHideVisualTab = nullptr, *chkHidePreview = nullptr, *chkShowSwitchAlert = nullptr;
    QCheckBox *chkAlertSounds = nullptr, *chkShowStartupTips = nullptr, *chkForceSave = nullptr;
    QCheckBox *chkWordWrap = nullptr;

    QLineEdit *txtExtHTML = nullptr, *txtExtServer = nullptr, *txtExtText = nullptr, *txtExtImage = nullptr;
    QLineEdit *txtExtSound = nullptr, *txtSaveAsUnix = nullptr, *txtNonPreviewFilesUser = nullptr;

    QListWidget *lstBrowsers = nullptr;
    QLabel *lblBrowserName = nullptr;
    QLineEdit *txtBrowserName = nullptr, *txtBrowserExe = nullptr;
    QToolButton *btnBrowser = nullptr;
    QCheckBox *chkCompress = nullptr;
    QPlainTextEdit *MemoCompress = nullptr;

    std::array<QLineEdit *, PreferenceValues::ApplicationCount> txtAppDesc{};
    std::array<QLineEdit *, PreferenceValues::ApplicationCount> txtAppExe{};
    QLineEdit *statAreamark = nullptr;
    QToolButton *btnAreamark = nullptr;

    QLineEdit *txtWorkingFolder = nullptr, *txtImagesFolder = nullptr, *txtBackgroundFolder = nullptr;
    QLineEdit *txtSoundsFolder = nullptr;
    QCheckBox *chkPromptImage = nullptr, *chkPromptSaving = nullptr;

    QListWidget *lstToolbars = nullptr;
    QPushButton *btnDelete = nullptr, *btnRename = nullptr;
    QCheckBox *chkSaveToolbar = nullptr;

    QComboBox *cboHighlightType = nullptr;
    QPushButton *btnEditorOptions = nullptr;

    QPushButton *btnOK = nullptr, *btnCancel = nullptr;
    QToolButton *btnHelp = nullptr;

    // The values the controls show now.
    PreferenceValues values() const;
    // Runs "Modify..." for the highlighter chosen in cboHighlightType.
    void btnEditorOptionsClick();
    // The toolbar page's list, read afresh from the program folder.
    void fillToolbarList();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QWidget *buildGeneral();
    QWidget *buildFiles();
    QWidget *buildTesting();
    QWidget *buildApps();
    QWidget *buildDirs();
    QWidget *buildToolbars();
    QWidget *buildHighlighting();
    void showValues(const PreferenceValues &v);
    void updateModeControls();
    void browserSelected();
    void browserNameEdited(const QString &text);
    void chooseBrowser();
    void chooseApplication(int row);
    void chooseAreamark();
    void chooseFolder(QLineEdit *field, const QString &kind);
    void deleteLayout();
    void renameLayout();
    void save();

    PreferencesHooks m_hooks;
    PreferenceValues m_loaded;
    QString m_startPage;
    bool m_compressFilled = false;
    bool m_toolbarsFilled = false;
};

// Runs the dialog modally on the named page; true when the user pressed "Cool".
bool ShowPreferences(const QString &pageName, QWidget *owner = nullptr, const PreferencesHooks &hooks = {});
