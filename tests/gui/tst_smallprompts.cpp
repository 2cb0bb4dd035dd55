/*
 * Qt Test cases that drive the editor's small modal prompts (new document, switch and snippets
 * alerts, tip of the day, insert or open, working folder, toolbar layout name, missing program)
 * and check their texts, their return values and what they write to the ini file. A case that
 * opens a modal window first arms onModal, whose timer finds the window once the blocking call
 * shows it and then clicks its buttons, so the call returns with the chosen value. initTestCase
 * points the global settings at an ini file in a temporary folder and replaces the help opener
 * with a recorder of topic file names. init deletes that ini file, reloads the settings and clears
 * StartDesignMode, the data folder variable, the recorded topics and the program folder's tips
 * copy, so each case starts alike.
 */
#include "platform/AppPaths.h"
#include "platform/IniFile.h"
#include "shell/EditorSettings.h"
#include "shell/SettingsKeys.h"
#include "shell/SmallPrompts.h"
#include "shell/tsEditorConst.h"

#include "TestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include <functional>
#include <limits>

namespace
{

// Runs an action on the next modal window of type T once it is shown; the
// action must close it. Returns a flag that tells whether it ran.
template <typename T> std::shared_ptr<bool> onModal(std::function<void(T *)> action)
{
    // Shared so the caller can still read the flag after the timer and its lambda are gone.
    auto ran = std::make_shared<bool>(false);
    // No parent: the timer lives until it finds a matching visible window, then deletes itself.
    auto *timer = new QTimer;
    // Polling is needed because the modal call blocks the caller; the timer still fires inside the
    // dialog's own event loop.
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, action, ran] {
        // Only the active modal widget of type T counts, so the action waits through any other
        // window.
        auto *form = qobject_cast<T *>(QApplication::activeModalWidget());
        if (!form || !form->isVisible())
            return;
        // Stopped before the action runs, so the action runs at most once even if it spins the
        // event loop itself.
        timer->stop();
        timer->deleteLater();
        *ran = true;
        // The guard turns null if the action deletes the window, so the check below never touches
        // a freed form.
        QPointer<T> guard(form);
        action(form);
        // A failed check inside the action returns early: close the window so the test goes on.
        if (guard && guard->isVisible())
            guard->reject();
    });
    timer->start();
    return ran;
}

// Writes the bytes unchanged, so line endings and encodings in the tests reach the file as given;
// a failed QVERIFY returns only from this helper.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    // WriteOnly truncates, so a second write replaces the whole file, as the tips cases rely on.
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

class TestSmallPrompts : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void newDocumentTwoSteps();
    void newDocumentRemembersChoice();
    void newDocumentRememberedOpensAtStepTwo();
    void newDocumentCancel();
    void switchAlert_data();
    void switchAlert();
    void snippetsAlert();
    void tipsRotateOverStarts();
    void tipsNextPreviousWrap();
    void tipsMissingFileAndBadIndex();
    void tipLines_data();
    void tipLines();
    void tipIndexAfter_data();
    void tipIndexAfter();
    void tipsOffUnlessForced();
    void shippedTips();
    void tipsSeededIntoProgramFolder();
    void insertOrOpen_data();
    void insertOrOpen();
    void workingPrompt_data();
    void workingPrompt();
    void workingPromptBrowse();
    void barLayoutName();
    void barLayoutNameCancel();
    void missingProgram_data();
    void missingProgram();

private:
    // Holds the ini file for the whole run and is removed when the test object is destroyed.
    QTemporaryDir m_dir;
    // Owned here; deleted in cleanupTestCase only after the AppSettings global is cleared.
    TEditorSettings *m_settings = nullptr;
    // Help topics in the order the prompts asked for them; cleared by init.
    QStringList m_helpTopics;
};

