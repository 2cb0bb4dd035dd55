// The server profiles editor, the "Upload File To Server" menu and what the upload command
// sends, on offscreen widgets. No desktop keyring answers here (no session bus), so the
// editor's "no keyring" path runs for real; tests/net/tst_ftpupload covers the keyring.

#include "MainWindowFixture.h"
#include "ModalWatcher.h"
#include "TestSupport.h"

#include "app/UploadCommands.h"
#include "platform/RegistryStore.h"
#include "shell/CommandTable.h"
#include "shell/DocumentList.h"
#include "sitetools/ServerConfigForm.h"
#include "sitetools/ServerProfiles.h"
#include "sitetools/UploadFileForm.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTcpServer>

using namespace ServerProfiles;

// Each test runs between startCase() in init and endCase() in cleanup from MainWindowFixture.
// Prompts go through m_prompts: a test queues its answers before the action that raises a prompt,
// then reads back the messages and input requests that were made.
class TestUploadCommands : public QObject, public MainWindowFixture
{
    Q_OBJECT

    static RegistryStore registry() { return RegistryStore(RegistryStore::CurrentUser); }

    // Adds a profile through the editor's own panel.
    static void addThroughPanel(TfrmSeverConfig &form, const QString &name, const QStringList &folders = {},
                                const QString &password = QString())
    {
        // The order matters. Add opens the blank panel first, so its defaults (port 21, passive
        // on) are in place before the fields below are set. The host is the same for every
        // profile, since no test checks it after adding.
        form.btnAdd->click();
        form.txtProfileName->setText(name);
        form.txtHostName->setText("ftp.example.com");
        form.txtPassword->setText(password);
        // Each folder is typed and then added on its own, so the list keeps the order given. For
        // example, {"pub", "pub/images"} is stored in that order.
        for (const QString &folder : folders) {
            form.txtAddDir->setText(folder);
            form.btnAddDir->click();
        }
        // Apply is clicked even when the name will be refused. The refusal shows up as one prompt,
        // and the add panel stays open, as addRefusesTheSameNameInOtherCase checks.
        form.btnApply->click();
    }

    // Returns item texts in row order, so comparisons also check the order. An empty list gives an
    // empty QStringList.
    static QStringList captions(const QListWidget *list)
    {
        QStringList texts;
        for (int i = 0; i < list->count(); ++i)
            texts << list->item(i)->text();
        return texts;
    }

    // Keeps only actions that carry a submenu: one per profile. The separator and miServerConfig
    // at the end are left out.
    static QList<QAction *> profileMenus(QMenu *menu)
    {
        QList<QAction *> result;
        for (QAction *action : menu->actions())
            if (action->menu())
                result << action;
        return result;
    }

private slots:
    void initTestCase()
    {
        // The resources are linked into the test binary, so they must be registered by hand before
        // any window loads them.
        Q_INIT_RESOURCE(resources);
        findProgramFolder();
    }
    void init() { startCase(); }
    void cleanup() { endCase(); }

    // Checks the two states of the editor: the profile picker with nothing selected, and the add
    // panel with its defaults and button texts.
    void panelsAndTexts()
    {
        TfrmSeverConfig form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QCOMPARE(form.windowTitle(), QStringLiteral("Server Configuration"));
        QVERIFY(form.pnlProfileSelect->isVisible());
        QVERIFY(!form.pnlProfiles->isVisible());
        QVERIFY(!form.btnDelete->isEnabled());
        QVERIFY(!form.btnEdit->isEnabled());
        QVERIFY(form.btnClose->isVisible());
        form.btnAdd->click();
        QCOMPARE(form.windowTitle(), QStringLiteral("Server Configuration - Add"));
        QVERIFY(form.pnlProfiles->isVisible());
        QVERIFY(form.btnApply->isVisible() && form.btnCancelAdd->isVisible() && !form.btnClose->isVisible());
        QCOMPARE(form.btnApply->text(), QStringLiteral("Cool"));
        QCOMPARE(form.btnCancelAdd->text(), QStringLiteral("No Way!"));
        QCOMPARE(form.txtPort->text(), QStringLiteral("21"));
        QVERIFY(form.chkPassive->isChecked());
        QVERIFY(!form.chkAllowPlain->isChecked());
        QCOMPARE(form.chkAllowPlain->text(), QStringLiteral("Allow unencrypted FTP when the server offers no TLS"));
        QCOMPARE(form.txtPassword->echoMode(), QLineEdit::Password);
        // Apply waits for a non-empty profile name. Add Dir stays off for text made only of
        // spaces: "   " counts as empty.
        QVERIFY(!form.btnApply->isEnabled());
        QVERIFY(!form.btnAddDir->isEnabled());
        form.txtAddDir->setText("   ");
        QVERIFY(!form.btnAddDir->isEnabled());
        form.txtProfileName->setText("x");
        QVERIFY(form.btnApply->isEnabled());
        // Every focusable child must have an accessible name. The widget's objectName goes into
        // the failure text, so a missing name can be found.
        for (QWidget *widget : form.findChildren<QWidget *>())
            if (widget->focusPolicy() != Qt::NoFocus)
                QVERIFY2(!widget->accessibleName().isEmpty(), qPrintable(widget->objectName()));
        // Cancel must drop the panel without writing anything, which the empty profileNames()
        // confirms.
        form.btnCancelAdd->click();
        QCOMPARE(form.windowTitle(), QStringLiteral("Server Configuration"));
        QVERIFY(form.pnlProfileSelect->isVisible());
        QVERIFY(profileNames().isEmpty());
    }

