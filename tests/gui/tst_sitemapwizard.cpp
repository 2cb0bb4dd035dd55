/*
 * Drives the site map wizard, TfrmSiteMapMain, over a small site that init writes afresh for each
 * case under m_files' path. The site holds an index page, a page with a space, apostrophe and
 * quote in its name, a picture, nested docs, a folder to be ignored and a folder with no matching
 * file. initTestCase routes the wizard's file choosers to lambdas, and the folder chooser returns
 * m_chosenFolder, so scanTo can fill the ignore list without a dialog. Most cases open the form
 * directly, reach the results page through scanTo, then step with btnNext and btnBack. Prompts are
 * answered ahead from m_prompts' queue and read back from its message log.
 */
#include "HtmlListChecks.h"
#include "MainWindowFixture.h"
#include "ModalWatcher.h"
#include "PermissionsApply.h"
#include "ScopedDialogs.h"
#include "Shots.h"
#include "TestSupport.h"
#include "UrlCatcher.h"

#include "app/tsEditorForm.h"
#include "authoring/ColorPickerButton.h"
#include "shell/DocumentList.h"
#include "shell/SynMemo.h"
#include "sitetools/SiteMapFormParts.h"
#include "sitetools/SiteMapItemForm.h"
#include "sitetools/SiteMapMainForm.h"

#include <QAction>
#include <QCheckBox>
#include <QDesktopServices>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTreeWidget>

#include <memory>

#include <sys/stat.h>

// m_chooser is a member, so the address handed to setSiteMapFileChooser stays valid across all
// cases.
class TestSiteMapWizard : public QObject, public MainWindowFixture
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void siteMapAsNewDocument();
    void profileOpenedAsFileStartsTheWizard();
    void fileOutputAndFailedWrite();
    void backFromResultsAndEmptyMap();
    void cancelDuringScan();
    void resultsEditing();
    void everyLoadSetsEveryPicker();
    void typedUrlGoesInAsTyped_data();
    void typedUrlGoesInAsTyped();
    void outputFollowsTheIndex();
    void unreadableFolderListed();
    void rowsShareTheirIcons();

private:
    void write(const QString &relative, const QByteArray &bytes);
    // Fills page 0 and runs the scan up to the results page.
    void scanTo(TfrmSiteMapMain *form, const QString &index);
    // The site folder, ending in '/', so every path below is m_root plus a relative name.
    QString m_root;
    // The answer the folder chooser gives. init clears it for each case.
    QString m_chosenFolder;
    SiteMapFileChooser m_chooser;
    // Made in init and reset in cleanup. Forms use it as their parent.
    std::unique_ptr<TfrmTSEditor> m_window;
};

void TestSiteMapWizard::initTestCase()
{
    // Registers the compiled resource set named resources, which is not done automatically when it
    // is linked from a static library.
    Q_INIT_RESOURCE(resources);
    findProgramFolder();
    // The file choosers answer empty, and only the folder chooser returns a path.
    m_chooser.openFile = [](QWidget *, const QString &, const QString &, const QString &) { return QString(); };
    m_chooser.openFiles = [](QWidget *, const QString &, const QString &, const QString &) { return QStringList(); };
    // Captures this, so the chooser reads m_chosenFolder at the moment it is asked, not when it
    // was registered.
    m_chooser.folder = [this](QWidget *, const QString &, const QString &) { return m_chosenFolder; };
    setSiteMapFileChooser(&m_chooser);
}

void TestSiteMapWizard::init()
{
    startCase();
    // If startCase failed, no window or site is made.
    if (QTest::currentTestFailed())
        return;
    m_window = makeWindow();
    QVERIFY(m_window);
    m_root = m_files->path() + "/site/";
    // The title holds an escaped ampersand. The tree shows it decoded as Tom & Jerry, and the
    // written page escapes it again.
    write("index.html", "<html><head><title>Tom &amp; Jerry</title></head><body></body></html>");
    // The name tests URL encoding and the bare '<' in the title tests HTML escaping.
    write("a b's \"q\".html", "<title>Cats < Dogs</title>");
    // Not HTML, so its node caption is the file name itself.
    write("logo.png", "png");
    write("docs/index.html", "<title>Docs</title>");
    write("docs/deep/page.html", "<title>Deep page</title>");
    // scanTo puts this folder on the ignore list, so Secret never reaches the map.
    write("private/secret.html", "<title>Secret</title>");
    // Only a .css file, which the type filter leaves out, so this folder has nothing to show.
    write("empty/style.css", "p{}");
    // Clearing it keeps a folder set by an earlier case from answering the chooser.
    m_chosenFolder.clear();
}

