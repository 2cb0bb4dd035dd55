// The Code Cleaner dialog and its entry routine with the real tidy and with stand-in
// cleaners (a script that exits 0, 1 or 2, is killed, or hangs), and the Tools menu
// command on the real main window: one undo step, characters intact.

#include "CleanerLogCatcher.h"
#include "MainWindowFixture.h"
#include "ModalWatcher.h"
#include "PageChecks.h"
#include "StyleScriptReadings.h"
#include "TestSupport.h"
#include "authoring/FontMarkup.h"
#include "platform/AppPaths.h"
#include "shell/DocumentList.h"
#include "shell/SynMemo.h"
#include "shell/tsMenus.h"
#include "sitetools/CleanErrForm.h"
#include "sitetools/TidyForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include <csignal>

namespace
{

// These are characters from outside ASCII: a Latin-1 letter, the euro sign, which is outside
// Latin-1 too, and a CJK ideograph. Any loss or re-encoding in a round trip through the cleaner
// makes contains() fail.
const QString Sample = QStringLiteral("caf\u00e9 \u20ac \u65e5");

// Pages of Debian's HTML documentation (python3-doc, qtbase5-doc-html, libboost1.81-doc):
// HTML5 and XHTML pages with search forms, code listings and many named anchors.
const char *const RealPages[] = {
    "/usr/share/doc/python3-doc/html/c-api/abstract.html",
    "/usr/share/doc/python3-doc/html/c-api/init.html",
    "/usr/share/doc/python3-doc/html/c-api/unicode.html",
    "/usr/share/doc/python3-doc/html/faq/general.html",
    "/usr/share/doc/python3-doc/html/genindex-W.html",
    "/usr/share/doc/python3-doc/html/install/index.html",
    "/usr/share/doc/python3-doc/html/library/asyncio.html",
    "/usr/share/doc/python3-doc/html/library/contextlib.html",
    "/usr/share/doc/python3-doc/html/library/email.errors.html",
    "/usr/share/doc/python3-doc/html/library/getopt.html",
    "/usr/share/doc/python3-doc/html/library/intro.html",
    "/usr/share/doc/python3-doc/html/library/nis.html",
    "/usr/share/doc/python3-doc/html/library/quopri.html",
    "/usr/share/doc/python3-doc/html/library/stringprep.html",
    "/usr/share/doc/python3-doc/html/library/token.html",
    "/usr/share/doc/python3-doc/html/library/wsgiref.html",
    "/usr/share/doc/python3-doc/html/reference/simple_stmts.html",
    "/usr/share/qt5/doc/qmake/qmake-language.html",
    "/usr/share/qt5/doc/qtcore/qanimationgroup.html",
    "/usr/share/qt5/doc/qtcore/qcommandlineparser-members.html",
    "/usr/share/qt5/doc/qtcore/qflags.html",
    "/usr/share/qt5/doc/qtcore/qkeyvalueiterator-members.html",
    "/usr/share/qt5/doc/qtcore/qmetaobject-connection.html",
    "/usr/share/qt5/doc/qtcore/qprocessenvironment.html",
    "/usr/share/qt5/doc/qtcore/qshareddata.html",
    "/usr/share/qt5/doc/qtcore/qtcore-attribution-easing.html",
    "/usr/share/qt5/doc/qtcore/qthreadpool-members.html",
    "/usr/share/qt5/doc/qtcore/qxmlstreamwriter.html",
    "/usr/share/qt5/doc/qtgui/dnd.html",
    "/usr/share/qt5/doc/qtgui/qcolor-members.html",
    "/usr/share/qt5/doc/qtgui/qhoverevent-members.html",
    "/usr/share/qt5/doc/qtgui/qopengldebuglogger-members.html",
    "/usr/share/qt5/doc/qtgui/qpagesize-members.html",
    "/usr/share/qt5/doc/qtgui/qregion-members.html",
    "/usr/share/doc/libboost1.81-doc/doc/html/BOOST_ACCUM_1_3_2_6_2_13_2.html",
    "/usr/share/doc/libboost1.81-doc/doc/html/boost/accumulators/as_weig_1_3_2_6_3_13_1_1_4.html",
    "/usr/share/doc/libboost1.81-doc/doc/html/boost/accumulators/impl/weigh_1_3_2_6_3_49_1_1_2_1.html",
    "/usr/share/doc/libboost1.81-doc/doc/html/boost/algorithm/ireplace_all_copy.html",
    "/usr/share/doc/libboost1.81-doc/doc/html/boost/container/small_vector_options.html",
    "/usr/share/doc/libboost1.81-doc/doc/html/boost/interprocess/adaptive_pool.html",
    "/usr/share/doc/libboost1.81-doc/doc/html/boost/intrusive/link_mode.html",
    "/usr/share/doc/libboost1.81-doc/doc/html/boost/movelib/operat_1_3_24_20_14_3_1_19.html",
    "/usr/share/doc/libboost1.81-doc/doc/html/boost/pfr/greater_equal.html",
    "/usr/share/doc/libboost1.81-doc/doc/html/boost/property_tree/ptree_bad_data.html",
    "/usr/share/doc/libboost1.81-doc/doc/html/boost/proto/is_aggregate.html",
    "/usr/share/doc/libboost1.81-doc/doc/html/boost/random/lagged_fibonacci_01_engine.html",
    "/usr/share/doc/libboost1.81-doc/doc/html/boost/type_erasure/make_binding.html",
    "/usr/share/doc/libboost1.81-doc/doc/html/boost/units/is_quantity_of_system.html",
    "/usr/share/doc/libboost1.81-doc/doc/html/boost/xpressive/eos.html",
    "/usr/share/doc/libboost1.81-doc/doc/html/boost_staticassert.html",
};

// Wraps a body in a small whole HTML5 document (title "t"), so tidy always gets a complete page
// around the case under test.
QString page(const QString &body)
{
    return QStringLiteral("<!DOCTYPE html>\n<html>\n<head>\n<title>t</title>\n</head>\n<body>\n") + body +
           QStringLiteral("\n</body>\n</html>\n");
}

// Run folders left in the private temporary folder.
QStringList runFolders()
{
    // Hidden is included so that dot-named run folders count too. Cases check that this list is
    // empty after every outcome (success, refusal, kill, time-out, cancel) to show that the
    // working folder is always removed.
    return QDir(AppPaths::tempFolder()).entryList({QStringLiteral("clean-*")}, QDir::Dirs | QDir::Hidden);
}

} // namespace