    // Names are compared without regard to letter case, so "home" is refused once "Home" exists.
    void addRefusesTheSameNameInOtherCase()
    {
        TfrmSeverConfig form;
        addThroughPanel(form, "Home", {"pub", "pub/images"});
        QCOMPARE(captions(form.lvProfiles), QStringList{"Home"});
        QCOMPARE(folders("Home"), (QStringList{"pub", "pub/images"}));
        // Passive was left at its checked default in the panel, and it is stored as "yes".
        QVERIFY(ReadProfileValue("Home", "Passive") == "yes");
        addThroughPanel(form, "home");
        QCOMPARE(m_prompts.messages().size(), 1);
        QCOMPARE(m_prompts.messages().at(0).text, QStringLiteral("There is already a server profile with this name."));
        // The panel stays open after the refusal, so the user can change the name instead of
        // retyping everything.
        QVERIFY(form.pnlProfiles->isVisibleTo(&form));
        QCOMPARE(captions(form.lvProfiles), QStringList{"Home"});
    }

    void nicknameCharacters()
    {
        TfrmSeverConfig form;
        form.show();
        form.btnAdd->click();
        // Typed '/' and ':' are dropped as they are keyed in, so "a/b:c" arrives as "abc".
        QTest::keyClicks(form.txtProfileName, "a/b:c");
        QCOMPARE(form.txtProfileName->text(), QStringLiteral("abc"));
        // Text put in without typing (a paste that slips past) is checked on save.
        form.txtProfileName->setText("a/b");
        form.btnApply->click();
        QCOMPARE(m_prompts.messages().size(), 1);
        QVERIFY(m_prompts.messages().at(0).text.startsWith("A server profile name may not"));
        QCOMPARE(form.lvProfiles->count(), 0);
        QVERIFY(profileNames().isEmpty());
    }

    void editLoadsAHandMadeKey()
    {
        // The profile is written straight to the store with a Host value only, with no Port,
        // Passive or folder values.
        QVERIFY(WriteProfileValue("Hand", "Host", "10.1.2.3"));
        TfrmSeverConfig form;
        form.show();
        QCOMPARE(captions(form.lvProfiles), QStringList{"Hand"});
        form.lvProfiles->setCurrentRow(0);
        QVERIFY(form.btnEdit->isEnabled());
        // The slot is called directly rather than through btnEdit->click(), since the form is only
        // shown here.
        form.btnEditClick();
        QCOMPARE(form.windowTitle(), QStringLiteral("Server Configuration - Edit"));
        QCOMPARE(form.txtProfileName->text(), QStringLiteral("Hand"));
        QCOMPARE(form.txtHostName->text(), QStringLiteral("10.1.2.3"));
        // Missing values load as port 21 and passive unchecked. This differs from the add panel,
        // where passive starts checked.
        QCOMPARE(form.txtPort->text(), QStringLiteral("21"));
        QVERIFY(!form.chkPassive->isChecked());
        QCOMPARE(form.lstDirs->count(), 0);
    }