void TestSiteMapWizard::cleanup()
{
    // Timers named modalWatcher still parented directly on qApp are deleted, so none carries into
    // the next case. This happens before the window is reset.
    qDeleteAll(qApp->findChildren<QTimer *>(QStringLiteral("modalWatcher"), Qt::FindDirectChildrenOnly));
    m_window.reset();
    endCase();
}

void TestSiteMapWizard::write(const QString &relative, const QByteArray &bytes)
{
    // A failed mkpath or open fails the case, but QVERIFY returns only from this helper, so the
    // caller goes on.
    const QString path = m_root + relative;
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

void TestSiteMapWizard::scanTo(TfrmSiteMapMain *form, const QString &index)
{
    form->editIndex->setText(index);
    // The list ends with ';' and admits only .html and .png, so .css files are left out.
    form->editFileTypes->setText("*.html;*.png;");
    // btnAddFolder asks the folder chooser, which returns this path. The list shows it with a
    // trailing '/'.
    m_chosenFolder = m_root + "private";
    form->btnAddFolder->click();
    QCOMPARE(form->lstIgnoreFolders->count(), 1);
    QCOMPARE(form->lstIgnoreFolders->item(0)->text(), m_root + "private/");
    form->btnNext->click();
    // Polls while the scan runs on page 1, until the results page, 2, is reached.
    QTRY_COMPARE(form->currentPage(), 2);
    QCOMPARE(form->pcMain->currentWidget(), form->tsResults);
}

void TestSiteMapWizard::siteMapAsNewDocument()
{
    bool shown = false;
    // The lambda runs once the wizard opens from the menu action. shown records that it ran, since
    // a failed check inside returns only from the lambda.
    whenModalShown<TfrmSiteMapMain>([&](TfrmSiteMapMain *form) {
        shown = true;
        QCOMPARE(form->windowTitle(), QString("Tessaline Linkchart - Untitled.tlp"));
        QVERIFY(!form->accessibleName().isEmpty());
        scanTo(form, m_root + "index.html");
        // The tree: Home, its pages, docs with its own page and the deep folder; the
        // ignored and the empty folders are gone.
        QTreeWidgetItem *home = form->tvMap->topLevelItem(0);
        QVERIFY(home);
        QCOMPARE(form->tvMap->topLevelItemCount(), 1);
        QCOMPARE(home->text(0), QString("Home"));
        QStringList captions;
        for (int i = 0; i < home->childCount(); ++i)
            captions << home->child(i)->text(0);
        // Pages and the picture come before the docs folder. The quoted file's title 'Cats < Dogs'
        // comes first and index.html's 'Tom & Jerry' second.
        QCOMPARE(captions, (QStringList{"Cats < Dogs", "Tom & Jerry", "logo.png", "docs"}));
        QCOMPARE(form->lblLinkFileName->text(), m_root);

        form->btnNext->click();
        QCOMPARE(form->currentPage(), 3);
        QVERIFY(form->rbOutputEditor->isEnabled());
        form->rbOutputEditor->click();
        form->rbFormatList->click();
        m_prompts.queueAnswer(PromptAnswer::No); // do not save the profile on the way out
        form->btnNext->click();
    });
    QAction *item = m_window->bars().action("miCreateSiteMap");
    QVERIFY(item);
    // Refreshes the action's enabled flag before it is checked.
    m_window->UpdateCommandStates();
    QVERIFY(item->isEnabled());
    // trigger returns after the wizard has closed, so shown and the document list can be checked
    // straight after.
    item->trigger();
    QVERIFY(shown);

    DocumentList *documents = m_window->documents();
    // With output to the editor, the map becomes the only document. It is named sitemap.html in
    // the root folder and is modified but not written.
    QCOMPARE(documents->DocumentCount(), 1);
    const TDocumentRec *rec = documents->DocumentGet(-1);
    QCOMPARE(rec->FileName, m_root + "sitemap.html");
    QVERIFY(!documents->DocumentIsUntitled(-1));
    QVERIFY(documents->DocumentIsModified(-1));
    QVERIFY(documents->TabBar()->tabText(documents->TabBar()->currentIndex()).contains("sitemap.html"));
    QVERIFY(!QFileInfo::exists(m_root + "sitemap.html")); // nothing written yet
    const QString text = documents->DocumentGetText();
    QVERIFY(text.startsWith("<!DOCTYPE html>"));
    QVERIFY(text.contains("<meta charset=\"utf-8\">"));
    QCOMPARE(listProblems(text), QString());
    QVERIFY(text.contains(">Tom &amp; Jerry</a>"));
    QVERIFY(text.contains(">Cats &lt; Dogs</a>"));
    // The file name is percent-encoded: space %20, apostrophe %27, quote %22.
    QVERIFY(text.contains("href=\"a%20b%27s%20%22q%22.html\""));
    QVERIFY(text.contains("href=\"docs/deep/page.html\""));
    QVERIFY(text.contains("smimg.gif"));
    QVERIFY(!text.contains("Secret"));
    QVERIFY(!text.contains("empty"));
    // The only prompt was the save-profile question answered by the queued No.
    QCOMPARE(m_prompts.messages().size(), 1);
    QCOMPARE(m_prompts.messages().first().caption, QString("Save Profile"));
}

void TestSiteMapWizard::profileOpenedAsFileStartsTheWizard()
{
    TMapProfile profile;
    profile.IndexPage = m_root + "index.html";
    profile.OutputFormat = mfmtList;
    profile.FileName = "/elsewhere/other.tlp"; // a received file does not choose where it is saved
    const QString path = m_files->path() + "/saved.tlp";
    // Opening the saved profile through DocumentOpen must start the wizard rather than add a
    // document.
    QVERIFY(SaveMapProfileFile(path, profile));
    bool shown = false;
    whenModalShown<TfrmSiteMapMain>([&](TfrmSiteMapMain *form) {
        shown = true;
        QCOMPARE(form->editIndex->text(), m_root + "index.html");
        // The form takes the path it was opened from as FileName, not the path stored inside the
        // file.
        QCOMPARE(form->profile().FileName, path);
        QCOMPARE(form->windowTitle(), "Tessaline Linkchart - " + path);
        QVERIFY(form->rbFormatList->isChecked());
        // The output file comes from the index page's folder: <root>index.html gives
        // <root>sitemap.html.
        QCOMPARE(form->editOutputFile->text(), m_root + "sitemap.html");
        QVERIFY(!form->profile().Modified);
        form->btnCancel->click();
    });
    // DocumentOpen returns false for the profile, and no tab is added.
    QVERIFY(!m_window->documents()->DocumentOpen(path, 0));
    QVERIFY(shown);
    QCOMPARE(m_window->documents()->DocumentCount(), 0);
    // Cancel on an unmodified profile asks nothing.
    QVERIFY(m_prompts.messages().isEmpty());
}

void TestSiteMapWizard::fileOutputAndFailedWrite()
{
    TfrmSiteMapMain form(m_window.get());
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    scanTo(&form, m_root + "index.html");
    QVERIFY(Shots::saveShot(&form, "sitemap-results.png"));
    form.btnNext->click();
    QVERIFY(Shots::saveShot(&form, "sitemap-output-settings.png"));
    // File output is the choice already made when the form is opened directly.
    QVERIFY(form.rbOutputFile->isChecked());
    QCOMPARE(form.editOutputFile->text(), m_root + "sitemap.html");
    form.btnNext->click();
    QCOMPARE(form.currentPage(), 4);
    QCOMPARE(form.lblGenStatus->text(), QString("Generation Complete!"));
    QVERIFY(Shots::saveShot(&form, "sitemap-written.png"));
    QVERIFY(form.lblResult->text().contains("saved to the following file"));
    QFile out(m_root + "sitemap.html");
    QVERIFY(out.open(QIODevice::ReadOnly));
    const QString page = QString::fromUtf8(out.readAll());
    QVERIFY(page.contains("Tom &amp; Jerry"));
    // The folder picture is copied next to the written page.
    QVERIFY(QFileInfo::exists(m_root + "smfolder.gif"));
    QCOMPARE(form.btnCancel->text(), QString("Close"));

    // The written page goes to the desktop's browser; without one the user is told.
    QVERIFY(form.btnViewOutputFile->isEnabled());
    // told counts prompts so far, so exactly one error must follow the first click.
    const qsizetype told = m_prompts.messages().size();
    form.btnViewOutputFile->click();
    QCOMPARE(m_prompts.messages().size(), told + 1);
    QCOMPARE(m_prompts.messages().last().caption, QString("Error"));
    QCOMPARE(m_prompts.messages().last().text, "No web browser was found to show:\n\n" + m_root + "sitemap.html");
    UrlCatcher browser;
    // File URLs go to browser's open slot, so the second click reaches it and adds no prompt.
    QDesktopServices::setUrlHandler("file", &browser, "open");
    form.btnViewOutputFile->click();
    // Unset at once, so no later case opens files through the catcher.
    QDesktopServices::unsetUrlHandler("file");
    QCOMPARE(browser.urls, QList<QUrl>{QUrl::fromLocalFile(m_root + "sitemap.html")});
    QCOMPARE(m_prompts.messages().size(), told + 1);

    // A folder that is not there: reported, never announced as saved.
    form.btnBack->click();
    QCOMPARE(form.currentPage(), 3);
    form.editOutputFile->setText(m_root + "missing/sitemap.html");
    m_prompts.queueAnswer(PromptAnswer::No); // keep the path as it is
    form.btnNext->click();
    QCOMPARE(form.currentPage(), 4);
    // A write into a missing folder leaves the status anything but complete.
    QVERIFY(form.lblGenStatus->text() != QString("Generation Complete!"));
    QVERIFY(!form.lblResult->text().contains("saved to"));
    QCOMPARE(m_prompts.messages().last().icon, PromptIcon::Error);
    QVERIFY(m_prompts.messages().last().text.contains(m_root + "missing/sitemap.html"));
    // Queued for the save-profile question that closing raises, as in siteMapAsNewDocument.
    m_prompts.queueAnswer(PromptAnswer::No);
    form.reject();
}

void TestSiteMapWizard::backFromResultsAndEmptyMap()
{
    TfrmSiteMapMain form(m_window.get());
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.editIndex->setText(m_root + "nowhere/index.html");
    // A missing index folder keeps the form on page 0 and explains why.
    form.btnNext->click();
    QCOMPARE(form.currentPage(), 0);
    QCOMPARE(m_prompts.messages().last().text,
             QString("The Index Page folder cannot be found, please enter a valid path."));

    scanTo(&form, m_root + "index.html");
    form.btnBack->click();
    QCOMPARE(form.currentPage(), 0); // the scan page is skipped

    // Nothing matches: the map is empty, Finish writes nothing and says so.
    form.editFileTypes->setText("*.nothing;");
    // Next from page 0 scans again with the new filter.
    form.btnNext->click();
    QTRY_COMPARE(form.currentPage(), 2);
    QCOMPARE(form.tvMap->topLevelItemCount(), 0);
    // This Next goes to page 3. The one after it is Finish, which must add one prompt and stay on
    // page 3.
    form.btnNext->click();
    const int asked = int(m_prompts.messages().size());
    form.btnNext->click();
    QCOMPARE(form.currentPage(), 3);
    QCOMPARE(int(m_prompts.messages().size()), asked + 1);
    QVERIFY(m_prompts.messages().last().text.contains("nothing was written"));
    QVERIFY(!QFileInfo::exists(m_root + "sitemap.html"));
    m_prompts.queueAnswer(PromptAnswer::No);
    form.reject();
}

void TestSiteMapWizard::cancelDuringScan()
{
    // A larger folder, so the scan is still running when Cancel is pressed.
    for (int i = 0; i < 300; ++i)
        write(QString("bulk/d%1/p%2.html").arg(i % 30).arg(i), "<title>x</title>");
    auto form = std::make_unique<TfrmSiteMapMain>(m_window.get());
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    form->editIndex->setText(m_root + "index.html");
    form->btnNext->click();
    // Page 1 is the scan page, and Cancel is pressed while the scan is still there.
    QCOMPARE(form->currentPage(), 1);
    m_prompts.queueAnswer(PromptAnswer::No);
    form->btnCancel->click();
    // The scan has stopped by the time the dialog is closed, and the dialog ends Rejected.
    QVERIFY(!form->isScanning());
    QVERIFY(!form->isVisible());
    QCOMPARE(form->result(), int(QDialog::Rejected));
    form.reset(); // no worker may outlive the window
}

void TestSiteMapWizard::resultsEditing()
{
    TfrmSiteMapMain form(m_window.get());
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    scanTo(&form, m_root + "index.html");
    QTreeWidgetItem *home = form.tvMap->topLevelItem(0);
    // Child 3 is docs, by the caption order seen in siteMapAsNewDocument.
    QTreeWidgetItem *docs = home->child(3);
    QCOMPARE(docs->text(0), QString("docs"));

    // Properties: the item dialog edits the text and the target.
    whenModalShown<TfrmSiteMapItemProp>([&](TfrmSiteMapItemProp *dialog) {
        // A folder node's URL is its index page, relative to the root.
        QCOMPARE(dialog->lblFile->text(), m_root + "docs/");
        QCOMPARE(dialog->editText->text(), QString("docs"));
        QCOMPARE(dialog->editURL->text(), QString("docs/index.html"));
        dialog->editText->setText("Documents & more");
        dialog->editURL->setText("docs/start.html");
        QTest::keyClick(dialog->editURL, Qt::Key_Return); // Enter in the URL box is OK
    });
    form.tvMap->setCurrentItem(docs);
    // Alt+Return on the current item opens the properties dialog.
    QTest::keyClick(form.tvMap, Qt::Key_Return, Qt::AltModifier);
    QCOMPARE(docs->text(0), QString("Documents & more"));
    // The edit reaches the form's node list as well as the tree, still at level 1 under Home.
    const QList<SiteMapNode> nodes = form.mapNodes();
    const auto edited = std::find_if(nodes.begin(), nodes.end(),
                                     [](const SiteMapNode &n) { return n.data.LinkText == "Documents & more"; });
    QVERIFY(edited != nodes.end());
    QCOMPARE(edited->data.LinkURL, QString("docs/start.html"));
    QCOMPARE(edited->level, 1);

    // Delete asks first; No keeps the node, Yes removes it with everything below.
    form.tvMap->clearSelection();
    docs->setSelected(true);
    m_prompts.queueAnswer(PromptAnswer::No);
    QTest::keyClick(form.tvMap, Qt::Key_Delete);
    QCOMPARE(m_prompts.messages().last().caption, QString("Confirm Removal"));
    QCOMPARE(home->childCount(), 4);
    m_prompts.queueAnswer(PromptAnswer::Yes);
    QTest::keyClick(form.tvMap, Qt::Key_Delete);
    QCOMPARE(home->childCount(), 3);
    QVERIFY(!form.mapNodes().isEmpty());
    // No node path keeps /docs/, so the deep page went with its folder.
    for (const SiteMapNode &n : form.mapNodes())
        QVERIFY(!n.data.NodePath.contains("/docs/"));
    m_prompts.queueAnswer(PromptAnswer::No);
    form.reject();
}

void TestSiteMapWizard::everyLoadSetsEveryPicker()
{
    // Two profiles differ in link colour and output type. Loading one after the other shows that
    // each load resets the pickers rather than keeping earlier values.
    TMapProfile none;
    none.IndexPage = m_root + "index.html";
    none.clrLink = NoMapColor;
    none.OutputType = moutInsert;
    none.OutputInsert = m_root + "index.html";
    TMapProfile colored = none;
    colored.clrLink = ColorValues::Red;
    colored.OutputType = moutClipboard;
    const QString first = m_files->path() + "/none.tlp";
    const QString second = m_files->path() + "/colored.tlp";
    QVERIFY(SaveMapProfileFile(first, none));
    QVERIFY(SaveMapProfileFile(second, colored));

    TfrmSiteMapMain form(m_window.get());
    form.LoadMapProfile(first);
    // NoMapColor loads as ColorValues::None and shows the text None. A real colour shows no text.
    QCOMPARE(form.clrLink->color(), ColorValues::None);
    QCOMPARE(form.clrLink->text(), QString("None"));
    // An inserting profile shows where it will write.
    QVERIFY(!form.rbOutputInsert->isHidden());
    QVERIFY(form.rbOutputInsert->isChecked());
    QCOMPARE(form.editOutputInsert->text(), m_root + "index.html");
    form.LoadMapProfile(second);
    QCOMPARE(form.clrLink->color(), ColorValues::Red);
    QVERIFY(form.clrLink->text().isEmpty());
    // A clipboard profile writes a file instead.
    QCOMPARE(int(form.profile().OutputType), int(moutFile));
    QVERIFY(form.rbOutputFile->isChecked());
    QVERIFY(form.rbOutputInsert->isHidden());
    // The load leaves the profile unmodified even though its output type was changed.
    QVERIFY(!form.profile().Modified);
}

// A link target typed into the item dialog reaches the written page as typed.
void TestSiteMapWizard::typedUrlGoesInAsTyped_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("href");
    // '&' in the query becomes &amp; in the attribute, while the fragment stays.
    QTest::newRow("query and fragment") << "http://host/p.php?a=1&b=2#top"
                                        << "href=\"http://host/p.php?a=1&amp;b=2#top\"";
    QTest::newRow("relative with fragment") << "docs/start.html#intro"
                                            << "href=\"docs/start.html#intro\"";
    // %20 is not encoded a second time.
    QTest::newRow("already encoded") << "my%20docs/"
                                     << "href=\"my%20docs/\"";
}