void TestSmallPrompts::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Set before the settings object exists so that both setIniFile and the SettingsKeys reads use
    // the temporary file.
    IniFileName = m_dir.filePath("mallow.ini");
    m_settings = new TEditorSettings;
    m_settings->setIniFile(IniFileName);
    AppSettings = m_settings;
    // The working prompt case expects this as its window title.
    AppTitle = "Tessaline HTML Editor 2005F";
    // Help must not start a browser here; record the topics instead.
    SetSmallPromptsHelpOpener([this](HelpTopic topic) { m_helpTopics << HelpTopicFileName(topic); });
}

void TestSmallPrompts::init()
{
    // Removing the file and then loading gives every case the default settings.
    QFile::remove(IniFileName);
    m_settings->LoadSettings();
    // The new document cases read and write this global, so each starts from false.
    StartDesignMode = false;
    // Without the override the tips come from the default data folder; only the tips cases set it.
    qunsetenv("TESSALINE_DATA_DIR");
    m_helpTopics.clear();
    // Each case starts without the user's copy of the tips.
    QFile::remove(AppPaths::programFolder() + "/tips.dat");
}

void TestSmallPrompts::cleanupTestCase()
{
    // Cleared before the delete so no prompt can reach freed settings through the global.
    AppSettings = nullptr;
    delete m_settings;
}

void TestSmallPrompts::newDocumentTwoSteps()
{
    auto ran = onModal<TfrmNewDocument>([](TfrmNewDocument *f) {
        QCOMPARE(f->windowTitle(), QString("New"));
        QVERIFY(f->pnlStep1->isVisible());
        QVERIFY(!f->pnlStep2->isVisible());
        QVERIFY(f->optModeCoder->isChecked());
        QVERIFY(f->btnNext->isDefault());
        // The step one checks run before any click: mode Coder preselected, Continue is the
        // default button and Back is hidden.
        QCOMPARE(f->btnNext->text(), QString("Continue->"));
        QVERIFY(!f->btnBack->isVisible());
        f->optModeDesign->setChecked(true);
        f->btnNext->click();
        QVERIFY(f->pnlStep2->isVisible());
        QVERIFY(!f->btnNext->isVisible());
        QVERIFY(!f->btnCancel->isVisible());
        QCOMPARE(f->btnBlankPage->toolTip(), QString("Blank HTML File"));
        f->btnBlankPage->click();
    });
    // The blank page button makes RunNewDocument return 2 and applies the Design choice made in
    // step one.
    QCOMPARE(RunNewDocument(), 2);
    QVERIFY(*ran);
    QVERIFY(StartDesignMode);
    // The key is written even when false, so its presence shows the dialog stored the unticked box
    // rather than leaving a default.
    QVERIFY(IniFile(IniFileName).valueExists("General", "RememberDocMode"));
    QVERIFY(!SettingsKeys::RememberDocMode.read(IniFileName));
}

void TestSmallPrompts::newDocumentRemembersChoice()
{
    // The dialog starts from the current StartDesignMode, so Design must be preselected here.
    StartDesignMode = true;
    onModal<TfrmNewDocument>([](TfrmNewDocument *f) {
        QVERIFY(f->optModeDesign->isChecked());
        f->optModeCoder->setChecked(true);
        f->chkRemember->setChecked(true);
        f->btnNext->click();
        f->btnFromTemplate->click();
    });
    // From template returns 3; ticking Remember stores true and the Coder choice clears
    // StartDesignMode.
    QCOMPARE(RunNewDocument(), 3);
    QVERIFY(!StartDesignMode);
    QVERIFY(SettingsKeys::RememberDocMode.read(IniFileName));
}