    // Three renames: a different name, a change of letter case only, and no change. Each must
    // still end with exactly one profile.
    void editRenamesAndDropsFolders_data()
    {
        QTest::addColumn<QString>("newName");
        QTest::newRow("other name") << "Office";
        QTest::newRow("letter case alone") << "HOME";
        QTest::newRow("same name") << "Home";
    }
    void editRenamesAndDropsFolders()
    {
        QFETCH(QString, newName);
        TfrmSeverConfig form;
        addThroughPanel(form, "Home", {"pub", "www"});
        form.lvProfiles->setCurrentRow(0);
        form.btnEditClick();
        QCOMPARE(form.lstDirs->count(), 2);
        // Row 0 is "pub", so only "www" must remain under the final name.
        form.lstDirs->setCurrentRow(0);
        form.btnDeleteDir->click();
        form.txtProfileName->setText(newName);
        form.btnApply->click();
        QVERIFY(m_prompts.messages().isEmpty());
        QCOMPARE(captions(form.lvProfiles), QStringList{newName});
        QCOMPARE(profileNames(), QStringList{newName});
        QCOMPARE(folders(newName), QStringList{"www"});
        // After the folder list shrinks from two to one, no Dir1 value may be left under the final
        // key.
        QVERIFY(!registry().valueExists(profileKey(newName), "Dir1"));
        // The edited profile stays selected in the list after saving.
        QVERIFY(form.lvProfiles->item(0)->isSelected());
    }

    void passwordWithoutKeyringIsNotStored()
    {
        TfrmSeverConfig form;
        // Both profiles carry a password. With no keyring, the warning comes only once across the
        // two saves.
        addThroughPanel(form, "One", {}, "Plain-Secret");
        addThroughPanel(form, "Two", {}, "Plain-Secret");
        // Said once, and the password is written nowhere.
        QCOMPARE(m_prompts.messages().size(), 1);
        QVERIFY(m_prompts.messages().at(0).text.startsWith("The desktop keyring is not available"));
        QVERIFY(!registry().valueExists(profileKey("One"), "Password"));
        QFile hive(RegistryStore::hiveFileName(RegistryStore::CurrentUser));
        QVERIFY(hive.open(QIODevice::ReadOnly));
        // The raw hive bytes are searched, so the password is absent in plain form anywhere in the
        // file, not just under the Password value.
        QVERIFY(!hive.readAll().contains("Plain-Secret"));
    }

    // The keyring fails as a profile is opened: the box comes up empty and says why, and
    // saving without typing leaves the stored password where it is.
    void editWithoutKeyringKeepsTheStoredPassword()
    {
        // The profile is saved without a password. A scrambled, base64 value is then written
        // directly, standing for a password stored earlier.
        ServerProfile home;
        home.name = "Home";
        QVERIFY(SaveProfile(home));
        const QString scrambled = EncodeBase64(ScramblePassword("Old-Secret"));
        QVERIFY(WriteProfileValue("Home", "Password", scrambled));
        TfrmSeverConfig form;
        form.lvProfiles->setCurrentRow(0);
        form.btnEditClick();
        // Because the keyring cannot be read, the box starts empty and the placeholder gives the
        // reason.
        QVERIFY(form.txtPassword->text().isEmpty());
        QCOMPARE(form.txtPassword->placeholderText(),
                 QStringLiteral("(stored password kept: the keyring did not answer)"));
        form.txtHostName->setText("ftp.example.net");
        form.btnApply->click();
        QVERIFY(m_prompts.messages().isEmpty());
        QCOMPARE(LoadProfile("Home").host, QStringLiteral("ftp.example.net"));
        // Apply with the password box left empty must leave the stored value unchanged, byte for
        // byte.
        QCOMPARE(ReadProfileValue("Home", "Password"), scrambled);
        // A new profile has nothing stored to keep.
        form.btnAdd->click();
        QVERIFY(form.txtPassword->placeholderText().isEmpty());
    }

    void deleteAsksFirst()
    {
        TfrmSeverConfig form;
        addThroughPanel(form, "Home");
        form.lvProfiles->setCurrentRow(0);
        // The answer is queued before the click because the confirmation is asked during the
        // click. "No" must leave the profile in place.
        m_prompts.queueAnswer(PromptAnswer::No);
        form.btnDelete->click();
        QCOMPARE(m_prompts.messages().last().text,
                 QStringLiteral("Do you want to delete the selected server profile?"));
        QCOMPARE(profileNames(), QStringList{"Home"});
        // The second click, answered "Yes", removes the profile from both the store and the list.
        m_prompts.queueAnswer(PromptAnswer::Yes);
        form.btnDelete->click();
        QVERIFY(profileNames().isEmpty());
        QCOMPARE(form.lvProfiles->count(), 0);
    }

    // The text is split at the first '|' only. For example, "Home|a|b" gives profile "Home" and
    // folder "a|b", and "Home|" gives an empty folder.
    void descriptions_data()
    {
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("profile");
        QTest::addColumn<QString>("folder");
        QTest::newRow("plain") << "Home|pub/web"
                               << "Home"
                               << "pub/web";
        QTest::newRow("bar in the folder") << "Home|a|b"
                                           << "Home"
                                           << "a|b";
        QTest::newRow("empty folder") << "Home|"
                                      << "Home"
                                      << "";
    }
    void descriptions()
    {
        QFETCH(QString, description);
        QFETCH(QString, profile);
        QFETCH(QString, folder);
        QString p, f;
        SplitUploadDescription(description, p, f);
        QCOMPARE(p, profile);
        QCOMPARE(f, folder);
    }

