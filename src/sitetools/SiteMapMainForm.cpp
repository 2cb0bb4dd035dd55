/*
 * Runs a five-page site map wizard in a dialog. The user picks an index page, file types and
 * ignore lists; a SiteMapScanner then reports progress through signals and hands each found node
 * to AddSiteMapNode; later pages set and write the output. A QStackedWidget holds the pages,
 * showPage sets the header and button states from tables, and nextPage checks input before
 * starting the scan on page 1 or the output on page 4. Every button carries an integer "tag"
 * property that ButtonClick switches on. Control handlers write into m_profile, and m_loading
 * stops programmatic filling from marking the profile modified.
 */
#include "authoring/ColorPickerButton.h"
#include "sitetools/SiteMapFormParts.h"

#include "authoring/DialogSupport.h"
#include "core/TextCodec.h"
#include "platform/AppPaths.h"
#include "platform/Prompts.h"
#include "shell/CommandDialogs.h"
#include "shell/FormWidgets.h"
#include "sitetools/GlobeFrames.h"
#include "sitetools/SiteMapItemForm.h"
#include "sitetools/SiteMapScan.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QColorDialog>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTextBrowser>
#include <QTimer>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

#include <memory>

using namespace SiteMapFormParts;

namespace
{

QStringList splitLines(const QString &text)
{
    // CRLF is turned into LF first, so lists stored joined with kCrLf come back one entry per
    // line; SkipEmptyParts drops blank lines, and an empty string gives an empty list.
    QString t = text;
    t.replace(kCrLf, QStringLiteral("\n"));
    return t.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

} // namespace

// ---- The window ---------------------------------------------------------------------------

TfrmSiteMapMain::TfrmSiteMapMain(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmSiteMapMain"));
    setAccessibleName(kTitle);
    setMinimumSize(640, 500);
    // The explicit flags give the dialog a maximize button next to the close button.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                   Qt::WindowCloseButtonHint);

    // The scanner is a child of the window, so Qt deletes it with the window; its signals update
    // the status page and fill the tree.
    m_scanner = new SiteMapScanner(this);
    connect(m_scanner, &SiteMapScanner::lookingIn, this, &TfrmSiteMapMain::scanLookingIn);
    connect(m_scanner, &SiteMapScanner::fileListed, this, &TfrmSiteMapMain::scanFileListed);
    connect(m_scanner, &SiteMapScanner::folderSkipped, this, &TfrmSiteMapMain::scanFolderSkipped);
    connect(m_scanner, &SiteMapScanner::nodeFound, this, &TfrmSiteMapMain::AddSiteMapNode);
    connect(m_scanner, &SiteMapScanner::finished, this, &TfrmSiteMapMain::scanFinished);

    auto *layout = new QVBoxLayout(this);
    auto *header = new QHBoxLayout;
    auto *logo = new QLabel(this);
    logo->setObjectName(QStringLiteral("imgHeader"));
    logo->setAccessibleName(kTitle);
    // value(0) yields a null pixmap instead of failing if no frames come back.
    logo->setPixmap(GlobeFrames::frames(48).value(0));
    header->addWidget(logo);
    lblHeader = boldLabel(kTitle, this);
    lblHeader->setObjectName(QStringLiteral("lblHeader"));
    lblHeader->setAccessibleName(QStringLiteral("Wizard step"));
    header->addWidget(lblHeader, 1);
    layout->addLayout(header);

    pcMain = new QStackedWidget(this);
    pcMain->setObjectName(QStringLiteral("pcMain"));
    pcMain->setAccessibleName(QStringLiteral("Wizard pages"));
    tsInformation = buildInformationPage();
    tsStatus = buildStatusPage();
    tsResults = buildResultsPage();
    tsOutputSettings = buildOutputSettingsPage();
    tsOutputStatus = buildOutputStatusPage();
    // Pages are added in this order so their stack indices 0 to 4 match the tables in showPage and
    // the m_page checks in nextPage.
    for (QWidget *page : {tsInformation, tsStatus, tsResults, tsOutputSettings, tsOutputStatus})
        pcMain->addWidget(page);
    layout->addWidget(pcMain, 1);

    auto *buttons = new QHBoxLayout;
    // Profile buttons sit on the left and wizard buttons on the right, split by the stretch.
    btnOpenProfile = tagButton(QStringLiteral("&Open..."), "btnOpenProfile", TagOpenProfile, this);
    btnOpenProfile->setToolTip(QStringLiteral("Open Saved Profile"));
    btnSaveProfile = tagButton(QStringLiteral("&Save"), "btnSaveProfile", TagSaveProfile, this);
    btnSaveProfile->setToolTip(QStringLiteral("Save Profile"));
    btnSaveProfileAs = tagButton(QStringLiteral("Sa&ve As..."), "btnSaveProfileAs", TagSaveProfileAs, this);
    btnSaveProfileAs->setToolTip(QStringLiteral("Save Profile As"));
    btnBack = tagButton(QStringLiteral("&Back"), "btnBack", TagBack, this);
    btnNext = tagButton(QStringLiteral("&Next"), "btnNext", TagNext, this);
    btnCancel = tagButton(QStringLiteral("Cancel"), "btnCancel", TagCancel, this);
    for (QPushButton *b : {btnOpenProfile, btnSaveProfile, btnSaveProfileAs})
        buttons->addWidget(b);
    buttons->addStretch();
    for (QPushButton *b : {btnBack, btnNext, btnCancel})
        buttons->addWidget(b);
    layout->addLayout(buttons);

    m_progressTimer = new QTimer(this);
    // Single-shot, so each start gives exactly one showScanProgress call 100 ms later.
    m_progressTimer->setSingleShot(true);
    m_progressTimer->setInterval(100);
    connect(m_progressTimer, &QTimer::timeout, this, &TfrmSiteMapMain::showScanProgress);

    m_globeTimer = new QTimer(this);
    m_globeTimer->setInterval(90);
    // Advances the globe one frame every 90 ms and wraps with the modulo, e.g. with 12 frames
    // frame 11 goes back to 0; m_globe stays empty until firstActivation loads it, hence the early
    // return.
    connect(m_globeTimer, &QTimer::timeout, this, [this] {
        if (m_globe.isEmpty())
            return;
        m_globeFrame = (m_globeFrame + 1) % int(m_globe.size());
        imgGlobe->setPixmap(m_globe.at(m_globeFrame));
    });

    // The default file types are filled under m_loading so the edit's handler doesn't count them
    // as a user change.
    m_loading = true;
    editFileTypes->setText(m_profile.FileTypes);
    profileToControls();
    m_loading = false;
    showPage(0);
    // Cleared again after the controls are filled so a fresh window starts unmodified and closing
    // it asks nothing.
    m_profile.Modified = false;
    setCaption();
    resizeToDesign(this, QSize(700, 560));
}

TfrmSiteMapMain::~TfrmSiteMapMain()
{
    // The scan stops first so no more nodes arrive while the items in m_scannedTop are deleted;
    // the settings, LastFile among them, are saved on every destruction.
    m_scanner->stop();
    qDeleteAll(m_scannedTop);
    SaveSiteMapSettings(m_settings);
}

// Creates a non-auto-default button routed to ButtonClick; the accessible name drops ampersands
// and ellipses, e.g. "Sa&ve As..." becomes "Save As".
QPushButton *TfrmSiteMapMain::tagButton(const QString &caption, const char *name, int tag, QWidget *parent)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    QString accessible = caption;
    accessible.remove(QLatin1Char('&'));
    accessible.remove(QStringLiteral("..."));
    button->setAccessibleName(accessible.trimmed());
    button->setProperty("tag", tag);
    button->setAutoDefault(false);
    connect(button, &QPushButton::clicked, this, &TfrmSiteMapMain::ButtonClick);
    return button;
}