class TestCodeCleaner : public QObject, public MainWindowFixture
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void dialogStartsAsDescribed();
    void descriptionsFollowTheMouse();
    void noWayBeforeCool();
    void fakeCleaner_data();
    void fakeCleaner();
    void startFailureBackToEditing_data();
    void startFailureBackToEditing();
    void noWayDuringRunStopsTheCleaner();
    void realTidyKeepsCharacters();
    void docTypeChoiceKept();
    void realPageKeepsItsDoctype_data();
    void realPageKeepsItsDoctype();
    void keepsWhatThePageShows_data();
    void keepsWhatThePageShows();
    void realPagesKeepWhatTheyShow_data();
    void realPagesKeepWhatTheyShow();
    void xhtmlOutputKeepsStylesAndScripts_data();
    void xhtmlOutputKeepsStylesAndScripts();
    void mainWindowCleanUp();

private:
    QString writeScript(const QString &body);
    // The window is held as a member so that cleanup destroys it even when a failed check leaves
    // the test method early.
    std::unique_ptr<TfrmTSEditor> m_window;
};

namespace
{

// Cleans the page with the start options (Output XHTML when asked); false when tidy
// refused it or the run failed. fileName is the document's.
bool cleanWithStartOptions(QString &text, bool outputXhtml, const QString &fileName = QString())
{
    // The watcher must be registered before ExecuteCodeCleaner, because that call shows the dialog
    // modally and blocks until it closes. A failed QVERIFY here only leaves the lambda, and the
    // wait of up to 30 s lets the run finish and hide the dialog.
    whenModalShown<TfrmTidy>([outputXhtml](TfrmTidy *form) {
        form->chkOutputXhtml->setChecked(outputXhtml);
        form->btnOk->click();
        QTRY_VERIFY_WITH_TIMEOUT(!form->isVisible(), 30000);
    });
    return ExecuteCodeCleaner(text, QStringLiteral("UTF-8"), fileName);
}

// The cleaned page shows the same text, the same preformatted text, sends the same form
// values and has no more duplicate ids than before.
void compareReadings(const QString &before, const QString &after)
{
    // duplicateIds may shrink but not grow: tidy may drop duplicate ids, but it must not create
    // new ones.
    const PageChecks::PageReading was = PageChecks::readPage(before);
    const PageChecks::PageReading is = PageChecks::readPage(after);
    QCOMPARE(is.text, was.text);
    QCOMPARE(is.preformatted, was.preformatted);
    QCOMPARE(is.formValues, was.formValues);
    QVERIFY2(is.duplicateIds <= was.duplicateIds,
             qPrintable(QStringLiteral("%1 duplicate ids, %2 before").arg(is.duplicateIds).arg(was.duplicateIds)));
}

} // namespace