void TestSiteMapWizard::typedUrlGoesInAsTyped()
{
    QFETCH(QString, url);
    QFETCH(QString, href);
    TfrmSiteMapMain form(m_window.get());
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    scanTo(&form, m_root + "index.html");
    QTreeWidgetItem *docs = form.tvMap->topLevelItem(0)->child(3);
    QCOMPARE(docs->text(0), QString("docs"));
    whenModalShown<TfrmSiteMapItemProp>([&](TfrmSiteMapItemProp *dialog) {
        dialog->editURL->setText(url);
        // Closed with OK here, where resultsEditing used Enter.
        dialog->btnOK->click();
    });
    form.tvMap->setCurrentItem(docs);
    QTest::keyClick(form.tvMap, Qt::Key_Return, Qt::AltModifier);
    // The first Next goes to the output page, and the second is Finish, writing the default file.
    form.btnNext->click();
    form.btnNext->click();
    QCOMPARE(form.lblGenStatus->text(), QString("Generation Complete!"));
    QFile out(m_root + "sitemap.html");
    QVERIFY(out.open(QIODevice::ReadOnly));
    const QString page = QString::fromUtf8(out.readAll());
    QVERIFY2(page.contains(href + ">docs</a>"), qPrintable(page));
    QVERIFY(page.contains("href=\"docs/deep/page.html\"")); // scanned paths as before
    m_prompts.queueAnswer(PromptAnswer::No);
    form.reject();
}