// ---- Buttons and pages --------------------------------------------------------------------

void TfrmSiteMapMain::ButtonClick()
{
    // sender() identifies the clicked button; a call from anything other than a QPushButton does
    // nothing.
    auto *button = qobject_cast<QPushButton *>(sender());
    if (!button)
        return;
    switch (button->property("tag").toInt()) {
    case TagNext:
        nextPage();
        break;
    case TagBack:
        previousPage();
        break;
    case TagCancel:
        // A running scan is stopped before anything closes.
        m_scanner->stop();
        // The same button accepts when its caption reads Close and rejects otherwise, and
        // ExecuteSiteMap uses a result only from an accepted window.
        if (btnCancel->text() == QLatin1String("Close"))
            accept();
        else
            reject();
        break;
    case TagOpenProfile:
        openProfile();
        break;
    case TagSaveProfile:
        // An untitled profile has no file of its own yet, so Save acts as Save As.
        if (m_profile.FileName == QLatin1String(UntitledMapProfile))
            SaveMapProfileAs();
        else
            SaveMapProfile();
        break;
    case TagAddFolder:
        addIgnoreFolder();
        break;
    case TagRemoveFolder:
        removeSelected(lstIgnoreFolders);
        break;
    case TagResetTypes:
        resetFileTypes();
        break;
    case TagBrowseIndex:
        browseIndex();
        break;
    case TagOutputBrowse:
        browseOutputFile(false);
        break;
    case TagInsertBrowse:
        browseOutputFile(true);
        break;
    case TagSaveProfileAs:
        SaveMapProfileAs();
        break;
    case TagResetColors:
        resetColors();
        break;
    case TagViewOutput:
        viewOutputFile();
        break;
    case TagFileAdd:
        addIgnoreFiles();
        break;
    case TagFileRemove:
        removeSelected(lstIgnoreFiles);
        break;
    case TagCopyOutput:
        copyOutput();
        break;
    default:
        break;
    }
}