    // Home has three folders, one holding a '|' and one holding '&'. Office has none.
    void serversMenu()
    {
        ServerProfile home;
        home.name = "Home";
        home.folders = {"pub", "a|b", "R&D"};
        QVERIFY(SaveProfile(home));
        ServerProfile office;
        office.name = "Office";
        QVERIFY(SaveProfile(office));
        auto window = makeWindow();
        QVERIFY(window);
        QMenu *menu = window->bars().menu("miUploadToServer");
        QVERIFY(menu);
        // The menu is opened twice, and the second opening must not duplicate entries: still two
        // profile submenus, then a separator, then miServerConfig enabled at the end.
        for (int round = 0; round < 2; ++round) {
            emit menu->aboutToShow();
            const QList<QAction *> profiles = profileMenus(menu);
            QCOMPARE(profiles.size(), 2);
            QCOMPARE(commandDescription(profiles.at(0)), QStringLiteral("Home"));
            QCOMPARE(commandDescription(profiles.at(1)), QStringLiteral("Office"));
            QCOMPARE(menu->actions().last()->objectName(), QStringLiteral("miServerConfig"));
            QVERIFY(menu->actions().last()->isEnabled());
            QVERIFY(menu->actions().at(menu->actions().size() - 2)->isSeparator());
        }
        QMenu *homeMenu = profileMenus(menu).at(0)->menu();
        // The submenu is also filled twice and must still hold exactly three items.
        emit homeMenu->aboutToShow();
        emit homeMenu->aboutToShow();
        QStringList descriptions;
        for (QAction *item : homeMenu->actions())
            descriptions << commandDescription(item);
        // Each item's description is "profile|folder", in saved folder order. "Home|a|b" splits
        // back correctly because the split is at the first bar.
        QCOMPARE(descriptions, (QStringList{"Home|pub", "Home|a|b", "Home|R&D"}));
        // In Qt menu text a single '&' marks a shortcut letter, so the folder's '&' is doubled to
        // show "R&D" literally.
        QCOMPARE(homeMenu->actions().at(2)->text(), QStringLiteral("R&&D"));
        QMenu *officeMenu = profileMenus(menu).at(1)->menu();
        emit officeMenu->aboutToShow();
        QVERIFY(officeMenu->actions().isEmpty()); // no folders, no items
    }

    void uploadNeedsASavedDocument()
    {
        // The upload is tried twice: first with no document open, then with a blank document that
        // has never been saved. Each try adds exactly one message.
        auto window = makeWindow();
        QVERIFY(window);
        window->SynEditor->setFocus();
        ExecuteUpload(*window, "Home|pub");
        QCOMPARE(m_prompts.messages().size(), 1);
        QCOMPARE(m_prompts.messages().at(0).text,
                 QStringLiteral("This action uploads the current document in the Editor.\n\nPlease open a file before "
                                "trying to upload."));
        newBlank(window.get());
        window->SynEditor->setFocus();
        ExecuteUpload(*window, "Home|pub");
        QCOMPARE(m_prompts.messages().size(), 2);
        QCOMPARE(m_prompts.messages().at(1).text, QStringLiteral("Please save the file before trying to upload."));
        // The blank document is closed so it does not carry over into the next case.
        window->documents()->DocumentCloseAll();
    }