void TestSmallPrompts::newDocumentRememberedOpensAtStepTwo()
{
    // With the preference stored the dialog opens straight at step two, with Next and Cancel
    // hidden.
    SettingsKeys::RememberDocMode.write(IniFileName, true);
    StartDesignMode = true;
    auto ran = onModal<TfrmNewDocument>([](TfrmNewDocument *f) {
        QVERIFY(f->pnlStep2->isVisible());
        QVERIFY(!f->pnlStep1->isVisible());
        QVERIFY(!f->btnNext->isVisible());
        QVERIFY(!f->btnCancel->isVisible());
        QVERIFY(f->chkRemember->isChecked());
        f->close(); // the window's close box
    });
    // Closing returns 0 and changes neither the mode nor the stored preference.
    QCOMPARE(RunNewDocument(), 0);
    QVERIFY(*ran);
    QVERIFY(StartDesignMode);
    QVERIFY(SettingsKeys::RememberDocMode.read(IniFileName));

    // With the step passed, a picture button still keeps the stored mode.
    onModal<TfrmNewDocument>([](TfrmNewDocument *f) { f->btnQuickStart->click(); });
    // Quick start returns 1 and StartDesignMode stays true from the stored choice.
    QCOMPARE(RunNewDocument(), 1);
    QVERIFY(StartDesignMode);
}

void TestSmallPrompts::newDocumentCancel()
{
    SettingsKeys::RememberDocMode.write(IniFileName, true);
    onModal<TfrmNewDocument>([](TfrmNewDocument *f) {
        // Going back to the mode step and unticking forgets the preference.
        f->findChild<QPushButton *>("btnBack")->click();
        f->chkRemember->setChecked(false);
        f->btnCancel->click();
    });
    // Cancel returns 0, yet the unticked box is still written as false.
    QCOMPARE(RunNewDocument(), 0);
    QVERIFY(!StartDesignMode);
    QVERIFY(!SettingsKeys::RememberDocMode.read(IniFileName));
}

void TestSmallPrompts::switchAlert_data()
{
    // switchSave picks the text and the OK caption, saveSucceeds is what the save callback
    // answers, clickOk picks the button and tick is the box state.
    QTest::addColumn<bool>("switchSave");
    QTest::addColumn<bool>("saveSucceeds");
    QTest::addColumn<bool>("clickOk");
    QTest::addColumn<bool>("tick");
    // expected is the return of ShowSwitchAlert; saveCalls is how often it must call the save
    // callback.
    QTest::addColumn<bool>("expected");
    QTest::addColumn<int>("saveCalls");

    QTest::newRow("save on, saved") << true << true << true << true << true << 1;
    // The save callback fails, so the result is false even though OK was clicked.
    QTest::newRow("save on, save cancelled") << true << false << true << false << false << 1;
    // With switchSave off, OK continues without calling save at all.
    QTest::newRow("save off, continue") << false << false << true << true << true << 0;
    // Cancel never calls save, but the ticked box is still reported.
    QTest::newRow("cancel") << true << true << false << true << false << 0;
}

void TestSmallPrompts::switchAlert()
{
    QFETCH(bool, switchSave);
    QFETCH(bool, saveSucceeds);
    QFETCH(bool, clickOk);
    QFETCH(bool, tick);
    QFETCH(bool, expected);
    QFETCH(int, saveCalls);

    AppSettings->setSwitchSave(switchSave);
    const QString common = "When switching between Editors your code may be modified to optimize drag and drop "
                           "features.\n\n";
    const QString text = switchSave ? common + "When you click \"Save & Continue\" you will be asked to save your "
                                               "current page.\nThis will protect your work and backup what you have "
                                               "already done."
                                    : common + "It is recommended that you save your work before switching to Design "
                                               "mode.\nThis will protect your work and backup what you have already "
                                               "done.";
    onModal<TfrmSwitchAlert>([=](TfrmSwitchAlert *f) {
        QCOMPARE(f->windowTitle(), QString("Please Note"));
        QCOMPARE(f->lblPrompt->text(), text);
        // In a Qt button caption "&&" shows as one ampersand.
        QCOMPARE(f->btnOk->text(), switchSave ? QString("Save && Continue") : QString("Continue"));
        QVERIFY(f->chkDontShowAgain->isVisible());
        f->chkDontShowAgain->setChecked(tick);
        (clickOk ? f->btnOk : f->btnCancel)->click();
    });
    int calls = 0;
    // Starts opposite to tick, so the check below proves ShowSwitchAlert wrote it from the box on
    // every path, cancel included.
    bool doNotShow = !tick;
    // Counts each save request and answers with the row's saveSucceeds.
    const bool result = ShowSwitchAlert(doNotShow, [&] {
        ++calls;
        return saveSucceeds;
    });
    QCOMPARE(result, expected);
    QCOMPARE(doNotShow, tick);
    QCOMPARE(calls, saveCalls);
}