// Clamps the page to 0..4, so showPage(7) shows page 4, then sets the header, the button states
// and the stack from the tables indexed by that page.
void TfrmSiteMapMain::showPage(int page)
{
    static const char *const titles[] = {"Gathering Information", "Processing Files", "Site Map Results",
                                         "Site Map Output File Settings", "Site Map Output File Creation"};
    // Back is off on pages 0 and 1, Next is off on pages 1 and 4, and pages 3 and 4 caption Next
    // as Finish.
    static const bool backOn[] = {false, false, true, true, true};
    static const bool nextOn[] = {true, false, true, true, false};
    m_page = qBound(0, page, 4);
    lblHeader->setText(kTitle + QStringLiteral(" - ") + QLatin1String(titles[m_page]));
    // Every page change restores the Cancel caption, undoing any Close caption.
    btnCancel->setText(QStringLiteral("Cancel"));
    btnCancel->setAccessibleName(QStringLiteral("Cancel"));
    btnBack->setEnabled(backOn[m_page]);
    btnNext->setEnabled(nextOn[m_page]);
    btnNext->setText(m_page >= 3 ? QStringLiteral("&Finish") : QStringLiteral("&Next"));
    btnNext->setAccessibleName(m_page >= 3 ? QStringLiteral("Finish") : QStringLiteral("Next"));
    pcMain->setCurrentIndex(m_page);
    // Entering the output settings page refreshes its controls and the preview from the current
    // profile and tree.
    if (m_page == 3) {
        updateOutputControls();
        refreshPreview();
    }
}