void TestCodeCleaner::initTestCase()
{
    Q_INIT_RESOURCE(resources);
    findProgramFolder();
}

void TestCodeCleaner::init()
{
    startCase();
    CodeCleaner::SetProgram(QString());
    CodeCleaner::SetTimeout(0);
}

void TestCodeCleaner::cleanup()
{
    // Timers named modalWatcher that are still direct children of the application are deleted, for
    // example from a watcher whose dialog never appeared. A leftover one could otherwise act
    // during the next case.
    qDeleteAll(qApp->findChildren<QTimer *>(QStringLiteral("modalWatcher"), Qt::FindDirectChildrenOnly));
    m_window.reset();
    CodeCleaner::SetProgram(QString());
    CodeCleaner::SetTimeout(0);
    endCase();
}

QString TestCodeCleaner::writeScript(const QString &body)
{
    const QString path = writeTestFile(QStringLiteral("cleaner.sh"),
                                       QByteArrayLiteral("#!/bin/sh\n"
                                                         "test \"$1\" = -config && test -f \"$2\" && test -f \"$3\" "
                                                         "|| exit 9\n") +
                                           body.toUtf8() + '\n');
    // Read, write and execute for the owner only are enough for the cleaner to start the script.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

void TestCodeCleaner::dialogStartsAsDescribed()
{
    TfrmTidy form;
    QCOMPARE(form.windowTitle(), QStringLiteral("Code Cleaner - Document Clean Up, Convert and Fix"));
    QCOMPARE(form.btnOk->text(), QStringLiteral("Cool"));
    QCOMPARE(form.btnCancel->text(), QStringLiteral("No Way!"));
    QCOMPARE(form.txtWrap->text(), QStringLiteral("66"));
    QCOMPARE(form.txtTabSize->text(), QStringLiteral("2"));
    QCOMPARE(form.txtIndent->text(), QStringLiteral("2"));
    QVERIFY(form.rbIndentNo->isChecked());
    QVERIFY(form.rbDocAuto->isChecked());
    QVERIFY(form.rbEncASCII->isChecked());
    QStringList checked;
    // Collects the names of every checked box. Sorting makes the comparison independent of the
    // order findChildren returns.
    for (QCheckBox *box : form.findChildren<QCheckBox *>())
        if (box->isChecked())
            checked << box->objectName();
    checked.sort();
    QCOMPARE(checked, (QStringList{"chkFixBackslash", "chkQuoteAmpersand", "chkQuoteMarks", "chkQuoteNbsp"}));
    QVERIFY(!form.chkDropFontTags->isEnabled());
    QCOMPARE(form.pageControl->tabText(0), QStringLiteral("&Layout, Fix and Convert    "));
    // In a tab label, "&&" shows a literal ampersand and a single "&" marks the shortcut letter.
    // The trailing blanks are part of the expected text.
    QCOMPARE(form.pageControl->tabText(2), QStringLiteral("&ASP && XML    "));

    // Indent spaces and indent attributes only while indenting.
    QVERIFY(!form.txtIndent->isEnabled());
    QVERIFY(!form.chkIndentAttributes->isEnabled());
    form.rbIndentYes->setChecked(true);
    QVERIFY(form.txtIndent->isEnabled());
    QVERIFY(form.chkIndentAttributes->isEnabled());
    form.rbIndentAuto->setChecked(true);
    QVERIFY(form.lblIndentSpaces->isEnabled());
    form.rbIndentNo->setChecked(true);
    QVERIFY(!form.lblIndentSpaces->isEnabled());

    // The Hide End Tags box is read.
    form.chkHideEndTags->setChecked(true);
    // ConfigLines turns the dialog's options into tidy configuration lines; "omit-optional-tags:
    // yes" is the one the checked box must produce.
    QVERIFY(CodeCleaner::ConfigLines(form.options()).contains(QStringLiteral("omit-optional-tags: yes")));

    // Every control can be named by assistive tools.
    QVERIFY(!form.accessibleName().isEmpty());
    // Every button, line edit, plain text edit and tab widget must have an accessible name. The
    // object name is printed so a failure names the widget.
    for (QWidget *w : form.findChildren<QWidget *>())
        if (qobject_cast<QAbstractButton *>(w) || qobject_cast<QLineEdit *>(w) || qobject_cast<QPlainTextEdit *>(w) ||
            qobject_cast<QTabWidget *>(w))
            QVERIFY2(!w->accessibleName().isEmpty(), qPrintable(w->objectName()));
}

void TestCodeCleaner::descriptionsFollowTheMouse()
{
    TfrmTidy form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // The enter event is sent straight to the widget, so hover descriptions can be tested without
    // moving a real pointer.
    const auto enter = [](QWidget *w) {
        QEnterEvent event(QPointF(1, 1), QPointF(1, 1), w->mapToGlobal(QPointF(1, 1)));
        QCoreApplication::sendEvent(w, &event);
    };
    enter(form.chkClean);
    QVERIFY(form.description().startsWith(QLatin1String("Clean and Convert to CSS:")));
    enter(form.chkDropFontTags);
    QVERIFY(form.description().contains(QLatin1String("\"Clean and Convert to CSS\" replaces font tags")));
    enter(form.rbIndentAuto);
    const QString indent = form.description();
    QVERIFY(indent.startsWith(QLatin1String("Indent:")));
    // Both indent choices share one description, so entering rbIndentNo must leave the text from
    // rbIndentAuto unchanged.
    enter(form.rbIndentNo);
    QCOMPARE(form.description(), indent);
    form.pageControl->setCurrentIndex(1);
    enter(form.rbEncLatin1);
    QVERIFY(form.description().startsWith(QLatin1String("Character Encoding:")));
    // Entering the OK button or the note label clears the description rather than keeping the
    // previous one.
    enter(form.btnOk);
    QCOMPARE(form.description(), QString());
    form.pageControl->setCurrentIndex(2);
    enter(form.chkAddXmlDecl);
    QVERIFY(form.description().startsWith(QLatin1String("Add XML PI:")));
    enter(form.lblNote);
    QCOMPARE(form.description(), QString());
}

void TestCodeCleaner::noWayBeforeCool()
{
    // Cancelling before any run must return false, leave the text as it was, create no run folder
    // and raise no message.
    QString text = QStringLiteral("<p>kept</p>");
    whenModalShown<TfrmTidy>([](TfrmTidy *form) { form->btnCancel->click(); });
    QVERIFY(!ExecuteCodeCleaner(text, QStringLiteral("UTF-8")));
    QCOMPARE(text, QStringLiteral("<p>kept</p>"));
    QVERIFY(runFolders().isEmpty());
    QVERIFY(m_prompts.messages().isEmpty());
}

void TestCodeCleaner::fakeCleaner_data()
{
    // Columns: the script body, what ExecuteCodeCleaner must return, the page text afterwards,
    // whether a log is shown, and a fragment of the expected message (empty for none).
    QTest::addColumn<QString>("script");
    QTest::addColumn<bool>("cleaned");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("logShown");
    QTest::addColumn<QString>("message");

    // Exit 0 and exit 1 are both accepted, and exit 1 also shows the warnings written to
    // error.log. Exit 2 is a refusal: the "spoilt" text the script wrote to "$3" must not reach
    // the page.
    QTest::newRow("exit 0") << "printf '<p>zero</p>' > \"$3\"; exit 0" << true << "<p>zero</p>" << false << "";
    QTest::newRow("exit 1 with warnings")
        << "printf '<p>one</p>' > \"$3\"; echo 'line 1 column 1 - Warning: fake warning' > error.log; exit 1" << true
        << "<p>one</p>" << true << "";
    QTest::newRow("exit 2, refused")
        << "printf 'line 1 column 3 - Error: fake error\\nThis document has errors that must be fixed before\\n' > "
           "error.log; printf 'spoilt' > \"$3\"; exit 2"
        << false << "<p>original</p>" << true << "";
    // An unknown exit code, a kill by signal and a hang each leave the page as it was and are
    // reported by one message instead of a log.
    QTest::newRow("exit 5") << "printf '<p>five</p>' > \"$3\"; exit 5" << false << "<p>original</p>" << false
                            << "ended with exit code 5";
    QTest::newRow("killed by a signal") << "printf 'half' > \"$3\"; kill -KILL $$" << false << "<p>original</p>"
                                        << false << "ended abnormally";
    QTest::newRow("hangs past the time-out")
        << "exec sleep 30" << false << "<p>original</p>" << false << "did not finish within";
}

void TestCodeCleaner::fakeCleaner()
{
    QFETCH(QString, script);
    QFETCH(bool, cleaned);
    QFETCH(QString, text);
    QFETCH(bool, logShown);
    QFETCH(QString, message);

    CodeCleaner::SetProgram(writeScript(script));
    // The short time-out lets the hanging row end long before its 30 s sleep does.
    CodeCleaner::SetTimeout(400);
    CleanerLogCatcher catcher;
    QString page = QStringLiteral("<p>original</p>");
    whenModalShown<TfrmTidy>([](TfrmTidy *form) {
        form->btnOk->click();
        QTRY_VERIFY_WITH_TIMEOUT(!form->isVisible(), 20000);
    });
    QCOMPARE(ExecuteCodeCleaner(page, QStringLiteral("UTF-8")), cleaned);
    QCOMPARE(page, text);
    QCOMPARE(catcher.logs.size(), logShown ? 1 : 0);
    if (logShown)
        QVERIFY(catcher.logs.first().startsWith(
            QLatin1String("Errors or warnings were found when cleaning the document!\n"
                          "If errors were detected, they will need to be corrected before the document can be "
                          "cleaned.\n\nline 1 column")));
    if (message.isEmpty()) {
        QVERIFY(m_prompts.messages().isEmpty());
    } else {
        QCOMPARE(m_prompts.messages().size(), 1);
        QVERIFY2(m_prompts.messages().first().text.contains(message), qPrintable(m_prompts.messages().first().text));
        QVERIFY(m_prompts.messages().first().text.contains(QLatin1String("The document was not changed.")));
    }
    QVERIFY(runFolders().isEmpty());
    // The busy cursor must be restored after every outcome, including kill and time-out.
    QVERIFY(QApplication::overrideCursor() == nullptr);
}

void TestCodeCleaner::startFailureBackToEditing_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("message");
    // A bare name that is not found and an absolute path that does not exist are reported with
    // different messages.
    QTest::newRow("not installed") << "tessaline-no-such-tidy"
                                   << "Install the Debian package \"tidy\"";
    QTest::newRow("cannot start") << "/nonexistent/tidy"
                                  << "could not be started";
}