    // "declined" cancels the password prompt; "given" answers it with "typed".
    void uploadAsksForThePasswordWithoutKeyring_data()
    {
        QTest::addColumn<bool>("given");
        QTest::newRow("declined") << false;
        QTest::newRow("given") << true;
    }
    void uploadAsksForThePasswordWithoutKeyring()
    {
        QFETCH(bool, given);
        // A port nothing listens on: a given password leads to a refused connection.
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        const quint16 port = closed.serverPort();
        closed.close();
        ServerProfile profile;
        profile.name = "Home";
        profile.userName = "webmaster";
        profile.host = "127.0.0.1";
        profile.port = QString::number(port);
        QVERIFY(SaveProfile(profile));
        // The input answer is queued before show, because the prompt comes after show returns.
        m_prompts.queueInput(given, "typed");
        TfrmUploadFile form;
        form.setFiles({writeTestFile("page.html", "x")});
        form.setProfile("Home");
        form.setRemoteFolder("web");
        form.show();
        // The prompt is not asked inside show(). It arrives later from the event loop, which the
        // QTRY below waits for.
        QCOMPARE(m_prompts.inputs().size(), 0);
        QTRY_COMPARE(m_prompts.inputs().size(), 1);
        const InputRequest &request = m_prompts.inputs().at(0);
        // The request is marked secret, so the answer is entered like a password.
        QVERIFY(request.secret);
        QVERIFY(request.prompt.startsWith("The desktop keyring is not available, so the password of the server "
                                          "profile \"Home\" is not stored"));
        QVERIFY(request.prompt.endsWith("Password for webmaster on 127.0.0.1:"));
        if (!given) {
            // Declining closes the form and adds no message.
            QTRY_VERIFY(!form.isVisible());
            QVERIFY(m_prompts.messages().isEmpty());
            return;
        }
        // Waits up to 20000 ms for the refused connection to end the session in the Failed state,
        // with one error message.
        QTRY_VERIFY_WITH_TIMEOUT(form.session()->finished(), 20000);
        QCOMPARE(form.session()->state(), UploadSession::State::Failed);
        QCOMPARE(m_prompts.messages().size(), 1);
        QVERIFY(m_prompts.messages().at(0).text.startsWith("Error "));
        QVERIFY(form.isVisible()); // stays until the user closes it
    }

    // What goes up is the file: edits not yet saved are saved first, after asking.
    void uploadSavesUnsavedEditsFirst_data()
    {
        QTest::addColumn<PromptAnswer>("answer");
        QTest::newRow("yes") << PromptAnswer::Yes;
        QTest::newRow("no") << PromptAnswer::No;
    }
    // The document is opened from disk and then edited, so it is modified, and collecting files
    // must ask before uploading.
    void uploadSavesUnsavedEditsFirst()
    {
        QFETCH(PromptAnswer, answer);
        auto window = makeWindow();
        QVERIFY(window);
        const QString page = writeTestFile("page.html", "<p>x</p>");
        QVERIFY(window->documents()->DocumentOpen(page));
        window->SynEditor->setText("<p>edited</p>");
        QVERIFY(window->documents()->DocumentIsModified(-1));
        window->SynEditor->setFocus();
        m_prompts.queueAnswer(answer);
        const UploadSelection selection = CollectUploadFiles(*window);
        QCOMPARE(m_prompts.messages().size(), 1);
        const MessageRequest &asked = m_prompts.messages().at(0);
        QCOMPARE(asked.caption, QStringLiteral("Document Not Saved"));
        // The prompt text uses "\r\n" line breaks, and the check compares them exactly.
        QCOMPARE(asked.text, QStringLiteral("The document must be saved before it can be uploaded.\r\n\r\n"
                                            "Would you like to save it now?"));
        QCOMPARE(asked.buttons, PromptButtons::YesNo);
        QFile file(page);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // "Yes" writes the edit to disk, clears the modified flag and hands on the saved path.
        // "No" stops with no files and leaves the file on disk as it was.
        if (answer == PromptAnswer::Yes) {
            QVERIFY(selection.proceed);
            QCOMPARE(selection.files, QStringList{page});
            QCOMPARE(file.readAll(), QByteArray("<p>edited</p>"));
            QVERIFY(!window->documents()->DocumentIsModified(-1));
        } else {
            QVERIFY(!selection.proceed);
            QVERIFY(selection.files.isEmpty());
            QCOMPARE(file.readAll(), QByteArray("<p>x</p>"));
        }
        window->documents()->DocumentCloseAll();
    }

    // An open document with no unsaved edits is collected as is: proceed is set, and its path is
    // the only file.
    void uploadTakesTheActiveDocument()
    {
        auto window = makeWindow();
        QVERIFY(window);
        const QString page = writeTestFile("page.html", "<p>x</p>");
        QVERIFY(window->documents()->DocumentOpen(page));
        window->SynEditor->setFocus();
        const UploadSelection selection = CollectUploadFiles(*window);
        QVERIFY(selection.proceed);
        QCOMPARE(selection.files, QStringList{page});
        window->documents()->DocumentCloseAll();
    }
};

// Pointing the session bus at a path that does not exist keeps any keyring from answering. It is
// set before QApplication is built.
int main(int argc, char **argv)
{
    // No session bus: no keyring answers.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/tessaline-test-bus");
    // The offscreen platform is used only when none is already set, so a caller can still choose
    // another one.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TestSupport::isolateHome();
    QApplication app(argc, argv);
    // AA_Use96Dpi makes Qt assume 96 DPI for font sizes.
    app.setAttribute(Qt::AA_Use96Dpi, true);
    TestUploadCommands test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_uploadcommands.moc"