void TestSmallPrompts::snippetsAlert()
{
    // Both states run, so the return is shown to follow the box and not a constant.
    for (bool tick : {true, false}) {
        onModal<TfrmSnippetsAlert>([tick](TfrmSnippetsAlert *f) {
            QCOMPARE(f->windowTitle(), QString("Snippets Note"));
            QCOMPARE(f->lblNote->text(),
                     QString("Snippets are your own saved code.  Here you can add your own JavaScripts or  HTML to "
                             "speed along common tasks or save bits of code to use later in your web pages."));
            QCOMPARE(f->chkDontShowAgain->text(), QString("Do not show me this again"));
            f->chkDontShowAgain->setChecked(tick);
            f->btnOk->click();
        });
        QCOMPARE(ShowSnippetsAlert(), tick);
    }
}

void TestSmallPrompts::tipsRotateOverStarts()
{
    QTemporaryDir data;
    // Three tips with CR LF endings; no tip is blank.
    writeFile(data.filePath("tips.dat"), "first tip\r\nsecond tip\r\nthird tip\r\n");
    // Points the shipped tips at this folder; init has removed the program folder copy, so it is
    // seeded from here.
    qputenv("TESSALINE_DATA_DIR", data.path().toLocal8Bit());

    QStringList shown;
    // Four starts over three tips: the fourth wraps back to the first.
    for (int start = 0; start < 4; ++start) {
        onModal<TfrmTipOfTheDay>([&](TfrmTipOfTheDay *f) {
            shown << f->lblTip->text();
            f->btnClose->click();
        });
        ShowTipOfTheDay(false);
    }
    QCOMPARE(shown, (QStringList{"first tip", "second tip", "third tip", "first tip"}));
    // The tip at index 0 was shown last, so the next start index stored is 1.
    QCOMPARE(SettingsKeys::TipOfTheDayNum.read(IniFileName), 1);
}

void TestSmallPrompts::tipsNextPreviousWrap()
{
    QTemporaryDir data;
    writeFile(data.filePath("tips.dat"), "a\nb\n\nc\n");
    // The second argument is the index to start at; the file gives tips a, b, an empty one and c
    // at 0 to 3.
    TfrmTipOfTheDay form(data.filePath("tips.dat"), 0);
    QCOMPARE(form.windowTitle(), QString("Tip of the Day"));
    QVERIFY(form.chkShowStartup->isChecked());
    QCOMPARE(form.lblTip->text(), QString("a"));
    // Previous from the first tip wraps to the last.
    form.btnPrevious->click();
    QCOMPARE(form.lblTip->text(), QString("c"));
    form.btnNext->click();
    QCOMPARE(form.lblTip->text(), QString("a"));
    form.btnNext->click();
    // From b, Next passes the empty tip at index 2 and lands on c.
    form.btnNext->click(); // the empty line is passed over
    QCOMPARE(form.lblTip->text(), QString("c"));
    form.btnPrevious->click();
    QCOMPARE(form.lblTip->text(), QString("b"));
    // b sits at index 1, so the next start is one past it: 2.
    QCOMPARE(form.nextStartIndex(), 2);
}

