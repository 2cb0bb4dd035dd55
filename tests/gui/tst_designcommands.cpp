// The visual editor's table, layer and display commands on a dispatcher of their own over a
// document list with the in-memory visual editor: what each command asks of the editor,
// the display items' down states, and the positioned div of the two text commands.

#include "FakeVisualEditor.h"
#include "TestSupport.h"
#include "app/DesignCommands.h"
#include "shell/DocumentList.h"
#include "shell/EditorSettings.h"
#include "shell/SynMemo.h"
#include "shell/tsEditorConst.h"
#include "shell/tsMenus.h"

#include <QApplication>
#include <QTemporaryDir>

namespace
{
// The page holds three elements the tests select by tag: a paragraph, an absolutely positioned div
// with z-index 3 for the layer commands, and an image that the object-selection rows pick with the
// control flag.
const QString Page = QStringLiteral("<html><head></head><body><p>hi</p>"
                                    "<div style=\"position: absolute; z-index: 3\">d</div><img src=\"x.png\">"
                                    "</body></html>");
// This is the opening tag that both text commands (22011 and 22014) are expected to write. It is
// compared character for character against the fake editor's recorded insertHTML command, so its
// upper-case style text and spacing must stay exactly as they are.
const QString Div = QStringLiteral("<div style=\"Z-INDEX: 100; POSITION: absolute;\">");
} // namespace

class TestDesignCommands : public QObject
{
    Q_OBJECT

private:
    // This holds the page file that initTestCase writes and opens, so it has to exist for as long
    // as the document is open.
    QTemporaryDir m_files;
    // This parents the memo and the visual editor, so neither one is deleted by hand.
    QWidget m_window;
    TSynMemo *m_memo = nullptr;
    FakeVisualEditor *m_visual = nullptr;
    // This is reset in cleanupTestCase, so the list goes away when the test case ends rather than
    // with the test object.
    std::unique_ptr<DocumentList> m_documents;
    // This dispatcher holds only what RegisterDesignCommands puts in it, so any code the design
    // commands do not register fails the MenuCommand check.
    CommandDispatcher m_dispatcher;
    // These are the menu item names reported as down. The lambda given at registration reads this
    // list on every call, so each row sets it before it dispatches.
    QStringList m_down;

private slots:
    // Writes the page to v.html and opens it with StartDesignMode raised, so the document comes up
    // in the visual view that every command works on.
    void initTestCase()
    {
        QVERIFY(m_files.isValid());
        m_memo = new TSynMemo(&m_window);
        m_visual = new FakeVisualEditor(&m_window);
        m_documents = std::make_unique<DocumentList>(m_memo, m_visual, &m_window);
        const QString file = m_files.filePath(QStringLiteral("v.html"));
        QFile page(file);
        QVERIFY(page.open(QIODevice::WriteOnly));
        page.write(Page.toUtf8());
        page.close();
        StartDesignMode = true;
        QVERIFY(m_documents->DocumentOpen(file));
        // The flag is lowered straight after the open, so it affects only this one document.
        StartDesignMode = false;
        QCOMPARE(m_documents->ActiveView(), int(DocumentList::VisualView));
        // The down-state callback answers by name from m_down, which lets each row choose which
        // display items look pressed.
        RegisterDesignCommands(m_dispatcher, m_documents.get(),
                               [this](const char *name) { return m_down.contains(QLatin1String(name)); });
    }
    void cleanupTestCase() { m_documents.reset(); }

