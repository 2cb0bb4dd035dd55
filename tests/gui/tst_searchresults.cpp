// The search results pane of an offscreen main window: rows of {file, position} hits,
// the total row, going to a hit in files with LF and CR LF line breaks, multi-byte text
// and names holding "?", a hit that ends the text, F3 wrapping past the total, a text
// that changed since the search, the close button, what a screen reader reads, a search
// with many hits, and double clicks on the hits of a UTF-8 page with a stray byte found
// by Extended Find.

#include "MainWindowFixture.h"
#include "ModalWatcher.h"
#include "TestSupport.h"

#include "app/SearchResults.h"
#include "app/tsEditorForm.h"
#include "shell/DocumentList.h"
#include "shell/SynMemo.h"
#include "sitetools/FindExForm.h"

#include <QAccessible>
#include <QAction>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QTreeView>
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
    void manyHitsAreListedAsTheyCome();
    void hitsAfterAStrayByteAreReached_data();
    void hitsAfterAStrayByteAreReached();
    void dialogKeepsItsSizeThroughASearch();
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
    const QAbstractItemModel *rows = window->lvSearchResults->model();
    QCOMPARE(rows->rowCount(), 2);
    QCOMPARE(rows->headerData(0, Qt::Horizontal).toString(), QStringLiteral("File"));
    QCOMPARE(rows->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Position"));
    QCOMPARE(rows->index(0, 0).data().toString(), file);
    QCOMPARE(rows->index(0, 1).data().toString(), QString::number(position));
    QCOMPARE(rows->index(1, 0).data().toString(), QStringLiteral("Total Found: 1"));
    // A screen reader finds the list by its name, and reads its rows.
    QAccessibleInterface *pane = QAccessible::queryAccessibleInterface(window->lvSearchResults);
    QVERIFY(pane && pane->tableInterface());
    QCOMPARE(pane->text(QAccessible::Name), QStringLiteral("Search results"));
    QCOMPARE(pane->tableInterface()->rowCount(), 2);
    QAccessibleInterface *cell = pane->tableInterface()->cellAt(0, 1);
    QVERIFY(cell);
    QCOMPARE(cell->text(QAccessible::Name), QString::number(position));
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
        const int row = SelectedSearchResult(window->lvSearchResults);
        QVERIFY(row >= 0);
        QVERIFY(!window->lvSearchResults->model()->index(row, 0).data().toString().startsWith(QLatin1String("Total")));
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

void TestSearchResults::manyHitsAreListedAsTheyCome()
{
    auto window = makeWindow();
    QVERIFY(window);
    QTreeView *list = window->lvSearchResults;
    const QAbstractItemModel *rows = list->model();
    // Three files with 50,000 hits each, handed on in two batches as a search does.
    FoundHits first, second;
    for (int f = 0; f < 3; ++f) {
        FileHits file{QStringLiteral("/docs/page%1.html").arg(f), {}};
        for (int k = 0; k < 50000; ++k)
            file.positions.append(qint64(k) * 7 + f + 1);
        (f < 2 ? first : second).append(file);
    }
    ClearSearchResults(list);
    AddSearchResults(list, first);
    QCOMPARE(rows->rowCount(), 100000);
    SetSearchResultsTotal(list, 100000);
    AddSearchResults(list, second); // rows come before the total row
    SetSearchResultsTotal(list, 150000);
    QCOMPARE(rows->rowCount(), 150001);
    QCOMPARE(rows->index(0, 0).data().toString(), QStringLiteral("/docs/page0.html"));
    QCOMPARE(rows->index(49999, 1).data().toString(), QString::number(49999 * 7 + 1));
    QCOMPARE(rows->index(50000, 0).data().toString(), QStringLiteral("/docs/page1.html"));
    QCOMPARE(rows->index(50000, 1).data().toString(), QStringLiteral("2"));
    QCOMPARE(rows->index(149999, 0).data().toString(), QStringLiteral("/docs/page2.html"));
    QCOMPARE(rows->index(149999, 1).data().toString(), QString::number(49999 * 7 + 3));
    QCOMPARE(rows->index(150000, 0).data().toString(), QStringLiteral("Total Found: 150000"));
    QCOMPARE(rows->index(150000, 1).data().toString(), QString());
    QVERIFY(!rows->index(150000, 0).data(SearchResultsModel::HitPositionRole).isValid());
    QCOMPARE(rows->index(75000, 1).data(SearchResultsModel::HitPositionRole).toLongLong(), qint64(25000) * 7 + 2);
    // The view lays out the last rows as any others.
    list->scrollToBottom();
    QVERIFY(list->visualRect(rows->index(150000, 0)).isValid());
    ClearSearchResults(list);
    QCOMPARE(rows->rowCount(), 0);
}

void TestSearchResults::hitsAfterAStrayByteAreReached_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("hits");
    QTest::addColumn<QString>("letters"); // as the editor shows them
    // A UTF-8 page with one byte that is not UTF-8 (0xFF): the editor and the search
    // read it alike, so every hit, those after letters beyond ASCII too, is reached.
    QTest::newRow("declares UTF-8")
        << QByteArray("<meta charset=\"utf-8\">\n<p>caf\xC3\xA9 \xFF</p>\n<p>\xC3\xA9t\xC3\xA9 cat</p>\n<p>cat</p>\n")
        << 2 << QString::fromUtf8("<p>été cat</p>");
    QTest::newRow("declares nothing")
        << QByteArray("<p>na\xC3\xAFve \xFF caf\xC3\xA9</p>\r\n<p>\xC3\xA9t\xC3\xA9 cat \xE2\x80\x94 cat</p>\r\n") << 2
        << QString::fromUtf8("<p>été cat — cat</p>");
    QTest::newRow("stray byte before the hit")
        << QByteArray("<p>\xC3\xBC" "ber \x96 cat \xF0\x9F\x98\x80 cat</p>\n") << 2
        << QString::fromUtf8("<p>über \uFFFD cat 😀 cat</p>");
}