void TestSmallPrompts::tipsMissingFileAndBadIndex()
{
    QTemporaryDir data;
    // A missing file shows the message and resets the next start to 0 whatever index was asked.
    TfrmTipOfTheDay missing(data.filePath("tips.dat"), 5);
    QCOMPARE(missing.lblTip->text(), QString("Tips.dat file missing!"));
    QCOMPARE(missing.nextStartIndex(), 0);

    writeFile(data.filePath("tips.dat"), "one\ntwo\n");
    // Index 7 with two tips and index -3 both fall back to the first tip.
    TfrmTipOfTheDay beyond(data.filePath("tips.dat"), 7);
    QCOMPARE(beyond.lblTip->text(), QString("one"));
    TfrmTipOfTheDay negative(data.filePath("tips.dat"), -3);
    QCOMPARE(negative.lblTip->text(), QString("one"));

    // An empty last line starts over at the first tip.
    writeFile(data.filePath("tips.dat"), "one\ntwo\n\n");
    // Index 2 is the empty line; moving forward from it wraps to index 0.
    TfrmTipOfTheDay emptyLast(data.filePath("tips.dat"), 2);
    QCOMPARE(emptyLast.lblTip->text(), QString("one"));
}

void TestSmallPrompts::tipLines_data()
{
    // TipLines turns the raw file bytes into the list of tips.
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("tips");
    // An empty file gives no tips, not one empty tip.
    QTest::newRow("empty file") << QByteArray() << QStringList{};
    // A tip of one space is kept; blank tips only matter when one is picked for showing.
    QTest::newRow("CR LF, blank tip kept") << QByteArray("one\r\n \r\ntwo\r\n") << QStringList{"one", " ", "two"};
    // Read in text mode, every CR vanished and these two tips became one.
    QTest::newRow("lone CR ends a tip") << QByteArray("Old Mac tip\rNext tip\r") << QStringList{"Old Mac tip", "Next tip"};
    // The lone byte is not valid UTF-8, so the line is read as Windows-1252.
    QTest::newRow("Windows-1252") << QByteArray("caf\xE9\n") << QStringList{QString::fromUtf8("café")};
    // The byte order mark is dropped and the rest is read as UTF-8.
    QTest::newRow("UTF-8 with BOM") << QByteArray("\xEF\xBB\xBFna\xC3\xAFve") << QStringList{QString::fromUtf8("naïve")};
}

void TestSmallPrompts::tipLines()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, tips);
    QCOMPARE(TipLines(file), tips);
}

void TestSmallPrompts::tipIndexAfter_data()
{
    QTest::addColumn<QStringList>("tips");
    QTest::addColumn<int>("index");
    // step is +1 for next, -1 for previous and 0 to show the given index; shown is the expected
    // index.
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("shown");
    // Indexes 1 and 2 are both blank, the space counting as blank too.
    const QStringList tips{"a", "", " ", "b"};
    // 0 + 1 gives 1, blank, then 2, blank, so 3.
    QTest::newRow("next passes blanks") << tips << 0 << 1 << 3;
    QTest::newRow("previous passes blanks") << tips << 3 << -1 << 0;
    QTest::newRow("next wraps") << tips << 3 << 1 << 0;
    QTest::newRow("previous wraps") << tips << 0 << -1 << 3;
    // With step 0 a blank tip still moves forward, from 1 to 3.
    QTest::newRow("show blank goes forward") << tips << 1 << 0 << 3;
    // An index past the end still yields an index inside the list.
    QTest::newRow("index beyond the list") << tips << 9 << 0 << 3;
    // Stepping past the largest int must not overflow; it gives 0, like Next from the last tip.
    QTest::newRow("largest index") << tips << std::numeric_limits<int>::max() << 1 << 0;
    QTest::newRow("smallest index") << tips << std::numeric_limits<int>::min() << -1 << 3;
    // With every tip blank no search succeeds, yet the result stays in range: 1 + 1 wraps to 0.
    QTest::newRow("all blank stays inside") << QStringList{"", " "} << 1 << 1 << 0;
    // With no tips the result is 0.
    QTest::newRow("no tips") << QStringList{} << 5 << 1 << 0;
}

void TestSmallPrompts::tipIndexAfter()
{
    QFETCH(QStringList, tips);
    QFETCH(int, index);
    QFETCH(int, step);
    QFETCH(int, shown);
    QCOMPARE(TipIndexAfter(tips, index, step), shown);
}