    // Each row names a menu code, the tag to select, whether select gets the control flag, which
    // items are down, and the exact commands the fake should record for that one dispatch, in
    // order.
    void commands_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<bool>("control");
        QTest::addColumn<QStringList>("down");
        QTest::addColumn<QStringList>("asked");
        const QStringList none;
        QTest::newRow("insert column") << 22001 << "p" << false << none << QStringList{"table insertColumn"};
        QTest::newRow("insert row") << 22002 << "p" << false << none << QStringList{"table insertRow"};
        QTest::newRow("delete columns") << 22003 << "p" << false << none << QStringList{"table deleteColumns"};
        QTest::newRow("delete rows") << 22004 << "p" << false << none << QStringList{"table deleteRows"};
        QTest::newRow("merge") << 22005 << "p" << false << none << QStringList{"table mergeCells"};
        QTest::newRow("split") << 22006 << "p" << false << none << QStringList{"table splitCell"};
        // For 22008, the details request follows miToggleDetails, and a lineBreaks on request is
        // added only while miToggleBRs is down, as the next two rows show.
        QTest::newRow("details on with markers down")
            << 22008 << "p" << false << QStringList{"miToggleDetails", "miToggleBRs"}
            << QStringList{"aid details on", "aid lineBreaks on"};
        QTest::newRow("details off with markers down") << 22008 << "p" << false << QStringList{"miToggleBRs"}
                                                       << QStringList{"aid details off", "aid lineBreaks on"};
        QTest::newRow("details off") << 22008 << "p" << false << none << QStringList{"aid details off"};
        // For 22009, the request follows miToggleBRs alone. The next row shows that a down details
        // item adds no details request.
        QTest::newRow("markers on") << 22009 << "p" << false << QStringList{"miToggleBRs"}
                                    << QStringList{"aid lineBreaks on"};
        QTest::newRow("markers off keep details")
            << 22009 << "p" << false << QStringList{"miToggleDetails"} << QStringList{"aid lineBreaks off"};
        QTest::newRow("make absolute") << 22010 << "p" << false << none << QStringList{"absolute"};
        // Moving text wraps the selected image's own markup in the positioned div.
        QTest::newRow("move text") << 22011 << "img" << true << none
                                   << QStringList{"insertHTML " + Div + "<img src=\"x.png\"></div>"};
        // Inserting a text div always asks endObjectSelection first, even when only a paragraph is
        // selected, and then inserts the placeholder text.
        QTest::newRow("insert text div without selection")
            << 22014 << "p" << false << none
            << QStringList{"endObjectSelection", "insertHTML " + Div + "Your Text Here</div>"};
        QTest::newRow("insert text div ends an object selection")
            << 22014 << "img" << true << none
            << QStringList{"endObjectSelection", "insertHTML " + Div + "Your Text Here</div>"};
    }
    // The editor and its recorded commands are shared by every row, so the comparison covers only
    // what was added after the count taken before the dispatch.
    void commands()
    {
        QFETCH(int, code);
        QFETCH(QString, selected);
        QFETCH(bool, control);
        QFETCH(QStringList, down);
        QFETCH(QStringList, asked);
        QVERIFY(m_visual->select(selected, 0, control));
        m_down = down;
        const qsizetype before = m_visual->commands().size();
        // MenuCommand has to report the code as handled; an unregistered code would fail here.
        QVERIFY(m_dispatcher.MenuCommand(code, QString(), QString()));
        QCOMPARE(m_visual->commands().mid(before), asked);
    }

    // 22007 flips the Borders aid on each call. The test compares against the value read first, so
    // it passes whatever state earlier tests left.
    void bordersToggle()
    {
        QVERIFY(m_visual->select(QStringLiteral("p")));
        const bool before = m_visual->displayAid(VisualEditor::DisplayAid::Borders);
        QVERIFY(m_dispatcher.MenuCommand(22007, QString(), QString()));
        QCOMPARE(m_visual->displayAid(VisualEditor::DisplayAid::Borders), !before);
        QVERIFY(m_dispatcher.MenuCommand(22007, QString(), QString()));
        QCOMPARE(m_visual->displayAid(VisualEditor::DisplayAid::Borders), before);
    }

    // 22013 raises the div's z-index from 3 to 4, and two calls of 22012 take it down to 2, one
    // step per call.
    void layers()
    {
        QVERIFY(m_visual->select(QStringLiteral("div")));
        QVERIFY(m_dispatcher.MenuCommand(22013, QString(), QString()));
        QCOMPARE(m_visual->selectedElement()->styleProperty(QStringLiteral("z-index")), QStringLiteral("4"));
        QVERIFY(m_dispatcher.MenuCommand(22012, QString(), QString()));
        QVERIFY(m_dispatcher.MenuCommand(22012, QString(), QString()));
        QCOMPARE(m_visual->selectedElement()->styleProperty(QStringLiteral("z-index")), QStringLiteral("2"));
        // A paragraph is no layer: nothing changes.
        QVERIFY(m_visual->select(QStringLiteral("p")));
        // The writes are cleared so that only the next dispatch is checked. MenuCommand still
        // reports success even though it writes nothing to the paragraph.
        m_visual->clearWrites();
        QVERIFY(m_dispatcher.MenuCommand(22013, QString(), QString()));
        QVERIFY(m_visual->writes().isEmpty());
    }
};

// A QApplication is needed because the editor, the memo and the window are widgets.
TESSALINE_TEST_MAIN(TestDesignCommands, QApplication)
#include "tst_designcommands.moc"