void TestCodeCleaner::startFailureBackToEditing()
{
    QFETCH(QString, program);
    QFETCH(QString, message);
    CodeCleaner::SetProgram(program);
    QString page = QStringLiteral("<p>original</p>");
    // The failure is reported while the dialog is still open, so the checks run inside the
    // callback. Cancel then closes the dialog so ExecuteCodeCleaner can return.
    whenModalShown<TfrmTidy>([this, message](TfrmTidy *form) {
        form->btnOk->click();
        // Reported at once; the dialog is back to editing.
        QCOMPARE(m_prompts.messages().size(), 1);
        QVERIFY2(m_prompts.messages().first().text.contains(message), qPrintable(m_prompts.messages().first().text));
        QVERIFY(form->isVisible());
        QVERIFY(form->btnOk->isEnabled());
        QVERIFY(form->pageControl->isEnabled());
        QVERIFY(!form->isRunning());
        QVERIFY(QApplication::overrideCursor() == nullptr);
        form->btnCancel->click();
    });
    QVERIFY(!ExecuteCodeCleaner(page));
    QCOMPARE(page, QStringLiteral("<p>original</p>"));
    QVERIFY(runFolders().isEmpty());
}

void TestCodeCleaner::noWayDuringRunStopsTheCleaner()
{
    const QString pidFile = m_files->filePath(QStringLiteral("pid.txt"));
    // The shell writes its own PID and then uses exec, so the sleep keeps that PID and the file
    // names the process the cancel must stop.
    CodeCleaner::SetProgram(writeScript(QStringLiteral("echo $$ > '%1'; exec sleep 30").arg(pidFile)));
    QString page = QStringLiteral("<p>original</p>");
    qint64 pid = 0;
    whenModalShown<TfrmTidy>([&](TfrmTidy *form) {
        form->btnOk->click();
        QVERIFY(form->isRunning());
        QVERIFY(!form->btnOk->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(pidFile).size() > 0, 20000);
        QFile file(pidFile);
        QVERIFY(file.open(QIODevice::ReadOnly));
        pid = file.readAll().trimmed().toLongLong();
        form->btnCancel->click();
    });
    QVERIFY(!ExecuteCodeCleaner(page));
    QCOMPARE(page, QStringLiteral("<p>original</p>"));
    QVERIFY(pid > 0);
    // kill with signal 0 only tests whether the process exists; -1 means Cancel ended it rather
    // than leaving it running in the background.
    QCOMPARE(::kill(pid_t(pid), 0), -1);
    QVERIFY(runFolders().isEmpty());
    QVERIFY(m_prompts.messages().isEmpty());
    QVERIFY(QApplication::overrideCursor() == nullptr);
}