void TestSmallPrompts::tipsOffUnlessForced()
{
    QTemporaryDir data;
    writeFile(data.filePath("tips.dat"), "x\ny\n");
    qputenv("TESSALINE_DATA_DIR", data.path().toLocal8Bit());

    // With tips off an unforced call must show nothing.
    AppSettings->setShowTipOfTheDay(false);
    {
        // Nothing may be shown; should a window appear, it is closed and noted.
        bool shown = false;
        // A timer on the stack that is stopped afterwards, because onModal's timer only stops once
        // it finds a window and none is expected here.
        QTimer watch;
        watch.setInterval(5);
        connect(&watch, &QTimer::timeout, [&] {
            if (auto *f = qobject_cast<TfrmTipOfTheDay *>(QApplication::activeModalWidget())) {
                shown = true;
                f->reject();
            }
        });
        watch.start();
        ShowTipOfTheDay(false);
        watch.stop();
        QVERIFY(!shown);
    }
    // Nothing shown means no index is written either.
    QVERIFY(!IniFile(IniFileName).valueExists("General", "TipOfTheDayNum"));

    // Forced (the Help menu) it shows, and ticking the box turns the tips back on.
    auto ran = onModal<TfrmTipOfTheDay>([](TfrmTipOfTheDay *f) {
        f->chkShowStartup->setChecked(true);
        f->btnClose->click();
    });
    // Forced, the window shows although the setting is off.
    ShowTipOfTheDay(true);
    QVERIFY(*ran);
    QVERIFY(AppSettings->ShowTipOfTheDay());
    // The tip at index 0 was shown, so 1 is stored.
    QCOMPARE(SettingsKeys::TipOfTheDayNum.read(IniFileName), 1);

    // Unticking turns them off.
    onModal<TfrmTipOfTheDay>([](TfrmTipOfTheDay *f) {
        f->chkShowStartup->setChecked(false);
        f->btnClose->click();
    });
    // The setting is back on, so this unforced call shows the window.
    ShowTipOfTheDay(false);
    QVERIFY(!AppSettings->ShowTipOfTheDay());
}

void TestSmallPrompts::shippedTips()
{
    // With the override cleared the real shipped tips are found and copied.
    const QString file = TipsFileName();
    QVERIFY2(QFile::exists(file), qPrintable(file));
    TfrmTipOfTheDay form(file, 0);
    // At least 25 tips, none blank and each under 300 characters.
    QVERIFY(form.tips().size() >= 25);
    for (const QString &tip : form.tips()) {
        QVERIFY(!tip.trimmed().isEmpty());
        QVERIFY2(tip.size() < 300, qPrintable(tip));
    }
}

// The shipped tips are copied into the program folder once; the copy there is the one read,
// and a later start never overwrites it.
void TestSmallPrompts::tipsSeededIntoProgramFolder()
{
    QTemporaryDir data;
    writeFile(data.filePath("tips.dat"), "shipped one\nshipped two\n");
    qputenv("TESSALINE_DATA_DIR", data.path().toLocal8Bit());
    const QString own = AppPaths::programFolder() + "/tips.dat";
    QVERIFY(!QFile::exists(own));

    // The first call copies the shipped file and returns the program folder path.
    QCOMPARE(TipsFileName(), own);
    QVERIFY(QFile::exists(own));
    QCOMPARE(TfrmTipOfTheDay(own, 0).tips(), (QStringList{"shipped one", "shipped two"}));

    // The user's own tips stay, even when the shipped file changes.
    writeFile(own, "my own tip\n");
    writeFile(data.filePath("tips.dat"), "shipped again\n");
    QStringList shown;
    onModal<TfrmTipOfTheDay>([&](TfrmTipOfTheDay *f) {
        shown << f->lblTip->text();
        f->btnClose->click();
    });
    // The window shows the user's tip, not the new shipped one.
    ShowTipOfTheDay(true);
    QCOMPARE(shown, QStringList{"my own tip"});
    QFile file(own);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The bytes are unchanged, so the copy was not redone.
    QCOMPARE(file.readAll(), QByteArray("my own tip\n"));
}

