// The colour-picker button shared by the insert dialogs and wizards: swatches, the
// default entry, the custom entry through the scripted colour dialog, and which entries
// each configuration offers.

#include "TestSupport.h"

#include "authoring/ColorPickerButton.h"
#include "shell/CommandDialogs.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QSignalSpy>
#include <QToolButton>

namespace
{

// Answers the colour dialog from a queue: each call records the colour it was opened with and
// hands back the next queued answer, or nullopt once the queue is empty, which the picker treats
// as a cancelled dialog.
class ScriptedColors : public CommandDialogs
{
public:
    // Consumed front first, one per dialog call; what a test leaves here is cleared in cleanup so
    // it cannot answer a later test's dialog.
    QList<std::optional<QColor>> answers;
    // The initial colour of every dialog call, in call order, so a test can check the dialog
    // opened on the current colour.
    QList<QColor> presets;

    std::optional<QColor> pickColor(QWidget *, const QColor &initial) override
    {
        presets.append(initial);
        return answers.isEmpty() ? std::nullopt : answers.takeFirst();
    }
};

} // namespace

class TestColorPicker : public QObject
{
    Q_OBJECT

private slots:
    // Each test runs with m_dialogs installed, so the custom entry reaches the scripted answers
    // rather than a real dialog.
    void init() { setCommandDialogs(&m_dialogs); }
    void cleanup()
    {
        // Uninstalled before the lists are emptied, so no dialog call can land on this object
        // between tests.
        setCommandDialogs(nullptr);
        m_dialogs.answers.clear();
        m_dialogs.presets.clear();
    }

    void swatchThenDefaultGivesNoColour()
    {
        // The options read as default-entry text, custom-entry text and whether system colours are
        // offered, in the order the data rows of entriesFollowTheOptions use; a picker with a
        // default entry starts on None before anything is picked.
        TColorPickerButton picker({QStringLiteral("None"), QStringLiteral("Custom"), false});
        QCOMPARE(picker.color(), ColorValues::None);
        QSignalSpy picked(&picker, &TColorPickerButton::colorPicked);
        QSignalSpy cleared(&picker, &TColorPickerButton::defaultPicked);

        QAction *red = picker.swatchAction(ColorValues::Red);
        QVERIFY(red);
        red->trigger();
        QCOMPARE(picker.color(), ColorValues::Red);
        QCOMPARE(picked.size(), 1);
        QCOMPARE(picked.first().first().value<ColorValue>(), ColorValues::Red);

        QVERIFY(picker.defaultAction());
        QCOMPARE(picker.defaultAction()->text(), QStringLiteral("None"));
        // Picking the default entry is reported only through defaultPicked: picked stays at 1
        // while cleared becomes 1.
        picker.defaultAction()->trigger();
        QCOMPARE(picker.color(), ColorValues::None);
        QCOMPARE(cleared.size(), 1);
        QCOMPARE(picked.size(), 1);
    }

    // A click on a grid button is the same as its entry.
    void gridButtonPicksItsColour()
    {
        TColorPickerButton picker;
        QMenu *menu = picker.colorMenu();
        QToolButton *blue = nullptr;
        // Swatch actions carry their colour value as an int in data(), so the Blue grid button is
        // found by matching its default action's data.
        for (QToolButton *button : menu->findChildren<QToolButton *>())
            if (button->defaultAction() && button->defaultAction()->data().toInt() == ColorValues::Blue)
                blue = button;
        QVERIFY(blue);
        QCOMPARE(blue->accessibleName(), QStringLiteral("Blue"));
        blue->click();
        QCOMPARE(picker.color(), ColorValues::Blue);
    }

    void customEntryGoesThroughTheColourDialog()
    {
        TColorPickerButton picker({QStringLiteral("No Color"), QStringLiteral("More Colors"), false});
        QVERIFY(picker.customAction());
        QCOMPARE(picker.customAction()->text(), QStringLiteral("More Colors"));
        // Red is picked first so the dialog must open on it: presets should hold QColor(255, 0, 0)
        // afterwards.
        picker.swatchAction(ColorValues::Red)->trigger();

        // Only one answer is queued, so the second trigger below gets nullopt and acts as a
        // cancel.
        m_dialogs.answers = {QColor(0x12, 0x34, 0x56)};
        QSignalSpy picked(&picker, &TColorPickerButton::colorPicked);
        picker.customAction()->trigger();
        QCOMPARE(m_dialogs.presets, QList<QColor>{QColor(255, 0, 0)});
        // The dialog's QColor comes back as the ColorValue RGBToColor builds from the same three
        // components.
        QCOMPARE(picker.color(), RGBToColor(0x12, 0x34, 0x56));
        QCOMPARE(picked.size(), 1);

        // Cancelled: the colour stays, nothing is reported.
        picker.customAction()->trigger();
        QCOMPARE(picker.color(), RGBToColor(0x12, 0x34, 0x56));
        QCOMPARE(picked.size(), 1);
    }

    // The "rule" row has an empty default text, so it gets no default entry; only "menu designer"
    // turns system colours on, which adds swatches such as BtnFace.
    void entriesFollowTheOptions_data()
    {
        QTest::addColumn<QString>("defaultText");
        QTest::addColumn<QString>("customText");
        QTest::addColumn<bool>("system");
        QTest::newRow("font") << "No Color"
                              << "More Colors" << false;
        QTest::newRow("table") << "None"
                               << "Custom" << false;
        QTest::newRow("rule") << ""
                              << "More Colors" << false;
        QTest::newRow("menu designer") << "None"
                                       << "Custom" << true;
    }
    void entriesFollowTheOptions()
    {
        QFETCH(QString, defaultText);
        QFETCH(QString, customText);
        QFETCH(bool, system);
        TColorPickerButton picker({defaultText, customText, system});
        QCOMPARE(picker.defaultAction() != nullptr, !defaultText.isEmpty());
        QCOMPARE(picker.customAction() != nullptr, !customText.isEmpty());
        QCOMPARE(picker.swatchAction(ColorValues::BtnFace) != nullptr, system);
        // The plain colour swatches are offered whatever the options, so White is always found.
        QVERIFY(picker.swatchAction(ColorValues::White));

        // Changing an option rebuilds the menu.
        picker.setSystemColors(!system);
        QCOMPARE(picker.swatchAction(ColorValues::BtnFace) != nullptr, !system);
        picker.setDefaultText(QString());
        QVERIFY(!picker.defaultAction());
    }

    void setColorIsNoPick()
    {
        TColorPickerButton picker;
        QSignalSpy picked(&picker, &TColorPickerButton::colorPicked);
        // setColor changes the colour without a colorPicked signal, unlike triggering a swatch.
        picker.setColor(ColorValues::Purple);
        QCOMPARE(picker.color(), ColorValues::Purple);
        QCOMPARE(picked.size(), 0);
        // Setting a colour leaves the button with an accessible name.
        QVERIFY(!picker.accessibleName().isEmpty());
    }

private:
    // Lives as long as the test object, so the pointer handed over in init stays valid through
    // every test.
    ScriptedColors m_dialogs;
};

TESSALINE_TEST_MAIN(TestColorPicker, QApplication)
#include "tst_colorpicker.moc"