void TfrmSiteMapMain::nextPage()
{
    // Page 0 cannot move on without an existing index folder; a blank entry gives an empty folder
    // from indexFolder, which also fails isDir.
    if (m_page == 0 && !QFileInfo(indexFolder()).isDir()) {
        prompts().message(kTitle, QStringLiteral("The Index Page folder cannot be found, please enter a valid path."),
                          PromptIcon::Warning, PromptButtons::Ok, this);
        editIndex->setFocus();
        return;
    }
    // Finish on page 3 needs at least one top-level node and output paths that checkOutputPaths
    // accepts.
    if (m_page == 3) {
        if (tvMap->topLevelItemCount() == 0) {
            prompts().message(kTitle,
                              QStringLiteral("The site map is empty: no pages were found to list, so nothing "
                                             "was written."),
                              PromptIcon::Information, PromptButtons::Ok, this);
            return;
        }
        if (!checkOutputPaths())
            return;
    }
    // The page changes first so the status page is on screen while ScanSiteFolder runs and page 4
    // is shown before the output is written.
    showPage(m_page + 1);
    if (m_page == 1)
        ScanSiteFolder();
    else if (m_page == 4)
        WriteSiteMapOutput();
}

void TfrmSiteMapMain::previousPage()
{
    // Back from the results page skips the status page and returns to page 0; other pages go back
    // one.
    showPage(m_page == 2 ? 0 : m_page - 1);
}

bool TfrmSiteMapMain::checkOutputPaths()
{
    const QString index = indexFolder();
    const QString question = QStringLiteral(
        "The folder for the output file is not the same as the index folder.\n\nLinks to the pages in your site map "
        "are based on the index file location.\n\nWould you like to fix this now?\n\n");
    if (m_profile.OutputType == moutFile) {
        const QFileInfo out(m_profile.OutputFileName);
        // Both sides end in a slash, since indexFolder appends one, so equal folders compare equal
        // as strings.
        if (AppendSlash(out.absolutePath()) != index) {
            const PromptAnswer answer = prompts().message(
                QStringLiteral("File Paths"),
                question + QStringLiteral("Yes\t= Fix it for me.\nNo\t= Leave it as it is.\nCancel\t= I'll fix it "
                                          "myself.\n"),
                PromptIcon::Question, PromptButtons::YesNoCancel, this);
            if (answer == PromptAnswer::Yes) {
                editOutputFile->setText(index + out.fileName());
            } else if (answer != PromptAnswer::No) {
                editOutputFile->setFocus();
                return false;
            }
        }
    } else if (m_profile.OutputType == moutInsert) {
        const QFileInfo out(m_profile.OutputInsert);
        if (AppendSlash(out.absolutePath()) != index) {
            const PromptAnswer answer =
                prompts().message(QStringLiteral("File Paths"),
                                  question + QStringLiteral("Yes\t= Allow me to edit it.\nNo\t= Leave it as it is.\n"),
                                  PromptIcon::Question, PromptButtons::YesNo, this);
            if (answer == PromptAnswer::Yes) {
                editOutputInsert->setFocus();
                return false;
            }
        } else if (!out.isFile()) {
            prompts().message(QStringLiteral("File Not Found"),
                              QStringLiteral("The file to insert into could not be found:\n\n") +
                                  m_profile.OutputInsert,
                              PromptIcon::Error, PromptButtons::Ok, this);
            editOutputInsert->setFocus();
            return false;
        }
    }
    return true;
}

void TfrmSiteMapMain::enableEditorOutput(bool on)
{
    m_editorOutput = on;
    rbOutputEditor->setEnabled(on);
}

QString TfrmSiteMapMain::indexFolder() const
{
    // A blank entry gives an empty string; otherwise the trimmed path's folder ends with a slash,
    // e.g. /site/index.html gives /site/.
    if (m_profile.IndexPage.trimmed().isEmpty())
        return {};
    return AppendSlash(QFileInfo(m_profile.IndexPage.trimmed()).absolutePath());
}

QString TfrmSiteMapMain::profilesFolder() const
{
    return AppPaths::programFolder() + QStringLiteral("/Profiles/");
}

void TfrmSiteMapMain::setCaption()
{
    setWindowTitle(kTitle + QStringLiteral(" - ") + m_profile.FileName);
}