void TestCodeCleaner::realTidyKeepsCharacters()
{
    CleanerLogCatcher catcher;
    // CRLF line ends and an unclosed <b> feed the real tidy. The unclosed tag gives exactly one
    // warning, and the indent choice gives the two-space nesting checked below.
    QString page = QStringLiteral("<!DOCTYPE html>\r\n<html><head><title>t</title></head><body><p>") + Sample +
                   QStringLiteral(" <b>bold</p></body></html>\r\n");
    whenModalShown<TfrmTidy>([](TfrmTidy *form) {
        // A UTF-8 document starts with the UTF8 choice.
        QVERIFY(form->rbEncUTF8->isChecked());
        form->rbIndentYes->setChecked(true);
        form->btnOk->click();
        QTRY_VERIFY_WITH_TIMEOUT(!form->isVisible(), 20000);
    });
    QVERIFY(ExecuteCodeCleaner(page, QStringLiteral("UTF-8")));
    QVERIFY2(page.contains(Sample), qPrintable(page));
    QVERIFY(page.contains(QLatin1String("<b>bold</b>")));
    QVERIFY2(page.contains(QLatin1String("\n  <body>\n    <p>")), qPrintable(page));
    QCOMPARE(catcher.logs.size(), 1);
    QVERIFY(catcher.logs.first().contains(QLatin1String("Warning: missing </b>")));
}

