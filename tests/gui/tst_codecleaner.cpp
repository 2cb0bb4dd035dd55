// The Code Cleaner dialog and its entry routine with the real tidy and with stand-in
// cleaners (a script that exits 0, 1 or 2, is killed, or hangs), and the Tools menu
// command on the real main window: one undo step, characters intact.

#include "MainWindowFixture.h"
#include "ModalWatcher.h"
#include "TestSupport.h"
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

const QString Sample = QStringLiteral("caf\u00e9 \u20ac \u65e5");

// Answers the log dialog whenever it opens, keeping what it showed.
class LogCatcher : public QObject
{
public:
    LogCatcher()
    {
        connect(&m_timer, &QTimer::timeout, this, [this] {
            auto *form = qobject_cast<TfrmCleanErr *>(QApplication::activeModalWidget());
            if (!form || !form->isVisible())
                return;
            logs.append(form->log());
            form->btnOK->click();
        });
        m_timer.start(5);
    }
    QStringList logs;

private:
    QTimer m_timer;
};

// Run folders left in the private temporary folder.
QStringList runFolders()
{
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
    void mainWindowCleanUp();

private:
    QString writeScript(const QString &body);
    std::unique_ptr<TfrmTSEditor> m_window;
};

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
    for (QCheckBox *box : form.findChildren<QCheckBox *>())
        if (box->isChecked())
            checked << box->objectName();
    checked.sort();
    QCOMPARE(checked, (QStringList{"chkFixBackslash", "chkQuoteAmpersand", "chkQuoteMarks", "chkQuoteNbsp"}));
    QVERIFY(!form.chkDropFontTags->isEnabled());
    QCOMPARE(form.pageControl->tabText(0), QStringLiteral("&Layout, Fix and Convert    "));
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
    QVERIFY(CodeCleaner::ConfigLines(form.options()).contains(QStringLiteral("omit-optional-tags: yes")));

    // Every control can be named by assistive tools.
    QVERIFY(!form.accessibleName().isEmpty());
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
    enter(form.rbIndentNo);
    QCOMPARE(form.description(), indent);
    form.pageControl->setCurrentIndex(1);
    enter(form.rbEncLatin1);
    QVERIFY(form.description().startsWith(QLatin1String("Character Encoding:")));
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
    QString text = QStringLiteral("<p>kept</p>");
    whenModalShown<TfrmTidy>([](TfrmTidy *form) { form->btnCancel->click(); });
    QVERIFY(!ExecuteCodeCleaner(text, QStringLiteral("UTF-8")));
    QCOMPARE(text, QStringLiteral("<p>kept</p>"));
    QVERIFY(runFolders().isEmpty());
    QVERIFY(m_prompts.messages().isEmpty());
}

void TestCodeCleaner::fakeCleaner_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<bool>("cleaned");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("logShown");
    QTest::addColumn<QString>("message");

    QTest::newRow("exit 0") << "printf '<p>zero</p>' > \"$3\"; exit 0" << true << "<p>zero</p>" << false << "";
    QTest::newRow("exit 1 with warnings")
        << "printf '<p>one</p>' > \"$3\"; echo 'line 1 column 1 - Warning: fake warning' > error.log; exit 1" << true
        << "<p>one</p>" << true << "";
    QTest::newRow("exit 2, refused")
        << "printf 'line 1 column 3 - Error: fake error\\nThis document has errors that must be fixed before\\n' > "
           "error.log; printf 'spoilt' > \"$3\"; exit 2"
        << false << "<p>original</p>" << true << "";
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
    CodeCleaner::SetTimeout(400);
    LogCatcher catcher;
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
    QVERIFY(QApplication::overrideCursor() == nullptr);
}

void TestCodeCleaner::startFailureBackToEditing_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("message");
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
    QCOMPARE(::kill(pid_t(pid), 0), -1);
    QVERIFY(runFolders().isEmpty());
    QVERIFY(m_prompts.messages().isEmpty());
    QVERIFY(QApplication::overrideCursor() == nullptr);
}

void TestCodeCleaner::realTidyKeepsCharacters()
{
    LogCatcher catcher;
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
    QVERIFY(original.contains(doctype));
    LogCatcher catcher;
    whenModalShown<TfrmTidy>([](TfrmTidy *form) {
        form->btnOk->click();
        QTRY_VERIFY_WITH_TIMEOUT(!form->isVisible(), 30000);
    });
    QString page = original;
    QVERIFY(ExecuteCodeCleaner(page, QStringLiteral("UTF-8")));
    QVERIFY(page != original);
    QVERIFY2(page.contains(doctype), qPrintable(page.left(300)));
}

void TestCodeCleaner::mainWindowCleanUp()
{
    const QString original = QStringLiteral("<!DOCTYPE html>\n<html>\n<head>\n<title>t</title>\n</head>\n<body>\n<p>") +
                             Sample + QStringLiteral(" <b>bold</p>\n</body>\n</html>\n");
    const QString file = writeTestFile(QStringLiteral("page.html"), original.toUtf8());
    QVERIFY(!file.isEmpty());
    m_window = makeWindow();
    QVERIFY(m_window);
    QVERIFY(m_window->documents()->DocumentOpen(file));
    TSynMemo *editor = m_window->SynEditor;
    const QString before = editor->Text();
    QVERIFY(before.contains(Sample));

    QAction *item = m_window->bars().action(QStringLiteral("miCodeCleaner"));
    QVERIFY(item);
    m_window->UpdateCommandStates();
    QVERIFY(item->isEnabled());
    LogCatcher catcher;
    whenModalShown<TfrmTidy>([](TfrmTidy *form) {
        form->rbIndentYes->setChecked(true);
        form->btnOk->click();
        QTRY_VERIFY_WITH_TIMEOUT(!form->isVisible(), 20000);
    });
    item->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(catcher.logs.size(), 1, 20000);
    const QString after = editor->Text();
    QVERIFY(after != before);
    QVERIFY2(after.contains(Sample), qPrintable(after));
    QVERIFY(after.contains(QLatin1String("<b>bold</b>")));
    QCOMPARE(editor->SelStart(), 1);
    QCOMPARE(editor->SelLength(), 0);
    editor->Undo();
    QCOMPARE(editor->Text(), before);

    // A page tidy refuses shows the log and stays as it was.
    const QString refused = QStringLiteral("<html><body><p>a</p><foo:bar>b</foo:bar></body></html>");
    editor->setText(refused);
    const QString refusedText = editor->Text();
    whenModalShown<TfrmTidy>([](TfrmTidy *form) {
        form->btnOk->click();
        QTRY_VERIFY_WITH_TIMEOUT(!form->isVisible(), 20000);
    });
    item->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(catcher.logs.size(), 2, 20000);
    QVERIFY(catcher.logs.last().contains(QLatin1String("This document has errors that must be fixed before")));
    QCOMPARE(editor->Text(), refusedText);
}

TESSALINE_TEST_MAIN(TestCodeCleaner, QApplication)
#include "tst_codecleaner.moc"
