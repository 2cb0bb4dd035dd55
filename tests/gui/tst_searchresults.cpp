// The search results pane of an offscreen main window: rows of {file, position} hits,
// the total row, going to a hit in files with LF and CR LF line breaks, multi-byte text
// and names holding "?", a hit that ends the text, F3 wrapping past the total, a text
// that changed since the search, and the close button.

#include "MainWindowFixture.h"
#include "TestSupport.h"

#include "app/tsEditorForm.h"
#include "shell/DocumentList.h"
#include "shell/SynMemo.h"

#include <QAction>
#include <QToolButton>
#include <QTreeWidget>
#include <Qsci/qsciscintilla.h>

class TestSearchResults : public QObject, public MainWindowFixture
{
    Q_OBJECT

private slots:
    void initTestCase() { findProgramFolder(); }
    void init() { startCase(); }
    void cleanup() { endCase(); }

    void hitsSelectExactlyTheFoundText_data();
    void hitsSelectExactlyTheFoundText();
    void findNextWrapsPastTheTotal();
    void movedTextIsReportedAndNothingChanges();
};

void TestSearchResults::hitsSelectExactlyTheFoundText_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("search");
    QTest::addColumn<int>("position");
    QTest::newRow("name with ?") << "a?b.html" << QByteArray("one cat") << "cat" << 5;
    QTest::newRow("LF") << "lf.html" << QByteArray("x\ny\ncat\n") << "cat" << 7;
    QTest::newRow("CR LF") << "crlf.html" << QByteArray("x\r\ny\r\ncat\r\n") << "cat" << 7;
    QTest::newRow("multi-byte") << "mb.html" << QByteArray("\xc3\xa9\xe4\xb8\xad\n\xf0\x9f\x98\x80 Cat") << "cat" << 8;
    QTest::newRow("ends the text") << "end.html" << QByteArray("the end") << "end" << 5;
}

void TestSearchResults::hitsSelectExactlyTheFoundText()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(QString, search);
    QFETCH(int, position);
    const QString file = writeTestFile(name, content);
    QVERIFY(!file.isEmpty());
    auto window = makeWindow();
    QVERIFY(window);
    window->showSearchResults(search, {{file, position}});
    QTreeWidget *list = window->lvSearchResults;
    QCOMPARE(list->topLevelItemCount(), 2);
    QCOMPARE(list->headerItem()->text(0), QStringLiteral("File"));
    QCOMPARE(list->headerItem()->text(1), QStringLiteral("Position"));
    QCOMPARE(list->topLevelItem(0)->text(0), file);
    QCOMPARE(list->topLevelItem(0)->text(1), QString::number(position));
    QCOMPARE(list->topLevelItem(1)->text(0), QStringLiteral("Total Found: 1"));
    QVERIFY(window->pnlExtras->isVisible());
    QVERIFY(m_prompts.messages().isEmpty());
    QCOMPARE(window->documents()->DocumentGet(-1)->FileName, file);
    QCOMPARE(window->SynEditor->SelStart(), position);
    QCOMPARE(window->SynEditor->SelText().toLower(), search);

    // The close button hides the pane.
    window->btnCloseSearchResults->click();
    QVERIFY(!window->pnlExtras->isVisible());
}

void TestSearchResults::findNextWrapsPastTheTotal()
{
    const QString a = writeTestFile(QStringLiteral("a.html"), "cat cat\ncat");
    const QString b = writeTestFile(QStringLiteral("b.html"), "\xc3\xa9 cat");
    auto window = makeWindow();
    QVERIFY(window);
    window->showSearchResults(QStringLiteral("cat"), {{a, 1}, {a, 5}, {a, 10}, {b, 3}});
    QAction *findNext = window->bars().action(QStringLiteral("miFindNext"));
    QVERIFY(findNext && findNext->isEnabled());
    QCOMPARE(window->SynEditor->SelStart(), 1);
    const QList<QPair<QString, int>> expected{{a, 5}, {a, 10}, {b, 3}, {a, 1}, {a, 5}};
    for (const auto &[file, position] : expected) {
        // F3 reaches the window whichever of its parts has the focus.
        QTest::keyClick(window->SynEditor->findChild<QsciScintilla *>(), Qt::Key_F3);
        QCOMPARE(window->documents()->DocumentGet(-1)->FileName, file);
        QCOMPARE(window->SynEditor->SelStart(), position);
        QCOMPARE(window->SynEditor->SelText(), QStringLiteral("cat"));
        QVERIFY(!window->lvSearchResults->selectedItems().constFirst()->text(0).startsWith(QLatin1String("Total")));
    }
    QVERIFY(m_prompts.messages().isEmpty());
}

void TestSearchResults::movedTextIsReportedAndNothingChanges()
{
    const QString a = writeTestFile(QStringLiteral("a.html"), "one cat");
    auto window = makeWindow();
    QVERIFY(window);
    window->showSearchResults(QStringLiteral("cat"), {{a, 5}});
    window->SynEditor->setSelStart(1);
    window->SynEditor->setSelText(QStringLiteral("x"));
    window->SynEditor->setSelStart(2);
    const QString text = window->SynEditor->Text();
    window->bars().action(QStringLiteral("miFindNext"))->trigger();
    QCOMPARE(m_prompts.messages().size(), 1);
    QCOMPARE(m_prompts.messages().constFirst().text,
             QStringLiteral("Can't go to search result.\n\nThe text in the document may have changed since the search "
                            "was performed"));
    QCOMPARE(window->SynEditor->Text(), text);
    QCOMPARE(window->SynEditor->SelStart(), 2);
    QCOMPARE(window->SynEditor->SelLength(), 0);
}

TESSALINE_TEST_MAIN(TestSearchResults, QApplication)
#include "tst_searchresults.moc"