void TfrmSiteMapMain::setModified()
{
    if (!m_loading)
        m_profile.Modified = true;
}

// ---- Profiles -----------------------------------------------------------------------------

void TfrmSiteMapMain::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // firstActivation runs on the first show only, so settings and the last profile load just
    // once.
    if (!m_activated) {
        m_activated = true;
        firstActivation();
    }
}

void TfrmSiteMapMain::firstActivation()
{
    QString message;
    if (!LoadSiteMapSettings(m_settings, &message))
        prompts().message(kTitle, message, PromptIcon::Warning, PromptButtons::Ok, this);
    m_loading = true;
    chkLoadLast->setChecked(m_settings.LoadLast);
    m_loading = false;
    // A file set through setProfileFile takes precedence and opens only if it exists; without one,
    // the last file opens only when LoadLast is on and the file still exists.
    if (m_profileFile.isEmpty()) {
        if (m_settings.LoadLast && QFileInfo(m_settings.LastFile).isFile())
            LoadMapProfile(m_settings.LastFile);
    } else if (QFileInfo(m_profileFile).isFile()) {
        LoadMapProfile(m_profileFile);
    }
    editIndex->setFocus();
    // Once the frames are loaded, the animation timer's lambda has something to show.
    m_globe = GlobeFrames::frames(48);
}

void TfrmSiteMapMain::profileToControls()
{
    const bool wasLoading = m_loading;
    m_loading = true;
    // Without this copy, each control's handler would overwrite m_profile fields that are read
    // further down.
    const TMapProfile p = m_profile; // the box handlers below write into m_profile
    // An empty output name means the output file follows the index page, as indexChanged does.
    m_outputFollowsIndex = p.OutputFileName.isEmpty();
    editIndex->setText(p.IndexPage);
    editFileTypes->setText(p.FileTypes);
    lstIgnoreFolders->clear();
    lstIgnoreFolders->addItems(splitLines(p.IgnoreFolders));
    lstIgnoreFiles->clear();
    lstIgnoreFiles->addItems(splitLines(p.IgnoreFiles));
    editOutputFile->setText(p.OutputFileName.isEmpty() ? m_profile.OutputFileName : p.OutputFileName);
    editOutputInsert->setText(p.OutputInsert);
    chkUsePageTitles->setChecked(p.UsePageTitles);
    chkClassAttribs->setChecked(p.ClassAttribs);
    chkAddImages->setChecked(p.AddImages);
    chkNoFolderImages->setChecked(p.NoFolderImages);
    // The no-folder-images option only matters when images are added.
    chkNoFolderImages->setEnabled(p.AddImages);
    chkNoFolderLinks->setChecked(p.NoFolderLinks);
    // The clipboard choice is not offered: such a profile writes a file.
    m_profile.OutputType = p.OutputType == moutClipboard ? moutFile : p.OutputType;
    // Editor output survives only after enableEditorOutput(true); otherwise it becomes file
    // output.
    if (m_profile.OutputType == moutEditor && !m_editorOutput)
        m_profile.OutputType = moutFile;
    // Every picker is set from its value, "None" included, so no earlier profile's
    // choice lingers.
    setPickerColor(clrBackground, p.clrBackground);
    setPickerColor(clrText, p.clrText);
    setPickerColor(clrLink, p.clrLink);
    setPickerColor(clrVisited, p.clrVisited);
    setPickerColor(clrActive, p.clrActive);
    (p.OutputFormat == mfmtList ? rbFormatList : rbFormatParagraph)->setChecked(true);
    updateOutputControls();
    // The previous flag is restored instead of false, so a call made inside another loading block
    // leaves it set; Modified is cleared because the controls now match the profile.
    m_loading = wasLoading;
    m_profile.Modified = false;
}

