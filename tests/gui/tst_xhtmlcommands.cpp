// Converting to XHTML from the main window, with the real libtidy: a Windows-1252 page's
// messages, the caret a double-click puts on the reported character, the copy into the
// converted document (not the active one) as one undo step, the save in the page's own
// encoding, and no file left behind.

#include "FolderListing.h"
#include "MainWindowFixture.h"
#include "TestSupport.h"
#include "platform/AppPaths.h"
#include "shell/DocumentList.h"
#include "shell/SynMemo.h"

#include <QDirIterator>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>

namespace
{
// é (0xE9) and — (0x97) in Windows-1252; libtidy warns about the missing </b> at line 4,
// column 11, the "<" of "<B>" (counting é and — as one character each).
// Written with CR LF line breaks, which the saved page keeps.
const QByteArray Page1252 =
    "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\" \"http://www.w3.org/TR/html4/loose.dtd\">\r\n"
    "<HTML><HEAD><META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=windows-1252\"><TITLE>t</TITLE>"
    "</HEAD>\r\n"
    "<BODY>\r\n"
    "<P>caf\xe9 \x97 <B>bold</P>\r\n"
    "</BODY></HTML>\r\n";

} // namespace

class TestXhtmlCommands : public QObject, public MainWindowFixture
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        Q_INIT_RESOURCE(resources);
        findProgramFolder();
    }
    void init() { startCase(); }
    void cleanup()
    {
        m_window.reset();
        endCase();
    }

    void convertWindows1252Page();
    void doubleClickFindsTheColumnAfterTabs_data();
    void doubleClickFindsTheColumnAfterTabs();
    void closingTheConvertedDocumentEmptiesTheMessages();
    void refusedPageIsReported();
    void missingOptionsFileIsToldAndTheConversionGoesOn();

private:
    int indexOfFile(const QString &file) const { return m_window->documents()->DocumentIndexOf(file); }
    QTreeWidgetItem *messageRow(const QString &containing) const
    {
        for (int i = 0; i < m_window->lvTidy->topLevelItemCount(); ++i)
            if (m_window->lvTidy->topLevelItem(i)->text(2).contains(containing))
                return m_window->lvTidy->topLevelItem(i);
        return nullptr;
    }
    void convert(PromptAnswer copy)
    {
        m_prompts.queueAnswer(copy);
        m_window->MenuClick(m_window->bars().action(QStringLiteral("miConvertToXHTML")));
    }

    std::unique_ptr<TfrmTSEditor> m_window;
};

void TestXhtmlCommands::doubleClickFindsTheColumnAfterTabs_data()
{
    QTest::addColumn<QString>("indent"); // what stands before "<p>x <b>bold</p>" on its line
    QTest::newRow("no tab") << "";
    QTest::newRow("one tab") << "\t";
    QTest::newRow("two tabs") << "\t\t";
    QTest::newRow("text, then a tab short of the stop") << "abc\t";
    QTest::newRow("blanks and a tab") << "  \t ";
}

// libtidy counts a tab as the blanks up to its next tab stop; the caret still lands on the
// character the message is about.
void TestXhtmlCommands::doubleClickFindsTheColumnAfterTabs()
{
    QFETCH(QString, indent);
    const QString page = QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\">\r\n"
                                        "<html><head><title>t</title></head>\r\n<body>\r\n") +
                         indent + QStringLiteral("<p>x <b>bold</p>\r\n</body></html>\r\n");
    const QString file = writeTestFile(QStringLiteral("tabs.html"), page.toUtf8());
    m_window = makeWindow();
    QVERIFY(m_window);
    QVERIFY(m_window->documents()->DocumentOpen(file));
    convert(PromptAnswer::No);
    QTreeWidgetItem *row = messageRow(QStringLiteral("missing </b>"));
    QVERIFY(row);
    QCOMPARE(row->text(0), QStringLiteral("4"));
    emit m_window->lvTidy->itemDoubleClicked(row, 0);
    TSynMemo *editor = m_window->SynEditor;
    QCOMPARE(editor->Text().mid(editor->SelStart() - 1, 3), QStringLiteral("<b>"));
}

