/*
 * Qt tests for the special character check window, which walks the editor text against rows of a
 * character and its entity, selects each match, announces it through the offered signal and waits
 * for Replace, Ignore or Cancel, then emits finished with an aborted flag. Each case gets a fresh
 * main window with a blank document from the fixture, and cleanup removes leftover modal watcher
 * timers before the window and the case end. The cases check the offers in order, the resulting
 * text, the progress bar, closing the window and opening it from the Tools menu.
 */
#include "MainWindowFixture.h"
#include "ModalWatcher.h"
#include "TestSupport.h"

#include "app/tsEditorForm.h"
#include "shell/SynMemo.h"
#include "sitetools/SpecialCharCheckForm.h"

#include <QAction>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include <memory>

namespace
{

// Each line is a character, a semicolon and its entity, parsed by ParseSpecialCharRow.
QList<SpecialCharRow> rowsOf(const QStringList &lines)
{
    QList<SpecialCharRow> rows;
    for (const QString &line : lines)
        rows.append(ParseSpecialCharRow(line));
    return rows;
}

} // namespace

class TestSpecialCharCheck : public QObject, public MainWindowFixture
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void walk_data();
    void walk();
    void barFollowsTheText();
    void closingTheWindowCancels();
    void fromTheToolsMenu();

private:
    std::unique_ptr<TfrmTSEditor> m_window;
};

void TestSpecialCharCheck::initTestCase()
{
    Q_INIT_RESOURCE(resources);
    findProgramFolder();
}

void TestSpecialCharCheck::init()
{
    startCase();
    // If startCase failed, no window is made for this case.
    if (QTest::currentTestFailed())
        return;
    m_window = makeWindow();
    QVERIFY(m_window);
    newBlank(m_window.get());
    QVERIFY(m_window->SynEditor);
}

void TestSpecialCharCheck::cleanup()
{
    // Watcher timers left from a failed case are deleted so they cannot act in the next one.
    qDeleteAll(qApp->findChildren<QTimer *>(QStringLiteral("modalWatcher"), Qt::FindDirectChildrenOnly));
    m_window.reset();
    endCase();
}

void TestSpecialCharCheck::walk_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("table");
    QTest::addColumn<QString>("answers"); // R replace, I ignore, C cancel; one per offer
    QTest::addColumn<QStringList>("offers");
    QTest::addColumn<QString>("result");
    QTest::addColumn<bool>("aborted");

    // Two rows list the same character, with different entities, and one lists the ampersand.
    const QStringList eacute{QString::fromUtf8("\xc3\xa9;&eacute;"), QString::fromUtf8("\xc3\xa9;&#233;"), "&;&amp;"};
    QTest::newRow("nothing listed") << "plain <b>text</b>" << eacute << "" << QStringList() << "plain <b>text</b>"
                                    << false;
    // Ignoring the first row lets the second row offer the same character; replacing there ends
    // it.
    QTest::newRow("two rows, ignore then replace")
        << QString::fromUtf8("caf\xc3\xa9!") << eacute << "IR"
        << QStringList{QString::fromUtf8("\xc3\xa9 &eacute;"), QString::fromUtf8("\xc3\xa9 &#233;")} << "caf&#233;!"
        << false;
    // After a replace the other rows skip that spot and the ampersand inside the new entity is
    // never offered; the original one is.
    QTest::newRow("replace skips the other rows and the new &")
        << QString::fromUtf8("\xc3\xa9 & \xc3\xa9") << eacute << "RIR"
        << QStringList{QString::fromUtf8("\xc3\xa9 &eacute;"), "& &amp;", QString::fromUtf8("\xc3\xa9 &eacute;")}
        << "&eacute; & &eacute;" << false;
    QTest::newRow("cancel while offered")
        << QString::fromUtf8("a\xc3\xa9 b") << eacute << "C" << QStringList{QString::fromUtf8("\xc3\xa9 &eacute;")}
        << QString::fromUtf8("a\xc3\xa9 b") << true;
    // The character itself may be a semicolon; only the first one after it separates.
    QTest::newRow("semicolon row") << "a;b" << QStringList{";;&semi;"} << "R" << QStringList{"; &semi;"} << "a&semi;b"
                                   << false;
    // A character outside the basic plane, two UTF-16 units, is offered and replaced as one.
    QTest::newRow("outside the basic plane")
        << QString::fromUtf8("x\xf0\x9f\x98\x80y\xc2\xa2")
        << QStringList{QString::fromUtf8("\xf0\x9f\x98\x80;&#128512;"), QString::fromUtf8("\xc2\xa2;&cent;")} << "RR"
        << QStringList{QString::fromUtf8("\xf0\x9f\x98\x80 &#128512;"), QString::fromUtf8("\xc2\xa2 &cent;")}
        << "x&#128512;y&cent;" << false;
    // CR LF line breaks are kept; the first match is ignored and only the second is replaced.
    QTest::newRow("over lines") << QString::fromUtf8("one\r\n\xc2\xa9 two\r\nthree \xc2\xa9")
                                << QStringList{QString::fromUtf8("\xc2\xa9;&copy;")} << "IR"
                                << QStringList{QString::fromUtf8("\xc2\xa9 &copy;"),
                                               QString::fromUtf8("\xc2\xa9 &copy;")}
                                << QString::fromUtf8("one\r\n\xc2\xa9 two\r\nthree &copy;") << false;
}