// The output file filled in from the index page follows the index page as it is typed,
// until the user chooses an output file.
void TestSiteMapWizard::outputFollowsTheIndex()
{
    TfrmSiteMapMain form(m_window.get());
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.editIndex->setFocus();
    // keyClicks types character by character, so the output follows each partial index. The last
    // one gives <root>sitemap.html.
    QTest::keyClicks(form.editIndex, m_root + "index.html");
    QCOMPARE(form.editOutputFile->text(), m_root + "sitemap.html");
    QCOMPARE(form.profile().OutputFileName, m_root + "sitemap.html");
    // index.htmlx is still in the root folder, so the output does not change.
    QTest::keyClicks(form.editIndex, "x"); // still the same folder
    form.editIndex->clear();
    QTest::keyClicks(form.editIndex, m_root + "docs/index.html");
    QCOMPARE(form.editOutputFile->text(), m_root + "docs/sitemap.html");

    // Typed by the user: it stays whatever the index page becomes.
    form.editOutputFile->selectAll();
    QTest::keyClicks(form.editOutputFile, m_root + "map.html");
    form.editIndex->clear();
    QTest::keyClicks(form.editIndex, m_root + "index.html");
    QCOMPARE(form.editOutputFile->text(), m_root + "map.html");
    QCOMPARE(form.profile().OutputFileName, m_root + "map.html");

    // Chosen with Browse: the same.
    TfrmSiteMapMain browsed(m_window.get());
    // browsed is never shown, yet keyClicks still reach its line edit.
    QTest::keyClicks(browsed.editIndex, m_root + "index.html");
    // ChosenSave answers any save dialog with answer. ScopedDialogs puts it in place for the
    // Browse click below.
    struct ChosenSave : CommandDialogs {
        QString answer;
        SaveDialogChoice chooseSaveName(QWidget *, const QString &, const QString &, const QString &) override
        {
            return {answer, QString()};
        }
    } chosen;
    chosen.answer = m_root + "chosen.html";
    ScopedDialogs dialogs(&chosen);
    browsed.btnOutputFileBrowse->click();
    QCOMPARE(browsed.editOutputFile->text(), m_root + "chosen.html");
    // Appending '/' points the index at a folder below the root, but the chosen file stays.
    QTest::keyClicks(browsed.editIndex, "/"); // now a folder below
    QCOMPARE(browsed.editOutputFile->text(), m_root + "chosen.html");
}