void TestSmallPrompts::insertOrOpen_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("expected");
    // Buttons are named by object name; an empty name closes the window, which gives 0 like
    // Cancel.
    QTest::newRow("insert") << "btnOne" << 1;
    QTest::newRow("open") << "btnTwo" << 2;
    QTest::newRow("cancel") << "btnCancel" << 0;
    QTest::newRow("closed") << "" << 0;
}

void TestSmallPrompts::insertOrOpen()
{
    QFETCH(QString, button);
    QFETCH(int, expected);
    onModal<TfrmPromptChoice>([button](TfrmPromptChoice *f) {
        QCOMPARE(f->windowTitle(), QString("Select Insert or Open"));
        QCOMPARE(f->lblPrompt->text(), QString("Would you like to insert the following file as a link or open it "
                                               "for editing?\n\n/site/about.html"));
        QCOMPARE(f->btnOne->text(), QString("Insert"));
        QCOMPARE(f->btnTwo->text(), QString("Open"));
        // This prompt hides its do-not-show box.
        QVERIFY(!f->chkDontShow->isVisible());
        if (button.isEmpty())
            f->close();
        else
            f->findChild<QPushButton *>(button)->click();
    });
    QCOMPARE(PromptInsertOrOpen("/site/about.html"), expected);
}

void TestSmallPrompts::workingPrompt_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("expected");
    // Type 1 is the copy prompt and 2 the save prompt; Yes gives 6, No 7, Cancel and closing give
    // 2.
    QTest::newRow("copy, yes") << 1 << "btnYes" << 6;
    QTest::newRow("save, no") << 2 << "btnNo" << 7;
    QTest::newRow("cancel") << 1 << "btnCancel" << 2;
    QTest::newRow("closed") << 2 << "" << 2;
}

void TestSmallPrompts::workingPrompt()
{
    QFETCH(int, type);
    QFETCH(QString, button);
    QFETCH(int, expected);
    // The status label shows this global.
    WorkingFolder = "/home/user/site/";
    TfrmWorkingPrompt form;
    form.SetPromptType(type);
    QCOMPARE(form.windowTitle(), AppTitle);
    QCOMPARE(form.statWorking->text(), WorkingFolder);
    if (type == 1) {
        QCOMPARE(form.lblPrompt->text(), QString("This file is outside of your Working Folder, and may not show up "
                                                 "when you upload your pages(s)."));
        QCOMPARE(form.lblQuestion->text(), QString("Would you like to copy this file to your working folder now?"));
    } else {
        QCOMPARE(form.lblPrompt->text(), QString("You are saving this file outside of your Working Folder. This may "
                                                 "cause some of your images to not appear when you upload your "
                                                 "pages(s)."));
        QCOMPARE(form.lblQuestion->text(), QString("Would you like to save this file to your working folder instead?"));
    }
    QCOMPARE(form.chkDontAsk->text(), QString("Don't ask me this again. (Re-enable via Preferences)"));
    // The help topic follows the type: work1.html or work2.html.
    form.btnHelp->click();
    QCOMPARE(m_helpTopics, QStringList{type == 1 ? QString("work1.html") : QString("work2.html")});

    // The form is on the stack, so a zero-delay single shot clicks once exec's loop starts.
    QTimer::singleShot(0, &form, [&] {
        form.chkDontAsk->setChecked(true);
        if (button.isEmpty())
            form.close();
        else
            form.findChild<QPushButton *>(button)->click();
    });
    QCOMPARE(form.exec(), expected);
    // The tick survives every way of closing; it is left for the caller to read.
    QVERIFY(form.chkDontAsk->isChecked());
}