void TestXhtmlCommands::convertWindows1252Page()
{
    const QString file = writeTestFile(QStringLiteral("page.html"), Page1252);
    QVERIFY(!file.isEmpty());
    m_window = makeWindow();
    QVERIFY(m_window);
    DocumentList *documents = m_window->documents();
    newBlank(m_window.get());
    QVERIFY(documents->DocumentOpen(file));
    TSynMemo *editor = m_window->SynEditor;
    const QString original = editor->Text();
    QVERIFY(original.contains(QStringLiteral("caf\u00e9 \u2014")));
    const QString blankText = documents->DocumentGetTextOf(0);

    const QStringList tempBefore = TestSupport::filesBelow(AppPaths::tempFolder());
    const QStringList homeBefore = TestSupport::filesBelow(m_home);
    m_window->UpdateCommandStates();
    QVERIFY(m_window->bars().action(QStringLiteral("miConvertToXHTML"))->isEnabled());
    convert(PromptAnswer::No);
    QCOMPARE(m_prompts.messages().size(), 2);
    QCOMPARE(m_prompts.messages().at(0).caption, QStringLiteral("Copy Code?"));
    QCOMPARE(m_prompts.messages().at(1).caption, QStringLiteral("Conversion Complete"));
    QCOMPARE(editor->Text(), original);
    // Nothing was written anywhere for the conversion.
    QCOMPARE(TestSupport::filesBelow(AppPaths::tempFolder()), tempBefore);
    QCOMPARE(TestSupport::filesBelow(m_home), homeBefore);

    const QString output = m_window->memoTidy->toPlainText();
    QVERIFY2(output.contains(QStringLiteral("<p>caf\u00e9 \u2014 <b>bold</b></p>")), qPrintable(output));
    QVERIFY(output.contains(QLatin1String("charset=windows-1252")));
    QVERIFY(output.startsWith(QLatin1String("<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\"")));

    // The messages count rows and columns from 1, as libtidy does.
    QTreeWidgetItem *row = messageRow(QStringLiteral("missing </b>"));
    QVERIFY(row);
    QCOMPARE(row->text(0), QStringLiteral("4"));
    QCOMPARE(row->text(1), QStringLiteral("11"));
    QVERIFY(!row->icon(0).isNull());
    QCOMPARE(m_window->lvTidy->parentWidget(), m_window->tsMessages);

    // From another document, a double-click brings the converted one forward with the caret
    // on the reported character.
    documents->DocumentSetActive(0);
    QCOMPARE(documents->DocumentGet(-1)->FileName, documents->DocumentGet(0)->FileName);
    emit m_window->lvTidy->itemDoubleClicked(row, 0);
    QCOMPARE(documents->TabBar()->currentIndex(), indexOfFile(file));
    int column = 0, line = 0;
    editor->GetCaretPos(column, line);
    QCOMPARE(line, 4);
    QCOMPARE(column, 11);
    QCOMPARE(editor->Text().mid(editor->SelStart() - 1, 3), QStringLiteral("<B>"));

    // Copy with another tab active changes only the converted document, as one undo step.
    documents->DocumentSetActive(0);
    m_window->UpdateCommandStates();
    QVERIFY(m_window->btnTidyCopy->isEnabled());
    QCOMPARE(m_window->btnTidyCopy->text(), QStringLiteral("Copy to active code editor"));
    QCOMPARE(m_window->btnTidyCopy->toolTip(), QStringLiteral("Copy to Active Editor"));
    m_window->btnTidyCopy->click();
    QCOMPARE(documents->TabBar()->currentIndex(), indexOfFile(file));
    QVERIFY(editor->Text().contains(QStringLiteral("<p>caf\u00e9 \u2014 <b>bold</b></p>")));
    QCOMPARE(editor->SelStart(), 1);
    QCOMPARE(documents->DocumentGetTextOf(0), blankText);
    editor->Undo();
    QCOMPARE(editor->Text(), original);

    // Copied again and saved: the page's own encoding and declaration.
    m_window->btnTidyCopy->click();
    QVERIFY(documents->DocumentSave(-1));
    QFile saved(file);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    const QByteArray bytes = saved.readAll();
    QVERIFY2(bytes.contains("<p>caf\xe9 \x97 <b>bold</b></p>"), bytes.constData());
    QVERIFY(bytes.contains("charset=windows-1252"));
    QVERIFY(!bytes.contains("\xc3\xa9"));
    QCOMPARE(bytes.count("\r\n"), bytes.count('\n'));
}

