// The Tools menu's spelling items on the main window: Auto Spell Check switches live
// spelling in the code editor and the start-up key follows it; Spell Check works in the
// code view only.

#include "MainWindowFixture.h"
#include "TestSupport.h"
#include "app/tsEditorForm.h"
#include "shell/SynMemo.h"
#include "shell/tsEditorConst.h"

#include <QAction>
#include <QTabWidget>

// Each case builds its own main window with makeWindow and a blank page; init and cleanup wrap
// every case in the fixture's startCase and endCase.
class TestSpellingCommands : public QObject, public MainWindowFixture
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        Q_INIT_RESOURCE(resources);
        findProgramFolder();
    }
    void init() { startCase(); }
    void cleanup() { endCase(); }

    void autoSpellCheckSwitchesLiveSpelling()
    {
        auto window = makeWindow();
        QVERIFY(window);
        newBlank(window.get());
        QAction *item = window->bars().action(QStringLiteral("miAutoSpellCheck"));
        QVERIFY(item);
        // Enabled states are read only after UpdateCommandStates has refreshed them from the
        // window's current view.
        window->UpdateCommandStates();
        QVERIFY(item->isEnabled());
        QVERIFY(!window->SynEditor->LiveSpell());

        // One trigger flips three things together: the item's check mark, the editor's live
        // spelling and the AutoSpellCheck setting. The second trigger shows that all three return
        // to off.
        item->trigger();
        QVERIFY(item->isChecked());
        QVERIFY(window->SynEditor->LiveSpell());
        QVERIFY(AutoSpellCheck);

        item->trigger();
        QVERIFY(!item->isChecked());
        QVERIFY(!window->SynEditor->LiveSpell());
        QVERIFY(!AutoSpellCheck);
    }

    void spellCheckOnlyInTheCodeView()
    {
        auto window = makeWindow();
        QVERIFY(window);
        newBlank(window.get());
        QAction *item = window->bars().action(QStringLiteral("miSpellCheck"));
        QVERIFY(item);
        window->UpdateCommandStates();
        QVERIFY(item->isEnabled());
        // Switching the editor tabs to the preview and refreshing the states must disable Spell
        // Check, which was enabled in the code view just before.
        window->pcEditor->setCurrentWidget(window->tsEditPreview);
        window->UpdateCommandStates();
        QVERIFY(!item->isEnabled());
    }
};

TESSALINE_TEST_MAIN(TestSpellingCommands, QApplication)
#include "tst_spellingcommands.moc"
