// The insert dialogs from the offscreen main window's items: what each puts into the
// page, that it is one undo step, and that cancelling leaves the page as it was.

#include "InsertDialogProbes.h"
#include "MainWindowFixture.h"
#include "ModalWatcher.h"
#include "TestBytes.h"
#include "TestSupport.h"

#include "app/tsEditorForm.h"
#include "authoring/FolderBrowser.h"
#include "authoring/SoundForm.h"
#include "shell/DocumentList.h"
#include "shell/SynMemo.h"

#include <QAction>
#include <QApplication>
#include <QTimer>
#include <QUrl>

#include <functional>
#include <memory>

// Each insert action of a freshly built editor window is driven through its modal dialog, and the
// page text is checked afterwards. init makes a new window for each case once startCase has
// passed. cleanup deletes the application's watcher timers before dropping the window and calling
// endCase. Every test fills the page with newPage and registers a handler with whenModalShown
// before calling trigger. The handler has to be in place first, because the action opens its
// dialog modally and only a pending handler can answer it. A single Undo must then bring back the
// starting text.
class TestInsertDialogCommands : public QObject, public MainWindowFixture
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        Q_INIT_RESOURCE(resources);
        findProgramFolder();
    }
    void init()
    {
        startCase();
        // If startCase already failed, no window is made; cleanup still resets the empty pointer
        // and ends the case.
        if (QTest::currentTestFailed())
            return;
        // Set before makeWindow so the window is built with this panel mode.
        AppSettings->setResPanelMode(0);
        m_window = makeWindow();
        QVERIFY(m_window);
    }
    void cleanup()
    {
        // Only direct children of the application named modalWatcher are removed, so a watcher
        // left over from this case cannot act on the next case's window.
        qDeleteAll(qApp->findChildren<QTimer *>(QStringLiteral("modalWatcher"), Qt::FindDirectChildrenOnly));
        m_window.reset();
        endCase();
    }

    void commandPutsMarkupIn_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QString>("expected");
        // Lines end in CRLF, and the selection "one\r\n\r\nthree" has an empty middle line.
        const QString page = QStringLiteral("<body>\r\none\r\n\r\nthree\r\n</body>");
        // The handler prefixes each list line, so "one", "" and "three" become "item one", "item "
        // and "item three"; the empty line still yields an li element.
        QTest::newRow("list of three lines, the middle one empty")
            << "miList" << page << "one\r\n\r\nthree"
            << "<body>\r\n<ul>\r\n    <li>item one</li>\r\n    <li>item </li>\r\n    <li>item three</li>\r\n</ul> \r\n"
               "</body>";
        QTest::newRow("rule before the selection, which stays")
            << "miRule" << QStringLiteral("<p>keep me</p>") << "keep"
            << "<p><hr>keep me</p>";
        QTest::newRow("font wizard wraps the selection") << "miFontWizard" << QStringLiteral("<p>keep me</p>") << "keep"
                                                         << "<p><font><b>keep</b></font> me</p>";
        // With nothing selected, the markup goes in at the caret ahead of the existing paragraph.
        QTest::newRow("listbox") << "miListbox" << QStringLiteral("<p>x</p>") << ""
                                 << "<select name=\"choice\" size=\"1\">\r\n  <option selected value=\"\"></option>\r\n"
                                    "</select><p>x</p>";
        QTest::newRow("form wraps the selection")
            << "miFormDesigner" << QStringLiteral("<p>x</p>") << "x"
            << "<p><!-- Start of FORM -->\r\n<form method=\"POST\" action=\"send.cgi\">\r\nx\r\n</form>\r\n"
               "<!-- End of FORM --></p>";
        // The expected text is built by QuickTableMarkup for 2 rows by 2 columns, followed by the
        // untouched page.
        QTest::newRow("quick table click") << "miQuickTable" << QStringLiteral("<p>x</p>") << ""
                                           << QuickTableMarkup(2, 2) + QStringLiteral("<p>x</p>");
    }
    void commandPutsMarkupIn()
    {
        QFETCH(QString, item);
        QFETCH(QString, text);
        QFETCH(QString, selected);
        QFETCH(QString, expected);
        // Loads the page text and selects the given substring, which is what the dialog receives.
        newPage(text, selected);
        whenModalShown([](QWidget *dialog) {
            // Each list line is marked, so the test sees what the dialog was given.
            if (auto *list = dynamic_cast<TfrmList *>(dialog)) {
                // The memo's plain text is split on LF alone, so an empty line survives as an
                // empty string.
                QStringList lines = list->memList->toPlainText().split(QLatin1Char('\n'));
                for (QString &line : lines)
                    line.prepend(QStringLiteral("item "));
                list->memList->setPlainText(lines.join(QLatin1Char('\n')));
            }
            confirmAnyInsertDialog(dialog);
        });
        trigger(item);
        QCOMPARE(editor()->Text(), expected);
        // One undo step.
        editor()->Undo();
        QCOMPARE(editor()->Text(), text);
    }

    void cancelLeavesThePage_data()
    {
        QTest::addColumn<QString>("item");
        for (const char *item : {"miList", "miRule", "miFontWizard", "miListbox", "miFormCombo", "miRadioButtonGroup",
                                 "miFormDesigner", "miFlashTag", "miSound", "miQuickTable"})
            QTest::newRow(item) << QString::fromLatin1(item);
    }
    void cancelLeavesThePage()
    {
        QFETCH(QString, item);
        const QString text = QStringLiteral("<p>some text</p>");
        newPage(text, QStringLiteral("some"));
        // The undo state is recorded first, because newPage may already leave history, so only a
        // change caused by the dialog is caught.
        const bool couldUndo = editor()->CanUndo();
        bool shown = false;
        whenModalShown([&shown](QWidget *dialog) {
            shown = true;
            if (auto *form = qobject_cast<QDialog *>(dialog))
                form->reject();
        });
        trigger(item);
        // Without this check, an action that opened no dialog would pass because the text is
        // unchanged.
        QVERIFY(shown);
        QCOMPARE(editor()->Text(), text);
        QCOMPARE(editor()->CanUndo(), couldUndo); // nothing was done and undone
    }

    void soundAddressFollowsTheDocument_data()
    {
        QTest::addColumn<bool>("saved");
        QTest::newRow("saved document: a bare file name") << true;
        QTest::newRow("untitled document: a file URL") << false;
    }
    void soundAddressFollowsTheDocument()
    {
        QFETCH(bool, saved);
        // writeTestFile returns an empty path when writing fails.
        const QString sound = writeTestFile(QStringLiteral("ding.wav"), TestBytes::wavBytes());
        QVERIFY(!sound.isEmpty());
        if (saved) {
            const QString page = writeTestFile(QStringLiteral("page.html"), "<p>x</p>");
            QVERIFY(m_window->documents()->DocumentOpen(page));
            editor()->setSelStart(1);
        } else {
            newPage(QStringLiteral("<p>x</p>"), QString());
        }
        // Refreshes the action states after the document change, because trigger requires miSound
        // to be enabled.
        m_window->UpdateCommandStates();
        whenModalShown<TfrmSound>([&](TfrmSound *form) {
            // Points the browser at the folder holding ding.wav and selects it.
            QVERIFY(form->browser->setFolder(m_files->path()));
            QVERIFY(form->browser->selectFile(sound));
            form->btnOk->click();
        });
        trigger(QStringLiteral("miSound"));
        // A saved page in the same folder gets the bare name "ding.wav"; an untitled page gets a
        // fully encoded file URL.
        const QString url =
            saved ? QStringLiteral("ding.wav") : QUrl::fromLocalFile(sound).toString(QUrl::FullyEncoded);
        QCOMPARE(editor()->Text(), QStringLiteral("<embed src=\"") + url + QStringLiteral("\" hidden=\"True\">\r\n") +
                                       QStringLiteral("<bgsound src=\"") + url + QStringLiteral("\"><p>x</p>"));
        editor()->Undo();
        QCOMPARE(editor()->Text(), QStringLiteral("<p>x</p>"));
    }

private:
    TSynMemo *editor() const { return m_window->SynEditor; }

    void newPage(const QString &text, const QString &selected) { newPageWithText(m_window.get(), text, selected); }

    // A missing or disabled action fails the case, and the action name appears in the message.
    void trigger(const QString &name)
    {
        QAction *action = m_window->bars().action(name);
        QVERIFY2(action, qPrintable(name));
        QVERIFY2(action->isEnabled(), qPrintable(name));
        action->trigger();
    }

    // Owns the window, which init replaces and cleanup destroys for each case.
    std::unique_ptr<TfrmTSEditor> m_window;
};

TESSALINE_TEST_MAIN(TestInsertDialogCommands, QApplication)
#include "tst_insertdialogcommands.moc"