void TfrmSiteMapMain::LoadMapProfile(const QString &path)
{
    // LastFile is recorded even when the load then fails.
    m_settings.LastFile = path;
    QString message;
    // On failure the error is shown and the controls keep their previous contents.
    if (!LoadMapProfileFile(path, m_profile, &message)) {
        prompts().message(kTitle, message, PromptIcon::Error, PromptButtons::Ok, this);
        return;
    }
    profileToControls();
    setCaption();
}

bool TfrmSiteMapMain::SaveMapProfile()
{
    // LastFile follows the saved name, so a later start with LoadLast opens this profile.
    m_settings.LastFile = m_profile.FileName;
    QString message;
    if (!SaveMapProfileFile(m_profile.FileName, m_profile, &message)) {
        prompts().message(kTitle, message, PromptIcon::Error, PromptButtons::Ok, this);
        return false;
    }
    m_profile.Modified = false;
    setCaption();
    return true;
}

bool TfrmSiteMapMain::SaveMapProfileAs()
{
    QString start;
    // An untitled profile starts the dialog in the Profiles folder, which is created if needed; a
    // named profile whose folder no longer exists starts there with its own file name.
    if (m_profile.FileName == QLatin1String(UntitledMapProfile)) {
        QDir().mkpath(profilesFolder());
        start = profilesFolder() + QLatin1String(UntitledMapProfile);
    } else {
        const QFileInfo info(m_profile.FileName);
        start = info.dir().exists() ? info.absoluteFilePath() : profilesFolder() + info.fileName();
    }
    const QString path = commandDialogs().saveFileName(this, QStringLiteral("Save Profile As"), start,
                                                       kProfileSaveFilter, {QStringLiteral("tlp")});
    if (path.isEmpty())
        return false;
    m_profile.FileName = path;
    return SaveMapProfile();
}

bool TfrmSiteMapMain::SaveProfilePrompt()
{
    const PromptAnswer answer = prompts().message(
        QStringLiteral("Save Profile"),
        QStringLiteral("The settings for the current profile have changed.\n\nDo you wish to save this profile?"),
        PromptIcon::Question, PromptButtons::YesNoCancel, this);
    // Cancel or a dismissed prompt returns false so the caller stops; No returns true without
    // saving; Yes returns whether the save worked, and a cancelled Save As counts as not saved.
    if (answer == PromptAnswer::Cancel || answer == PromptAnswer::None)
        return false;
    if (answer == PromptAnswer::Yes) {
        const bool saved =
            m_profile.FileName == QLatin1String(UntitledMapProfile) ? SaveMapProfileAs() : SaveMapProfile();
        return saved;
    }
    return true;
}

void TfrmSiteMapMain::openProfile()
{
    if (m_profile.Modified && !SaveProfilePrompt())
        return;
    const QFileInfo current(m_profile.FileName);
    const QString start = current.isAbsolute() && current.dir().exists() ? current.absolutePath() : profilesFolder();
    const QString path = chooser().openFile(this, QStringLiteral("Open Profile"), start, kProfileFilter);
    if (path.isEmpty())
        return;
    // Opening from a later page stops any scan and returns to page 0 before the new profile fills
    // the controls.
    if (m_page != 0) {
        m_scanner->stop();
        showPage(0);
    }
    LoadMapProfile(path);
}

void TfrmSiteMapMain::done(int result)
{
    // Closing asks about unsaved profile changes; a scan never outlives the window.
    if (m_profile.Modified && !SaveProfilePrompt())
        return;
    // Reached only when the save prompt was not cancelled; the scan and animation stop before the
    // dialog closes.
    m_scanner->stop();
    m_globeTimer->stop();
    QDialog::done(result);
}

void TfrmSiteMapMain::closeEvent(QCloseEvent *event)
{
    // The window's close box is Cancel.
    event->ignore();
    reject();
}