void TestCodeCleaner::docTypeChoiceKept()
{
    CodeCleaner::SetProgram(writeScript(QStringLiteral("exit 0")));
    const auto run = [](const std::function<void(TfrmTidy *)> &choose) {
        whenModalShown<TfrmTidy>([choose](TfrmTidy *form) {
            choose(form);
            form->btnOk->click();
            QTRY_VERIFY_WITH_TIMEOUT(!form->isVisible(), 20000);
        });
        QString page = QStringLiteral("<p>a</p>");
        return ExecuteCodeCleaner(page, QStringLiteral("UTF-8"));
    };
    // A fresh profile starts with Auto; the choice the user ran with holds next time,
    // also after the settings are read again.
    bool fresh = false;
    QVERIFY(run([&](TfrmTidy *form) {
        fresh = form->rbDocAuto->isChecked();
        form->rbDocOmit->setChecked(true);
    }));
    QVERIFY(fresh);
    bool omitKept = false;
    QVERIFY(run([&](TfrmTidy *form) {
        omitKept = form->rbDocOmit->isChecked();
        form->rbDocStrict->setChecked(true);
    }));
    QVERIFY(omitKept);
    // Reads the settings again, so the Strict choice must survive being stored and reloaded, not
    // only stay in memory.
    InitEditorStartup();
    bool strictKept = false;
    QVERIFY(run([&](TfrmTidy *form) { strictKept = form->rbDocStrict->isChecked(); }));
    QVERIFY(strictKept);
    // Giving up with "No Way!" changes nothing.
    whenModalShown<TfrmTidy>([](TfrmTidy *form) {
        form->rbDocLoose->setChecked(true);
        form->btnCancel->click();
    });
    QString page = QStringLiteral("<p>a</p>");
    QVERIFY(!ExecuteCodeCleaner(page));
    bool stillStrict = false;
    QVERIFY(run([&](TfrmTidy *form) { stillStrict = form->rbDocStrict->isChecked(); }));
    QVERIFY(stillStrict);
}

void TestCodeCleaner::realPageKeepsItsDoctype_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("doctype");
    QTest::newRow("HTML5") << "/usr/share/doc/python3/html/glossary.html"
                           << "<!DOCTYPE html>";
    QTest::newRow("XHTML 1.0 Strict") << "/usr/share/doc/libexpat1-dev/expat.html/reference.html"
                                      << "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\"";
}

// Real pages cleaned with the start options keep their own document type.
void TestCodeCleaner::realPageKeepsItsDoctype()
{
    QFETCH(QString, path);
    QFETCH(QString, doctype);
    QFile file(path);
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
    const QString original = QString::fromUtf8(file.readAll());
    // The page must contain the doctype before cleaning, so the check below proves it was kept
    // rather than added. For XHTML only the public-identifier prefix is compared.
    QVERIFY(original.contains(doctype));
    CleanerLogCatcher catcher;
    whenModalShown<TfrmTidy>([](TfrmTidy *form) {
        form->btnOk->click();
        QTRY_VERIFY_WITH_TIMEOUT(!form->isVisible(), 30000);
    });
    QString page = original;
    QVERIFY(ExecuteCodeCleaner(page, QStringLiteral("UTF-8")));
    // A changed page shows that tidy really ran on it.
    QVERIFY(page != original);
    QVERIFY2(page.contains(doctype), qPrintable(page.left(300)));
}