void TestSpecialCharCheck::walk()
{
    QFETCH(QString, text);
    QFETCH(QStringList, table);
    QFETCH(QString, answers);
    QFETCH(QStringList, offers);
    QFETCH(QString, result);
    QFETCH(bool, aborted);

    TSynMemo *editor = m_window->SynEditor;
    editor->setText(text);
    TfrmSpecialCharCheck form(editor, rowsOf(table), m_window.get());
    QStringList seen;
    QString pending = answers;
    // Each offer is answered with the next letter of answers; the click is queued so it runs after
    // the form has finished emitting offered.
    connect(&form, &TfrmSpecialCharCheck::offered, &form, [&](const QString &c, const QString &entity) {
        seen.append(c + " " + entity);
        // The offered character is what the editor has selected, and the label names it.
        QCOMPARE(editor->SelText(), c);
        QCOMPARE(form.lblPrompt->text(), "The character \"" + c + "\" should be replaced with \"" + entity + "\"");
        QVERIFY(form.btnReplace->isEnabled());
        QVERIFY(form.btnIgnore->isEnabled());
        // An offer with no answer left gets no click, and the wait below then times out.
        if (pending.isEmpty())
            return;
        const QChar answer = pending.at(0);
        pending.remove(0, 1);
        QPushButton *button = answer == 'R' ? form.btnReplace : answer == 'I' ? form.btnIgnore : form.btnCancel;
        QTimer::singleShot(0, button, &QPushButton::click);
    });
    QSignalSpy done(&form, &TfrmSpecialCharCheck::finished);
    form.show();
    // The walk may already be done before the spy waits.
    QVERIFY(done.count() == 1 || done.wait(5000));
    QCOMPARE(done.count(), 1);
    QCOMPARE(done.first().first().toBool(), aborted);
    QCOMPARE(seen, offers);
    QVERIFY(pending.isEmpty());
    QCOMPARE(editor->Text(), result);
    QCOMPARE(form.lblPrompt->text(), QString(aborted ? "Check Aborted!" : "Finished!"));
    QCOMPARE(form.btnCancel->text(), QString("Close"));
    QVERIFY(!form.btnReplace->isEnabled());
    QVERIFY(!form.btnIgnore->isEnabled());
    if (aborted) {
        // On cancel the offered character stays selected and unchanged.
        QCOMPARE(editor->SelText(), offers.last().section(' ', 0, 0)); // left selected, unchanged
        QVERIFY(form.isVisible());
    }
    form.btnCancel->click(); // now "Close"
    QVERIFY(!form.isVisible());
}