void TestXhtmlCommands::closingTheConvertedDocumentEmptiesTheMessages()
{
    const QString file = writeTestFile(QStringLiteral("page.html"), Page1252);
    m_window = makeWindow();
    QVERIFY(m_window);
    DocumentList *documents = m_window->documents();
    QVERIFY(documents->DocumentOpen(file));
    convert(PromptAnswer::No);
    QVERIFY(m_window->lvTidy->topLevelItemCount() > 0);
    // A Save As meanwhile still finds the converted document.
    newBlank(m_window.get());
    const QString other = m_files->filePath(QStringLiteral("other.html"));
    documents->DocumentSetActive(indexOfFile(file));
    QVERIFY(QFile::rename(file, other));
    documents->DocumentGet(-1)->FileName = other;
    documents->DocumentSetActive(1);
    m_window->btnTidyCopy->click();
    QCOMPARE(documents->DocumentGet(-1)->FileName, other);

    // Closing another document keeps the messages; closing the converted one empties them.
    QVERIFY(documents->DocumentClose(1));
    QVERIFY(m_window->lvTidy->topLevelItemCount() > 0);
    QVERIFY(documents->DocumentClose(documents->DocumentIndexOf(other)));
    QCOMPARE(m_window->lvTidy->topLevelItemCount(), 0);
    QVERIFY(m_window->memoTidy->toPlainText().isEmpty());
    m_window->UpdateCommandStates();
    QVERIFY(!m_window->btnTidyCopy->isEnabled());
}

void TestXhtmlCommands::refusedPageIsReported()
{
    const QByteArray refused = "<html><body><p>a</p><foo:bar>b</foo:bar></body></html>";
    const QString file = writeTestFile(QStringLiteral("refused.html"), refused);
    m_window = makeWindow();
    QVERIFY(m_window);
    QVERIFY(m_window->documents()->DocumentOpen(file));
    m_window->MenuClick(m_window->bars().action(QStringLiteral("miConvertToXHTML")));
    QCOMPARE(m_prompts.messages().size(), 1);
    QCOMPARE(m_prompts.messages().first().caption, QStringLiteral("Conversion Failed"));
    QCOMPARE(m_prompts.messages().first().icon, PromptIcon::Error);
    QVERIFY(m_window->lvTidy->topLevelItemCount() > 0);
    QCOMPARE(m_window->pcExtras->currentWidget(), m_window->tsMessages);
    QVERIFY(m_window->memoTidy->toPlainText().isEmpty());
    m_window->UpdateCommandStates();
    QVERIFY(!m_window->btnTidyCopy->isEnabled());
    QCOMPARE(m_window->SynEditor->Text(), QString::fromLatin1(refused));
}

void TestXhtmlCommands::missingOptionsFileIsToldAndTheConversionGoesOn()
{
    const QString file = writeTestFile(QStringLiteral("page.html"), Page1252);
    m_window = makeWindow();
    QVERIFY(m_window);
    QVERIFY(m_window->documents()->DocumentOpen(file));
    // Neither the user's options nor the shipped ones.
    const QByteArray data = qgetenv("TESSALINE_DATA_DIR");
    QTemporaryDir empty;
    qputenv("TESSALINE_DATA_DIR", empty.path().toLocal8Bit());
    convert(PromptAnswer::No);
    qputenv("TESSALINE_DATA_DIR", data);
    QVERIFY(m_prompts.messages().size() >= 2);
    QCOMPARE(m_prompts.messages().first().text,
             QStringLiteral("Cannot find configuration file: \n\n") + m_home + QStringLiteral("/XHTML.tdy"));
    QCOMPARE(m_prompts.messages().at(1).caption, QStringLiteral("Copy Code?"));
    QVERIFY(m_window->memoTidy->toPlainText().contains(QStringLiteral("caf\u00e9")));
}

TESSALINE_TEST_MAIN(TestXhtmlCommands, QApplication)
#include "tst_xhtmlcommands.moc"