bool TfrmSiteMapMain::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Delete in an ignore list works only while its Remove button is enabled, so the key
        // follows the same rule as the button.
        if (watched == lstIgnoreFolders && key->key() == Qt::Key_Delete && btnRemoveFolder->isEnabled()) {
            removeSelected(lstIgnoreFolders);
            return true;
        }
        if (watched == lstIgnoreFiles && key->key() == Qt::Key_Delete && btnFileRemove->isEnabled()) {
            removeSelected(lstIgnoreFiles);
            return true;
        }
        if (watched == tvMap) { // while a caption is edited, keys go to the edit box
            if (key->key() == Qt::Key_Delete) {
                deleteSelectedNodes();
                return true;
            }
            // Alt+Enter opens the properties dialog for the current tree item.
            if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
                key->modifiers().testFlag(Qt::AltModifier)) {
                editItemProperties(tvMap->currentItem());
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

// ---- Page 0 -------------------------------------------------------------------------------

void TfrmSiteMapMain::indexChanged(const QString &text)
{
    m_profile.IndexPage = text;
    setModified();
    // An output file filled in from the index page follows it until the user picks one.
    if ((m_profile.OutputFileName.isEmpty() || m_outputFollowsIndex) && !text.trimmed().isEmpty()) {
        const bool wasLoading = m_loading;
        m_loading = true; // filled in for the user, not a change of theirs
        // For example, an index of /site/index.html sets the output to /site/sitemap.html.
        editOutputFile->setText(indexFolder() + QStringLiteral("sitemap.html"));
        m_loading = wasLoading;
        m_outputFollowsIndex = true;
    }
}

void TfrmSiteMapMain::browseIndex()
{
    QString start = indexFolder();
    // Without a usable index folder the dialog starts in the Profiles folder if it exists, or with
    // no folder.
    if (start.isEmpty() || !QFileInfo(start).isDir())
        start = QFileInfo(profilesFolder()).isDir() ? profilesFolder() : QString();
    const QString path =
        chooser().openFile(this, QStringLiteral("Index Page"), start,
                           QStringLiteral("HTML Files (*.htm *.html *.php *.php4 *.php5 *.asp);;All Files (*)"));
    if (path.isEmpty())
        return;
    editIndex->setText(path);
    const QString folder = indexFolder();
    QList<QListWidgetItem *> invalid;
    // Ignore-folder entries are stored as absolute paths, so any entry not under the new index
    // folder is collected, e.g. /old/img/ when the folder is now /site/.
    for (int i = 0; i < lstIgnoreFolders->count(); ++i) {
        if (!lstIgnoreFolders->item(i)->text().startsWith(folder))
            invalid.append(lstIgnoreFolders->item(i));
    }
    if (invalid.isEmpty())
        return;
    const PromptAnswer answer = prompts().message(
        QStringLiteral("Subfolders Invalid"),
        QStringLiteral("One or more the subfolders in the folder ignore list is no longer valid for the index file "
                       "path.\r\n\r\nKeeping these in the list won't affect the output.\r\n\r\nWould you like to "
                       "remove the invalid entries?"),
        PromptIcon::Question, PromptButtons::YesNo, this);
    if (answer == PromptAnswer::Yes) {
        // Deleting a QListWidgetItem removes it from its list; storeIgnoreLists then writes the
        // remaining entries back to the profile.
        qDeleteAll(invalid);
        storeIgnoreLists();
    }
}

void TfrmSiteMapMain::resetFileTypes()
{
    const QString types = QLatin1String(DefaultMapFileTypes);
    const PromptAnswer answer = prompts().message(
        QStringLiteral("Reset File Types"),
        QStringLiteral("Do you wish to reset the File Types to include to the following default?\n\n") + types,
        PromptIcon::Question, PromptButtons::YesNo, this);
    if (answer == PromptAnswer::Yes)
        editFileTypes->setText(types);
}

void TfrmSiteMapMain::addIgnoreFolder()
{
    const QString index = indexFolder();
    if (index.isEmpty() || !QFileInfo(index).isDir()) {
        prompts().message(QStringLiteral("Select Index File First"),
                          QStringLiteral("Folders to ignore is based on the path of the index file, please select the "
                                         "index file before selecting folders to ignore."),
                          PromptIcon::Warning, PromptButtons::Ok, this);
        editIndex->setFocus();
        return;
    }
    // The folder dialog starts at the index folder unless a start folder is already set.
    if (m_folderDialogRoot.isEmpty())
        m_folderDialogRoot = index;
    const QString chosen = chooser().folder(this, QStringLiteral("Select a Folder to Ignore"), m_folderDialogRoot);
    if (chosen.isEmpty())
        return;
    // Cleaned and slash-terminated so duplicates match exactly and the prefix test in browseIndex
    // holds.
    const QString folder = AppendSlash(QDir::cleanPath(chosen));
    const QList<QListWidgetItem *> existing = lstIgnoreFolders->findItems(folder, Qt::MatchExactly);
    if (!existing.isEmpty()) {
        prompts().message(kTitle, QStringLiteral("The folder you selected is already in the list."),
                          PromptIcon::Information, PromptButtons::Ok, this);
        lstIgnoreFolders->setCurrentItem(existing.first());
        lstIgnoreFolders->setFocus();
        return;
    }
    lstIgnoreFolders->addItem(folder);
    storeIgnoreLists();
}

void TfrmSiteMapMain::addIgnoreFiles()
{
    QString start = indexFolder();
    if (start.isEmpty() || !QFileInfo(start).isDir())
        start = AppPaths::programFolder();
    const QStringList files =
        chooser().openFiles(this, QStringLiteral("Files to Ignore"), start, QStringLiteral("All Files (*)"));
    for (const QString &file : files) {
        const QString path = QDir::cleanPath(file);
        // Duplicate files are skipped silently, unlike duplicate folders.
        if (lstIgnoreFiles->findItems(path, Qt::MatchExactly).isEmpty())
            lstIgnoreFiles->addItem(path);
    }
    // Only a non-empty choice rewrites the lists and marks the profile modified.
    if (!files.isEmpty())
        storeIgnoreLists();
}

void TfrmSiteMapMain::removeSelected(QListWidget *list)
{
    // With nothing selected, nothing is deleted but the lists are still stored and the profile is
    // marked modified.
    qDeleteAll(list->selectedItems());
    storeIgnoreLists();
}

void TfrmSiteMapMain::storeIgnoreLists()
{
    // Each list is stored as kCrLf-joined text, which splitLines reads back.
    m_profile.IgnoreFolders = listLines(lstIgnoreFolders).join(kCrLf);
    m_profile.IgnoreFiles = listLines(lstIgnoreFiles).join(kCrLf);
    setModified();
}

// ---- Entry --------------------------------------------------------------------------------

bool ExecuteSiteMap(const QString &profilePath, QString &pageText, QString &outputFile)
{
    FormHolder<TfrmSiteMapMain> form(new TfrmSiteMapMain(DialogSupport::dialogOwner()));
    // Without this, profileToControls turns editor output into file output.
    form->enableEditorOutput(true);
    form->setProfileFile(profilePath);
    // An empty generated text counts as nothing produced, whichever button closed the window.
    if (form->exec() != QDialog::Accepted || !form || form->generatedText().isEmpty())
        return false;
    const TMapProfile &p = form->profile();
    pageText = form->generatedText();
    // pageText is filled for every type, but only editor output returns true, with outputFile set
    // to sitemap.html in the index folder; file and insert output return false with their paths,
    // and clipboard output returns false with outputFile cleared.
    switch (p.OutputType) {
    case moutEditor: {
        outputFile = AppendSlash(QFileInfo(p.IndexPage.trimmed()).absolutePath()) + QStringLiteral("sitemap.html");
        return true;
    }
    case moutFile:
        outputFile = p.OutputFileName;
        return false;
    case moutInsert:
        outputFile = p.OutputInsert;
        return false;
    case moutClipboard:
        outputFile.clear();
        return false;
    }
    return false;
}