void TestSpecialCharCheck::barFollowsTheText()
{
    TSynMemo *editor = m_window->SynEditor;
    editor->setText(QString::fromUtf8("\xc2\xa2\xc2\xa2"));
    TfrmSpecialCharCheck form(editor, rowsOf({QString::fromUtf8("\xc2\xa2;&cent;")}), m_window.get());
    QSignalSpy offered(&form, &TfrmSpecialCharCheck::offered);
    form.show();
    QVERIFY(offered.wait(5000));
    // The bar's maximum is the text length: two characters, and the first offer stands at 1.
    QCOMPARE(form.StatusBar->maximum(), 2);
    QCOMPARE(form.StatusBar->value(), 1);
    form.btnReplace->click();
    QCOMPARE(offered.count(), 2);
    // After one replace the text is the six-character entity plus one character, 7, and the second
    // offer stands at its end.
    QCOMPARE(form.StatusBar->maximum(), 7);
    QCOMPARE(form.StatusBar->value(), 7);
    form.btnReplace->click();
    QCOMPARE(form.state(), TfrmSpecialCharCheck::State::Finished);
    QCOMPARE(form.StatusBar->value(), form.StatusBar->maximum());
    QCOMPARE(editor->Text(), QString("&cent;&cent;"));
}

void TestSpecialCharCheck::closingTheWindowCancels()
{
    TSynMemo *editor = m_window->SynEditor;
    editor->setText(QString::fromUtf8("\xc2\xa2 and \xc2\xa2"));
    TfrmSpecialCharCheck form(editor, rowsOf({QString::fromUtf8("\xc2\xa2;&cent;")}), m_window.get());
    QSignalSpy offered(&form, &TfrmSpecialCharCheck::offered);
    QSignalSpy done(&form, &TfrmSpecialCharCheck::finished);
    form.show();
    QVERIFY(offered.wait(5000));
    // Closing while an offer waits counts as Cancel: finished reports aborted and the text stays
    // as it was.
    QVERIFY(form.close());
    QCOMPARE(done.count(), 1);
    QCOMPARE(done.first().first().toBool(), true);
    QCOMPARE(form.state(), TfrmSpecialCharCheck::State::Aborted);
    QCOMPARE(offered.count(), 1);
    QCOMPARE(editor->Text(), QString::fromUtf8("\xc2\xa2 and \xc2\xa2"));
}

void TestSpecialCharCheck::fromTheToolsMenu()
{
    m_window->SynEditor->setText(QString::fromUtf8("5 \xc2\xa2 & more"));
    bool shown = false;
    whenModalShown<TfrmSpecialCharCheck>([&](TfrmSpecialCharCheck *form) {
        shown = true;
        QVERIFY(form->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        // The window may show before the walk reaches the first offer, hence the retrying
        // comparison.
        QTRY_COMPARE(form->state(), TfrmSpecialCharCheck::State::Waiting);
        QCOMPARE(form->lblPrompt->text(), QString::fromUtf8("The character \"\xc2\xa2\" should be replaced with "
                                                            "\"&cent;\""));
        form->btnReplace->click();
        QTRY_VERIFY(form->state() == TfrmSpecialCharCheck::State::Finished);
        form->btnCancel->click();
    });
    QAction *item = m_window->bars().action("miSearchUndoc");
    QVERIFY(item);
    // The action's enabled state is refreshed before triggering it.
    m_window->UpdateCommandStates();
    QVERIFY(item->isEnabled());
    item->trigger();
    QVERIFY(shown);
    QCOMPARE(m_window->SynEditor->Text(), QString("5 &cent; & more"));
}

TESSALINE_TEST_MAIN(TestSpecialCharCheck, QApplication)
#include "tst_specialcharcheck.moc"