// What users write and our own dialogs write, cleaned with the start options and with
// Output XHTML: tidy's output shows and sends the same.
void TestCodeCleaner::keepsWhatThePageShows_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("cleanedHolds");
    // A list built by the list dialog's own BuildList must keep its <lh> header through tidy.
    ListValues list;
    list.header = QStringLiteral("Head");
    list.lines = QStringList{QStringLiteral("one"), QStringLiteral("two")};
    const struct {
        const char *name;
        QString body;
        QString cleanedHolds;
    } rows[] = {
        {"xmp", QStringLiteral("<xmp><b>not bold</b> &amp; more</xmp>"),
         QStringLiteral("&lt;b&gt;not bold&lt;/b&gt;")},
        {"xmp opening with a line feed", QStringLiteral("<xmp>\n<i>x</i>\n</xmp>"), QStringLiteral("&lt;i&gt;")},
        {"textarea opening with blanks", QStringLiteral("<form><textarea name=\"t\">  raw\n\tx</textarea></form>"),
         QStringLiteral("  raw\n\tx</textarea>")},
        {"textarea of blanks", QStringLiteral("<form><textarea name=\"t\">\t </textarea></form>"),
         QStringLiteral("\t </textarea>")},
        {"tab in pre", QStringLiteral("<pre>a\tb\n\tc <b>d</b>\te</pre>"), QStringLiteral("a\tb\n\tc")},
        {"anchor beside an id", QStringLiteral("<h2 id=\"details\">Details</h2>\n<p><a name=\"details\">x</a></p>"),
         QStringLiteral("name=\"details\"")},
        {"anchor named twice", QStringLiteral("<p><a name=\"n\">x</a> <a name=\"n\">y</a></p>"),
         QStringLiteral("name=\"n\"")},
        {"list dialog's header", BuildList(list), QStringLiteral("<lh>Head</lh>")},
    };
    // Each row is added twice; the copy for Output XHTML carries ", XHTML" at the end of its tag.
    // keepsWhatThePageShows reads that tag to choose the option, so the tag is what carries the
    // choice.
    for (const auto &row : rows)
        for (const bool xhtml : {false, true})
            QTest::addRow("%s%s", row.name, xhtml ? ", XHTML" : "") << page(row.body) << row.cleanedHolds;
}

void TestCodeCleaner::keepsWhatThePageShows()
{
    QFETCH(QString, text);
    QFETCH(QString, cleanedHolds);
    CleanerLogCatcher catcher;
    QString cleaned = text;
    // Any log is printed when tidy refuses, so a failure shows tidy's reason.
    QVERIFY2(cleanWithStartOptions(cleaned, QByteArray(QTest::currentDataTag()).endsWith(", XHTML")),
             qPrintable(catcher.logs.join(QLatin1Char('\n'))));
    // cleanedHolds pins how the content must come out, for example xmp markup escaped to &lt;b&gt;
    // so that it stays text. compareReadings then checks what the page shows and sends.
    QVERIFY2(cleaned.contains(cleanedHolds), qPrintable(cleaned));
    compareReadings(text, cleaned);
}

void TestCodeCleaner::realPagesKeepWhatTheyShow_data()
{
    QTest::addColumn<QString>("path");
    // The file paths serve as row names, so a failure names the page.
    for (const char *path : RealPages)
        QTest::newRow(path) << QString::fromLatin1(path);
}

// Real pages cleaned with the start options: tidy takes every one, and the cleaned page
// shows the same text, sends the same form values and has no more duplicate ids.
void TestCodeCleaner::realPagesKeepWhatTheyShow()
{
    QFETCH(QString, path);
    QFile file(path);
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
    const QString original = QString::fromUtf8(file.readAll());
    CleanerLogCatcher catcher;
    QString cleaned = original;
    QVERIFY2(cleanWithStartOptions(cleaned, false), qPrintable(catcher.logs.join(QLatin1Char('\n'))));
    // Every page must actually change, otherwise the comparison would be vacuous.
    QVERIFY(cleaned != original);
    compareReadings(original, cleaned);
}

void TestCodeCleaner::xhtmlOutputKeepsStylesAndScripts_data()
{
    QTest::addColumn<QString>("path"); // a real page; empty for the page of cases
    QTest::addColumn<QString>("fileName");
    // An empty path selects CasesPage. fileName is passed as the document's name, and only the
    // .xhtml name leads to the XML reading below.
    QTest::newRow("cases, .html") << QString() << "page.html";
    QTest::newRow("cases, .htm") << QString() << "page.htm";
    QTest::newRow("cases, .xhtml") << QString() << "page.xhtml";
    QTest::newRow("cases, new page") << QString() << "Untitled1.html";
    for (const char *path : {"/usr/share/doc/python3-doc/html/library/functions.html",
                             "/usr/share/doc/python3-doc/html/faq/general.html",
                             "/usr/share/doc/python3-doc/html/genindex-W.html"})
        QTest::newRow(path) << QString::fromLatin1(path) << "page.html";
}