void TestSearchResults::hitsAfterAStrayByteAreReached()
{
    QFETCH(QByteArray, content);
    QFETCH(int, hits);
    QFETCH(QString, letters);
    const QString file = writeTestFile(QStringLiteral("page.html"), content);
    QVERIFY(!file.isEmpty());
    auto window = makeWindow();
    QVERIFY(window);
    whenModalShown<TfrmFindEx>([](TfrmFindEx *form) {
        QVERIFY(form->optInFolder->isChecked());
        form->txtFindText->setPlainText(QStringLiteral("cat"));
        form->btnFind->click();
        QTRY_VERIFY(!form->isVisible());
    });
    window->bars().action(QStringLiteral("miFind"))->trigger();
    QTreeView *list = window->lvSearchResults;
    const QAbstractItemModel *rows = list->model();
    QCOMPARE(rows->rowCount(), hits + 1);
    // The command went to the first hit; each hit is reached by a double click on its row.
    QVERIFY2(m_prompts.messages().isEmpty(), qPrintable(m_prompts.messages().value(0).text));
    QCOMPARE(window->SynEditor->SelText(), QStringLiteral("cat"));
    // The page reads as the UTF-8 it is, each stray byte as one U+FFFD.
    QVERIFY2(window->SynEditor->Text().contains(letters), qPrintable(window->SynEditor->Text()));
    for (int row = hits - 1; row >= 0; --row) {
        const QModelIndex index = rows->index(row, 0);
        list->scrollTo(index);
        const QPoint at = list->visualRect(index).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
        QVERIFY2(m_prompts.messages().isEmpty(), qPrintable(m_prompts.messages().value(0).text));
        QCOMPARE(window->documents()->DocumentGet(-1)->FileName, file);
        QCOMPARE(window->SynEditor->SelStart(), rows->index(row, 1).data().toInt());
        QCOMPARE(window->SynEditor->SelText(), QStringLiteral("cat"));
    }
}

// The busy bar has its room while hidden: a search starting and ending leaves the
// dialog as it is, rather than resizing it and laying all of it out again.
void TestSearchResults::dialogKeepsItsSizeThroughASearch()
{
    QVERIFY(!writeTestFile(QStringLiteral("page.html"), "<p>cat and cat</p>\n").isEmpty());
    auto window = makeWindow();
    QVERIFY(window);
    QSize before, during, after;
    bool barShown = false;
    whenModalShown<TfrmFindEx>([&](TfrmFindEx *form) {
        QVERIFY(form->optInFolder->isChecked());
        form->txtFindText->setPlainText(QStringLiteral("cat"));
        QVERIFY(!form->Animate->isVisible());
        before = form->size();
        QObject::connect(form, &TfrmFindEx::firstHitFound, form, [&, form] {
            barShown = form->Animate->isVisible();
            during = form->size();
        });
        form->btnFind->click();
        QTRY_VERIFY(!form->isVisible());
        after = form->size();
    });
    window->bars().action(QStringLiteral("miFind"))->trigger();
    QVERIFY(barShown);
    QVERIFY(before.isValid());
    QCOMPARE(during, before);
    QCOMPARE(after, before);
}

TESSALINE_TEST_MAIN(TestSearchResults, QApplication)
#include "tst_searchresults.moc"