// A folder the scan cannot read is named to the user, with the reason.
void TestSiteMapWizard::unreadableFolderListed()
{
    write("shut/hidden.html", "<title>Hidden</title>");
    const QByteArray shut = QFile::encodeName(m_root + "shut");
    // chmod 0 takes every permission from the folder. The guard restores 0755 on every exit, so
    // the folder can be removed afterwards.
    QVERIFY(::chmod(shut.constData(), 0) == 0);
    auto restore = qScopeGuard([&] { ::chmod(shut.constData(), 0755); });
    PermissionsApply permissions;
    // A non-empty reason fails the case with that text printed.
    QVERIFY2(permissions.reason().isEmpty(), qPrintable(permissions.reason()));
    TfrmSiteMapMain form(m_window.get());
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    scanTo(&form, m_root + "index.html");
    QCOMPARE(m_prompts.messages().size(), 1);
    const QString told = m_prompts.messages().first().text;
    // The folder is named with its trailing slash, then " (" and the reason.
    QVERIFY2(told.contains(m_root + "shut/ ("), qPrintable(told));
    QVERIFY(!told.contains("private")); // ignored, not unreadable
    const QAbstractItemModel *log = form.memoFiles->model();
    // Searches the scan log from row 0 for a line starting with the Cannot Read Folder text.
    QVERIFY(!log->match(log->index(0, 0), Qt::DisplayRole, "Cannot Read Folder: " + m_root + "shut/", 1,
                        Qt::MatchStartsWith)
                 .isEmpty());
    for (const SiteMapNode &node : form.mapNodes())
        QVERIFY(!node.data.NodePath.contains("shut"));
    m_prompts.queueAnswer(PromptAnswer::No);
    form.reject();
}