void TestSmallPrompts::workingPromptBrowse()
{
    WorkingFolder = "/home/user/site/";
    TfrmWorkingPrompt form;
    QString askedTitle, askedStart;
    QString answer = "/home/user/other";
    // A folder chooser is set so no real dialog opens; it records the title and start folder it
    // gets.
    form.setFolderChooser([&](QWidget *, const QString &title, const QString &start) {
        askedTitle = title;
        askedStart = start;
        return answer;
    });
    QCOMPARE(form.btnBrowse->toolTip(), QString("Browse for Working Folder"));
    form.btnBrowse->click();
    QCOMPARE(askedTitle, QString("Select a Default Working Folder"));
    QCOMPARE(askedStart, QString("/home/user/site/"));
    QCOMPARE(form.windowTitle(), QString("Select a Working Folder"));
    // A trailing slash is added to the chosen folder and the label follows.
    QCOMPARE(WorkingFolder, QString("/home/user/other/"));
    QCOMPARE(form.statWorking->text(), QString("/home/user/other/"));

    // Cancelling the folder dialog changes nothing.
    answer.clear();
    form.btnBrowse->click();
    QCOMPARE(WorkingFolder, QString("/home/user/other/"));
}

void TestSmallPrompts::barLayoutName()
{
    onModal<TfrmToolbarCustomize>([](TfrmToolbarCustomize *f) {
        QCOMPARE(f->windowTitle(), QString("Save Toolbar and Menu Configuration As..."));
        QCOMPARE(f->lblText->text(), QString("Type a name for the Toolbar and Menu configuration. This name will "
                                             "also be used as the menu item caption."));
        QCOMPARE(f->txtName->text(), QString("Old"));
        QCOMPARE(f->btnOk->text(), QString("Cool"));
        QCOMPARE(f->btnCancel->text(), QString("No Way!"));
        // The colon and question mark are removed from the name.
        f->txtName->setText("my:bars?");
        f->btnOk->click();
    });
    QString name = "Old";
    QVERIFY(AskBarLayoutName(name));
    QCOMPARE(name, QString("mybars"));

    onModal<TfrmToolbarCustomize>([](TfrmToolbarCustomize *f) {
        // Each of backslash, slash, star, double quote, less than, greater than and bar is
        // removed.
        f->txtName->setText("a\\b/c*d\"e<f>g|h");
        f->btnOk->click();
    });
    QVERIFY(AskBarLayoutName(name));
    QCOMPARE(name, QString("abcdefgh"));
}

void TestSmallPrompts::barLayoutNameCancel()
{
    onModal<TfrmToolbarCustomize>([](TfrmToolbarCustomize *f) {
        f->btnHelp->click();
        QTest::keyClick(f, Qt::Key_F1);
        f->btnCancel->click();
    });
    QString name = "Kept";
    QVERIFY(!AskBarLayoutName(name));
    // Cancel returns false and clears the name passed in.
    QVERIFY(name.isEmpty());
    // The help button and F1 both ask for the same topic.
    QCOMPARE(m_helpTopics, (QStringList{"savetb.html", "savetb.html"}));
}

void TestSmallPrompts::missingProgram_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("expected");
    // Go get it gives 2, find it 3, and closing the window 1.
    QTest::newRow("go get it") << "btnGetIt" << 2;
    QTest::newRow("find it") << "btnFindIt" << 3;
    QTest::newRow("closed") << "" << 1;
}

void TestSmallPrompts::missingProgram()
{
    QFETCH(QString, button);
    QFETCH(int, expected);
    onModal<TfrmAskAboutApp>([button](TfrmAskAboutApp *f) {
        QCOMPARE(f->windowTitle(), QString("Program Not Found"));
        QCOMPARE(f->lblPrompt1->text(), QString("The 'Tidy' program could not be found at the following location:"));
        QCOMPARE(f->lblPrompt2->text(), QString("/usr/bin/tidy"));
        QCOMPARE(f->btnGetIt->text(), QString("Go Get It !"));
        QCOMPARE(f->btnFindIt->text(), QString("Find It ..."));
        if (button.isEmpty())
            f->close();
        else
            f->findChild<QPushButton *>(button)->click();
    });
    QCOMPARE(AskAboutMissingProgram("Tidy", "/usr/bin/tidy"), expected);
}

TESSALINE_TEST_MAIN(TestSmallPrompts, QApplication)
#include "tst_smallprompts.moc"