// Cleaned with Output XHTML, a page keeps its style sheets and scripts: where it stays
// HTML, read as HTML; where it is XHTML, read as XML (the page of cases also read as HTML,
// but for its JSON, which XML needs inside its CDATA section).
void TestCodeCleaner::xhtmlOutputKeepsStylesAndScripts()
{
    using namespace StyleScriptReadings;
    QFETCH(QString, path);
    QFETCH(QString, fileName);
    QString original = CasesPage;
    if (!path.isEmpty()) {
        QFile file(path);
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
        original = QString::fromUtf8(file.readAll());
    }
    // The meanings read from the original as HTML are the reference. They must not be empty, or
    // the comparisons would pass trivially.
    const QStringList wanted = meanings(readAsHtml(original));
    QVERIFY(!wanted.isEmpty());
    CleanerLogCatcher catcher;
    QString cleaned = original;
    QVERIFY2(cleanWithStartOptions(cleaned, true, fileName), qPrintable(catcher.logs.join(QLatin1Char('\n'))));
    QVERIFY(cleaned.contains(QLatin1String("xmlns=\"http://www.w3.org/1999/xhtml\"")));
    // Names other than .xhtml keep being read as HTML, so only the HTML reading is compared.
    if (!fileName.endsWith(QLatin1String(".xhtml"))) {
        QCOMPARE(meanings(readAsHtml(cleaned)), wanted);
        return;
    }
    QString error;
    const auto asXml = readAsXml(cleaned, &error);
    // A parse failure prints the XML reader's error before any meanings are compared.
    QVERIFY2(asXml, qPrintable(error));
    QCOMPARE(meanings(*asXml), wanted);
    QCOMPARE(meanings(readAsHtml(cleaned), true), meanings(readAsHtml(original), true));
}

void TestCodeCleaner::mainWindowCleanUp()
{
    const QString original = QStringLiteral("<!DOCTYPE html>\n<html>\n<head>\n<title>t</title>\n</head>\n<body>\n<p>") +
                             Sample + QStringLiteral(" <b>bold</p>\n</body>\n</html>\n");
    const QString file = writeTestFile(QStringLiteral("page.html"), original.toUtf8());
    QVERIFY(!file.isEmpty());
    m_window = makeWindow();
    QVERIFY(m_window);
    // The file opens through the document list, so the editor holds the text as the program reads
    // it from disk.
    QVERIFY(m_window->documents()->DocumentOpen(file));
    TSynMemo *editor = m_window->SynEditor;
    const QString before = editor->Text();
    QVERIFY(before.contains(Sample));

    QAction *item = m_window->bars().action(QStringLiteral("miCodeCleaner"));
    QVERIFY(item);
    m_window->UpdateCommandStates();
    QVERIFY(item->isEnabled());
    CleanerLogCatcher catcher;
    whenModalShown<TfrmTidy>([](TfrmTidy *form) {
        form->rbIndentYes->setChecked(true);
        form->btnOk->click();
        QTRY_VERIFY_WITH_TIMEOUT(!form->isVisible(), 20000);
    });
    item->trigger();
    // The run finishes after trigger returns. Waiting for the single log (the missing </b>
    // warning) marks the moment the editor holds the cleaned text.
    QTRY_COMPARE_WITH_TIMEOUT(catcher.logs.size(), 1, 20000);
    const QString after = editor->Text();
    QVERIFY(after != before);
    QVERIFY2(after.contains(Sample), qPrintable(after));
    QVERIFY(after.contains(QLatin1String("<b>bold</b>")));
    // After cleaning, the cursor must sit at position 1 with no selection. A single Undo must then
    // restore the whole earlier text, so the cleaning is one undo step.
    QCOMPARE(editor->SelStart(), 1);
    QCOMPARE(editor->SelLength(), 0);
    editor->Undo();
    QCOMPARE(editor->Text(), before);

    // A page tidy refuses shows the log and stays as it was.
    const QString refused = QStringLiteral("<html><body><p>a</p><foo:bar>b</foo:bar></body></html>");
    editor->setText(refused);
    // The comparison uses the text as the editor holds it after setText, not the literal string.
    const QString refusedText = editor->Text();
    whenModalShown<TfrmTidy>([](TfrmTidy *form) {
        form->btnOk->click();
        QTRY_VERIFY_WITH_TIMEOUT(!form->isVisible(), 20000);
    });
    item->trigger();
    // The second log is the refusal; the editor's text must be exactly what it was before.
    QTRY_COMPARE_WITH_TIMEOUT(catcher.logs.size(), 2, 20000);
    QVERIFY(catcher.logs.last().contains(QLatin1String("This document has errors that must be fixed before")));
    QCOMPARE(editor->Text(), refusedText);
}

TESSALINE_TEST_MAIN(TestCodeCleaner, QApplication)
#include "tst_codecleaner.moc"