// Every row of a kind shows the same icon, so its picture is decoded once for the tree.
void TestSiteMapWizard::rowsShareTheirIcons()
{
    // Twenty more pages, so the page kind has many rows.
    for (int i = 0; i < 20; ++i)
        write(QString("more/p%1.html").arg(i), "<title>p</title>");
    TfrmSiteMapMain form(m_window.get());
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    scanTo(&form, m_root + "index.html");
    // Maps each RolePicture value to the set of icon cache keys seen for it. One key per kind
    // means all its rows share one QIcon.
    QHash<int, QSet<qint64>> keys;
    for (QTreeWidgetItemIterator it(form.tvMap); *it; ++it) {
        const QIcon icon = (*it)->icon(0);
        QVERIFY(!icon.isNull());
        keys[(*it)->data(0, SiteMapFormParts::RolePicture).toInt()].insert(icon.cacheKey());
    }
    QCOMPARE(keys.size(), 3); // folders, pages, pictures
    for (const QSet<qint64> &kind : std::as_const(keys))
        QCOMPARE(kind.size(), 1);
    m_prompts.queueAnswer(PromptAnswer::No);
    form.reject();
}

// Runs the cases under a QApplication, since they build widgets. The moc include after it is
// needed because the Q_OBJECT class is declared in this .cpp.
TESSALINE_TEST_MAIN(TestSiteMapWizard, QApplication)
#include "tst_sitemapwizard.moc"
