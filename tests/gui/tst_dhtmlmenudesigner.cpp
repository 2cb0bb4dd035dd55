/*
 * Drives the DHTML menu designer dialog on its own and through the main window's miDHTMLMenu
 * action, checking its tree editing, colour and font controls, file save and open, preview and
 * script insertion. ScriptedDialogs stands in for the file dialogs: it hands out queued answers
 * and records what each dialog was offered. UrlCatcher takes the file URLs that QDesktopServices
 * would open, so a preview is caught and not launched. init installs a fresh ScriptedDialogs and
 * clears the caught URLs for every case, and cleanup removes it again. Modal dialogs are answered
 * by whenModalShown callbacks, which must be registered, and prompt answers queued, before the
 * click that opens them.
 */
#include "FileSystemLimits.h"
#include "LayoutProbes.h"
#include "MainWindowFixture.h"
#include "ModalWatcher.h"
#include "Shots.h"
#include "TestSupport.h"
#include "UrlCatcher.h"

#include "authoring/ColorPickerButton.h"
#include "authoring/DHTMLMenuForm.h"
#include "authoring/DHTMLMenuScript.h"
#include "platform/AppPaths.h"
#include "shell/CommandDialogs.h"
#include "shell/GeneralUtils.h"
#include "shell/SettingsKeys.h"
#include "shell/SmallPrompts.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QFontDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>

namespace
{

// Each dialog call takes the next answer from the front of its list, or returns an empty result
// once the list is used up. It also logs the folder or name and the filter it was offered, so a
// test can check both what the designer proposed and how often it asked.
class ScriptedDialogs : public CommandDialogs
{
public:
    QStringList saveAnswers;
    // One entry is added per save dialog shown, so its size counts how many times the designer
    // asked for a name; unsavedMenuIsAskedAbout relies on this.
    QStringList saveProposals;
    QStringList saveFilters;
    QStringList openAnswers;
    QStringList openFolders;

    // The second field of the returned choice is always an empty string; only the chosen name
    // varies.
    SaveDialogChoice chooseSaveName(QWidget *, const QString &, const QString &folderOrName,
                                    const QString &filterList) override
    {
        saveProposals << folderOrName;
        saveFilters << filterList;
        return {saveAnswers.isEmpty() ? QString() : saveAnswers.takeFirst(), QString()};
    }
    // The bool argument is ignored, and each call returns at most one file name.
    QStringList openFileNames(QWidget *, const QString &, const QString &folder, const QString &, bool) override
    {
        openFolders << folder;
        return openAnswers.isEmpty() ? QStringList() : QStringList{openAnswers.takeFirst()};
    }
};

// Returns a marker instead of an empty array when the file cannot be opened, so a missing file
// cannot compare equal to empty expected content.
QByteArray readBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

// Points the data folder elsewhere for the life of the object.
class DataFolderScope
{
public:
    // The old value is read before it is overwritten so the destructor can put it back. Tests keep
    // each scope around a single click, so later steps see the normal data folder again.
    explicit DataFolderScope(const QString &folder) : m_old(qgetenv("TESSALINE_DATA_DIR"))
    {
        qputenv("TESSALINE_DATA_DIR", folder.toLocal8Bit());
    }
    ~DataFolderScope() { qputenv("TESSALINE_DATA_DIR", m_old); }

private:
    QByteArray m_old;
};

} // namespace

// QObject supplies the QtTest slots. MainWindowFixture supplies what the cases use: makeWindow,
// m_prompts, m_files, whenModalShown and the case start and end hooks.
class TestDHTMLMenuDesigner : public QObject, public MainWindowFixture
{
    Q_OBJECT

private:
    // Reassigned in init, so queued answers and logs never carry over from one case to the next.
    ScriptedDialogs m_dialogs;
    // Registered as the handler for file URLs in initTestCase; a preview's URL lands in its urls
    // list.
    UrlCatcher m_catcher;

    // Matches column 0 exactly at any depth. When captions are duplicated, the first match wins;
    // when nothing matches, it returns nullptr.
    static QTreeWidgetItem *itemNamed(TfrmDHTMLMenu &form, const QString &text)
    {
        const auto found = form.tvMenu->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.first();
    }
    // If the caption is missing, QVERIFY2 records the failure and returns from this helper only.
    // The calling test goes on running with the old selection.
    static void select(TfrmDHTMLMenu &form, const QString &text)
    {
        QTreeWidgetItem *item = itemNamed(form, text);
        QVERIFY2(item, qPrintable(text));
        form.tvMenu->setCurrentItem(item);
    }
    // The user's way to give the selected item a text: the new item's text is selected
    // in the box, so typing replaces it.
    static void typeCaption(TfrmDHTMLMenu &form, const QString &text)
    {
        // A new item's caption is selected, so keyClicks replaces it. If the text were not
        // selected, the typed text would be appended instead.
        QVERIFY(form.txtCaption->hasSelectedText() || form.txtCaption->text().isEmpty());
        QTest::keyClicks(form.txtCaption, text);
    }
    // Triggers the swatch's action rather than setting the colour directly, so the button reacts
    // the same way it does to a click on that swatch.
    static void pickColor(TColorPickerButton *button, ColorValue color)
    {
        QAction *swatch = button->swatchAction(color);
        QVERIFY(swatch);
        swatch->trigger();
    }

    // Home (Home A, Home B) and Products (Tools), built with the buttons.
    static void buildTwoRoots(TfrmDHTMLMenu &form)
    {
        form.btnAddRootItem->click();
        typeCaption(form, QStringLiteral("Home"));
        form.txtLink->setText(QStringLiteral("index.html"));
        form.btnAddSubItem->click();
        typeCaption(form, QStringLiteral("Home A"));
        form.txtLink->setText(QStringLiteral("a.html"));
        form.btnAddSibling->click();
        typeCaption(form, QStringLiteral("Home B"));
        // Reselecting Home before Add Sibling makes Products a second root instead of a third
        // child of Home.
        select(form, QStringLiteral("Home"));
        form.btnAddSibling->click();
        typeCaption(form, QStringLiteral("Products"));
        // Products is a later root, where only the width box applies. Its 120 is the one width
        // that differs from the default 80 in the expected descriptions.
        form.spinWidth->setValue(120);
        form.btnAddSubItem->click();
        typeCaption(form, QStringLiteral("Tools"));
        form.txtLink->setText(QStringLiteral("tools.html"));
    }

    // Walks treeOrder and writes one line per node as text|link|height|width, for example "  Home
    // A|a.html|20|80". Any node with a parent gets two spaces of indent, whatever its depth, so
    // this text cannot tell a grandchild from a child.
    static QString describe(const MenuModel &model)
    {
        QString out;
        for (const MenuNode *node : model.treeOrder())
            out += QString(node->parent ? 2 : 0, QLatin1Char(' ')) + node->text + QLatin1Char('|') + node->rec.link +
                   QLatin1Char('|') + QString::number(node->rec.height) + QLatin1Char('|') +
                   QString::number(node->rec.width) + QLatin1Char('\n');
        return out;
    }

private slots:
    void initTestCase()
    {
        findProgramFolder();
        // Routes QDesktopServices::openUrl calls for file URLs to the catcher's open slot for the
        // whole run; cleanupTestCase removes the route.
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &m_catcher, "open");
    }
    void cleanupTestCase() { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    void init()
    {
        // startCase runs before the dialogs are installed; cleanup undoes the two steps in the
        // reverse order.
        startCase();
        m_dialogs = ScriptedDialogs();
        setCommandDialogs(&m_dialogs);
        m_catcher.urls.clear();
    }
    void cleanup()
    {
        setCommandDialogs(nullptr);
        endCase();
    }

    // ---- The dialog on its own ------------------------------------------------------------

    void opensAsANewDesign()
    {
        TfrmDHTMLMenu form;
        QCOMPARE(form.windowTitle(), QStringLiteral("Tessaline DHTML Menu Designer"));
        QCOMPARE(form.PageControl1->currentWidget(), form.tsDesigner);
        QCOMPARE(form.options(), MenuOptions());
        QVERIFY(form.btnAddRootItem->isEnabled());
        // With no item selected, only Add Root may be enabled. Every control that acts on a
        // selected item must start disabled.
        for (QWidget *w : {static_cast<QWidget *>(form.btnAddSubItem), static_cast<QWidget *>(form.btnAddSibling),
                           static_cast<QWidget *>(form.btnDeleteItem), static_cast<QWidget *>(form.txtCaption),
                           static_cast<QWidget *>(form.txtLink), static_cast<QWidget *>(form.spinHeight),
                           static_cast<QWidget *>(form.spinWidth), static_cast<QWidget *>(form.btnApplyToAllH),
                           static_cast<QWidget *>(form.btnApplyToAllW)})
            QVERIFY2(!w->isEnabled(), qPrintable(w->objectName()));
        QCOMPARE(form.spinHeight->value(), 20);
        QCOMPARE(form.spinWidth->value(), 80);
        // The menu-top box accepts the full int range, so negative offsets are allowed.
        QCOMPARE(form.spinMenuTop->minimum(), INT_MIN);
        QCOMPARE(form.spinMenuTop->maximum(), INT_MAX);
        QCOMPARE(form.spinBorderWidth->maximum(), 20);
        QCOMPARE(form.txtMainBG->text(), QStringLiteral("0080FF"));
        QCOMPARE(form.txtSubMOBG->text(), QStringLiteral("009CE8"));
        QCOMPARE(form.txtMainFontMO->text(), QStringLiteral("0000FF"));
        QCOMPARE(form.txtSubBorder->maxLength(), 6);
        QVERIFY(form.cpbMainBG->systemColors());
        QCOMPARE(form.cpbMainBG->customText(), QStringLiteral("Custom Color"));
        QCOMPARE(form.cboAlignVertical->count(), 4);
        QVERIFY(form.optArrowDark->isChecked());
        QVERIFY(form.chkKeepHighlighted->isChecked());
        QCOMPARE(form.txtFontName->text(), QStringLiteral("Tahoma, Verdana, Arial"));
    }

    void everyControlIsNamedAndShownWhole()
    {
        TfrmDHTMLMenu form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // processEvents lets each page lay itself out before it is probed for clipped controls.
        // Screenshots are numbered from 1, one per page.
        for (int page = 0; page < form.PageControl1->count(); ++page) {
            form.PageControl1->setCurrentIndex(page);
            QCoreApplication::processEvents();
            const QStringList clipped = LayoutProbes::clippedControls(form.PageControl1->currentWidget());
            QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(QLatin1Char('\n'))));
            QVERIFY(Shots::saveShot(&form, QStringLiteral("dialog-dhtmlmenu-%1.png").arg(page + 1)));
        }
        // Every interactive child that is not a window must have either an accessible name or its
        // own text.
        for (QWidget *w : form.findChildren<QWidget *>()) {
            if (!w->isWindow() &&
                (qobject_cast<QAbstractButton *>(w) || qobject_cast<QLineEdit *>(w) ||
                 qobject_cast<QAbstractSpinBox *>(w) || qobject_cast<QComboBox *>(w) || qobject_cast<QTreeWidget *>(w)))
                QVERIFY2(!w->accessibleName().isEmpty() || !w->property("text").toString().isEmpty(),
                         qPrintable(w->objectName()));
        }
    }

    void itemControlsFollowTheSelection()
    {
        TfrmDHTMLMenu form;
        form.show();
        form.btnAddRootItem->click();
        // New items are named Untitled plus a counter. Roots and sub-items share that counter: the
        // sub-item added below becomes Untitled3 and its sibling Untitled4.
        QCOMPARE(form.tvMenu->currentItem()->text(0), QStringLiteral("Untitled1"));
        QCOMPARE(form.txtCaption->selectedText(), QStringLiteral("Untitled1"));
        QVERIFY(form.btnAddSubItem->isEnabled());
        form.btnAddRootItem->click();
        // A later root item: only its width applies; the height box shows 0.
        QCOMPARE(form.tvMenu->currentItem()->text(0), QStringLiteral("Untitled2"));
        QVERIFY(!form.spinHeight->isEnabled());
        QVERIFY(!form.lblHeight->isEnabled());
        QVERIFY(!form.btnApplyToAllH->isEnabled());
        QCOMPARE(form.spinHeight->value(), 0);
        QVERIFY(form.spinWidth->isEnabled());
        select(form, QStringLiteral("Untitled1"));
        QVERIFY(form.spinHeight->isEnabled());
        QVERIFY(form.spinWidth->isEnabled());
        QCOMPARE(form.spinHeight->value(), 20);

        // A later sub-item: only its height.
        form.btnAddSubItem->click();
        form.btnAddSibling->click();
        QCOMPARE(form.tvMenu->currentItem()->text(0), QStringLiteral("Untitled4"));
        QVERIFY(form.spinHeight->isEnabled());
        QVERIFY(!form.spinWidth->isEnabled());
        QCOMPARE(form.spinWidth->value(), 0);
        // Every record keeps both its numbers.
        for (const MenuNode *node : form.model().treeOrder()) {
            QCOMPARE(node->rec.height, 20);
            QCOMPARE(node->rec.width, 80);
        }

        // Deleting an item takes its sub-items with it.
        select(form, QStringLiteral("Untitled1"));
        // Untitled1 owns Untitled3 and Untitled4, so deleting it leaves only Untitled2: one record
        // and one top-level row.
        form.btnDeleteItem->click();
        QCOMPARE(form.model().count(), 1);
        QCOMPARE(form.tvMenu->topLevelItemCount(), 1);
        QCOMPARE(form.tvMenu->topLevelItem(0)->text(0), QStringLiteral("Untitled2"));
    }

    // Moving from an item whose box applies to one where it does not never stores the 0
    // the box shows.
    void loadingTheBoxesStoresNothing_data()
    {
        // from and to are captions in the design built below. R2 is a later root, where height
        // does not apply, and C2 is a later sub-item, where width does not apply.
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::newRow("first root to later root") << "R1"
                                                  << "R2";
        QTest::newRow("first sub-item to later sub-item") << "C1"
                                                          << "C2";
        QTest::newRow("later sub-item to later root") << "C2"
                                                      << "R2";
    }

    void loadingTheBoxesStoresNothing()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        TfrmDHTMLMenu form;
        form.show();
        form.btnAddRootItem->click();
        typeCaption(form, QStringLiteral("R1"));
        form.btnAddSubItem->click();
        typeCaption(form, QStringLiteral("C1"));
        form.btnAddSibling->click();
        typeCaption(form, QStringLiteral("C2"));
        // C2 gets a non-default height and R2 a non-default width, so a box written back on load
        // would show up as a change in describe.
        form.spinHeight->setValue(31);
        select(form, QStringLiteral("R1"));
        form.btnAddSibling->click();
        typeCaption(form, QStringLiteral("R2"));
        form.spinWidth->setValue(99);
        const QString before = describe(form.model());
        // Going from, to and back to from loads each item's boxes twice. The model must match the
        // snapshot taken before.
        select(form, from);
        select(form, to);
        select(form, from);
        QCOMPARE(describe(form.model()), before);
    }

    void applyToAllAndEditing()
    {
        TfrmDHTMLMenu form;
        form.show();
        buildTwoRoots(form);
        select(form, QStringLiteral("Home"));
        // Home is the first root, so its height box is enabled. Applying 26 to all reaches every
        // record, including those whose height box is disabled.
        form.spinHeight->setValue(26);
        form.btnApplyToAllH->click();
        for (const MenuNode *node : form.model().treeOrder())
            QCOMPARE(node->rec.height, 26);
        // Apply to all must leave the tree's parent links as they were. The expected text also
        // shows Products keeping its width of 120.
        QCOMPARE(itemNamed(form, QStringLiteral("Home A"))->parent(), itemNamed(form, QStringLiteral("Home")));
        QCOMPARE(describe(form.model()), QStringLiteral("Home|index.html|26|80\n  Home A|a.html|26|80\n"
                                                        "  Home B|http://|26|80\nProducts|http://|26|120\n"
                                                        "  Tools|tools.html|26|80\n"));
    }

    void hexBoxesSetTheirButtons_data()
    {
        // typed is what the user enters in the sub-font box; hex is the colour that results,
        // written as six upper-case digits.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("hex");
        // Traced through the rows: "FF" gives 0000FF, padded on the left; "zz" is not hex and
        // gives 000000; "12ab56" comes back as 12AB56.
        QTest::newRow("FF is blue") << "FF"
                                    << "0000FF";
        QTest::newRow("zz is black") << "zz"
                                     << "000000";
        QTest::newRow("six digits") << "12ab56"
                                    << "12AB56";
    }

    void hexBoxesSetTheirButtons()
    {
        QFETCH(QString, typed);
        QFETCH(QString, hex);
        TfrmDHTMLMenu form;
        form.show();
        form.PageControl1->setCurrentWidget(form.tsColors);
        // Selecting the box's text first makes the typed text replace the default value instead of
        // adding to it.
        form.txtSubFont->selectAll();
        QTest::keyClicks(form.txtSubFont, typed);
        // The box keeps exactly what was typed, while the button and the options get the parsed
        // colour.
        QCOMPARE(form.txtSubFont->text(), typed);
        QCOMPARE(MenuColorHex(form.cpbSubFont->color()), hex);
        QCOMPARE(MenuColorHex(form.options().subFont), hex);
        // The others are left alone.
        QCOMPARE(form.txtMainFont->text(), QStringLiteral("FFFFFF"));
    }

    void colourButtonsRefillTheBoxesAndTheSample()
    {
        TfrmDHTMLMenu form;
        form.show();
        form.PageControl1->setCurrentWidget(form.tsColors);
        pickColor(form.cpbMainBG, RGBToColor(0xFF, 0, 0));
        QCOMPARE(form.txtMainBG->text(), QStringLiteral("FF0000"));
        QCOMPARE(form.pnlSample->colors().mainBG, RGBToColor(0xFF, 0, 0));
        // A system colour shows as its colour now.
        pickColor(form.cpbMainBorder, ColorValues::WindowText);
        QCOMPARE(form.options().mainBorder, ColorValues::WindowText);
        // A system colour keeps its system value in the options, but its box shows the RGB hex
        // that ColorToRGB gives for it.
        QCOMPARE(form.txtMainBorder->text(), MenuColorHex(ColorToRGB(ColorValues::WindowText)));

        // Copy Main puts the main colours, including the system border colour, into the sub
        // colours, their boxes and the sample panel.
        form.btnCopyMain->click();
        QCOMPARE(form.options().subBG, RGBToColor(0xFF, 0, 0));
        QCOMPARE(form.options().subBorder, ColorValues::WindowText);
        QCOMPARE(form.txtSubBG->text(), QStringLiteral("FF0000"));
        QCOMPARE(form.pnlSample->colors().subBG, RGBToColor(0xFF, 0, 0));
    }

    void fontDialogFillsTheFontBoxes()
    {
        TfrmDHTMLMenu form;
        form.show();
        form.PageControl1->setCurrentWidget(form.tsOptions);
        bool shown = false;
        // The watcher must be in place before the click, because the font dialog is modal and the
        // click does not return until it closes.
        whenModalShown<QFontDialog>([&](QFontDialog *dialog) {
            shown = true;
            QFont font(QStringLiteral("DejaVu Sans"));
            font.setPointSize(14);
            font.setBold(true);
            font.setItalic(true);
            dialog->setCurrentFont(font);
            dialog->accept();
        });
        form.btnBrowseFont->click();
        QVERIFY(shown);
        QCOMPARE(form.txtFontName->text(), QStringLiteral("DejaVu Sans"));
        QCOMPARE(form.spinFontSize->value(), 14);
        QVERIFY(form.chkBold->isChecked());
        QVERIFY(form.chkItalic->isChecked());
    }

    void emptyDesignIsNeitherPreviewedNorSaved()
    {
        TfrmDHTMLMenu form;
        // Neither action opens anything. Two messages appear, the preview's first, and no save
        // dialog or URL follows.
        form.btnPreview->click();
        form.btnSave->click();
        QCOMPARE(m_prompts.messages().size(), 2);
        QCOMPARE(m_prompts.messages().at(0).caption, QStringLiteral("Error"));
        QCOMPARE(m_prompts.messages().at(0).text,
                 QStringLiteral("You have not defined any menu items, please do so before previewing."));
        QCOMPARE(m_prompts.messages().at(0).icon, PromptIcon::Information);
        QCOMPARE(m_prompts.messages().at(1).caption, QStringLiteral("No Items to Save"));
        QCOMPARE(m_prompts.messages().at(1).text, QStringLiteral("You must have menus items specified before saving."));
        QVERIFY(m_dialogs.saveProposals.isEmpty());
        QVERIFY(m_catcher.urls.isEmpty());
    }

    void saveAndOpen()
    {
        TfrmDHTMLMenu form;
        form.show();
        buildTwoRoots(form);
        form.optMenuV->setChecked(true);
        form.chkBold->setChecked(true);
        pickColor(form.cpbSubBG, RGBToColor(0, 0x80, 0));
        const QString first = m_files->filePath(QStringLiteral("first"));
        m_dialogs.saveAnswers = {first};
        form.btnSave->click();
        // The first save proposes Untitled.mnu in WorkingFolder. The filter string uses "|"
        // between the description and the pattern.
        QCOMPARE(m_dialogs.saveProposals, QStringList{WorkingFolder + QStringLiteral("Untitled.mnu")});
        QCOMPARE(m_dialogs.saveFilters.first(), QStringLiteral("Tessaline DHTML Menu (*.mnu)|*.mnu"));
        // The extension is added when none was typed.
        const QString saved = first + QStringLiteral(".mnu");
        QCOMPARE(form.windowTitle(), QStringLiteral("Tessaline DHTML Menu Designer - ") + saved);
        // The file on disk is byte-for-byte what WriteMenuFile makes from the form's current model
        // and options.
        QCOMPARE(readBytes(saved), WriteMenuFile(form.model(), form.options()));
        // The records carry the names the file gave them.
        const MenuNode *tools = form.model().findByName(QStringLiteral("Menu2_1"));
        QVERIFY(tools);
        QCOMPARE(tools->text, QStringLiteral("Tools"));

        // A second save proposes the file.
        form.btnSave->click();
        // Once the design has a file, Save proposes that file's path.
        QCOMPARE(m_dialogs.saveProposals.last(), saved);

        // Open into a changed design: the file's design comes back, the counter goes on.
        TfrmDHTMLMenu other;
        other.show();
        other.btnAddRootItem->click();
        other.btnAddRootItem->click();
        // other has three Untitled items and a changed font style, so opening asks about unsaved
        // changes. The queued No discards them without saving.
        other.btnAddRootItem->click();
        other.chkItalic->setChecked(true);
        m_dialogs.openAnswers = {saved};
        m_prompts.queueAnswer(PromptAnswer::No);
        other.btnOpen->click();
        QCOMPARE(m_prompts.messages().size(), 1);
        // The open dialog starts in WorkingFolder.
        QCOMPARE(m_dialogs.openFolders, QStringList{WorkingFolder});
        QCOMPARE(describe(other.model()), describe(form.model()));
        QCOMPARE(other.options(), form.options());
        QCOMPARE(other.windowTitle(), QStringLiteral("Tessaline DHTML Menu Designer - ") + saved);
        QCOMPARE(other.tvMenu->topLevelItemCount(), 2);
        QVERIFY(itemNamed(other, QStringLiteral("Home"))->isExpanded());
        select(other, QStringLiteral("Products"));
        other.btnAddSubItem->click();
        // other had already used Untitled1 to Untitled3 before the open. The next new item is
        // Untitled4, so the counter did not restart when the file loaded.
        QCOMPARE(other.tvMenu->currentItem()->text(0), QStringLiteral("Untitled4"));
        other.btnSave->click();
        QCOMPARE(m_dialogs.saveProposals.last(), saved);
    }

    void unsavedMenuIsAskedAbout_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("goes"); // the menu goes (closed or replaced by the opened one)
        QTest::addColumn<bool>("saved");
        // Three ways to leave the menu times three answers make nine rows; a file is written only
        // when the answer is Yes.
        for (const char *how : {"escape", "cancel", "open"}) {
            QTest::addRow("%s, save", how) << QString::fromLatin1(how) << int(PromptAnswer::Yes) << true << true;
            QTest::addRow("%s, discard", how) << QString::fromLatin1(how) << int(PromptAnswer::No) << true << false;
            QTest::addRow("%s, cancel", how) << QString::fromLatin1(how) << int(PromptAnswer::Cancel) << false << false;
        }
    }

    void unsavedMenuIsAskedAbout()
    {
        QFETCH(QString, how);
        QFETCH(int, answer);
        QFETCH(bool, goes);
        QFETCH(bool, saved);
        // The file to open is written directly with SaveMenuFile, so the open path has a known
        // target that the form did not make.
        MenuModel otherModel;
        otherModel.addRootItem()->text = QStringLiteral("Other");
        const QString otherPath = m_files->filePath(QStringLiteral("other.mnu"));
        QString error;
        QVERIFY(SaveMenuFile(otherPath, otherModel, MenuOptions(), &error));

        TfrmDHTMLMenu form;
        form.show();
        // A fresh form is not dirty. Building items makes it dirty, which is what makes the
        // question appear.
        QVERIFY(!form.hasUnsavedChanges());
        buildTwoRoots(form);
        QVERIFY(form.hasUnsavedChanges());
        const QString built = describe(form.model());
        const QString path = m_files->filePath(QStringLiteral("built.mnu"));
        // The save name, the file to open and the prompt answer are all queued before the
        // triggering action, because each dialog they feed is modal.
        m_dialogs.saveAnswers = {path};
        m_dialogs.openAnswers = {otherPath};
        m_prompts.queueAnswer(PromptAnswer(answer));
        if (how == QLatin1String("escape"))
            QTest::keyClick(&form, Qt::Key_Escape);
        else if (how == QLatin1String("cancel"))
            form.btnCancel->click();
        else
            form.btnOpen->click();

        QCOMPARE(m_prompts.messages().size(), 1);
        QCOMPARE(m_prompts.messages().first().text,
                 QStringLiteral("The current file has changed.\n\nDo you want to save the changes?"));
        QCOMPARE(m_prompts.messages().first().buttons, PromptButtons::YesNoCancel);
        // Yes went through the designer's own Save, which asked for the name.
        QCOMPARE(m_dialogs.saveProposals.size(), saved ? 1 : 0);
        // Only the Yes rows write built.mnu, and reading it back gives the design that was on the
        // form.
        QCOMPARE(QFileInfo::exists(path), saved);
        if (saved)
            QCOMPARE(describe(LoadMenuFile(path).design.model), built);
        // Open keeps the dialog visible. If the menu goes, the other file's design is loaded and
        // nothing is left unsaved; on Cancel, the built design stays and is still dirty.
        if (how == QLatin1String("open")) {
            QVERIFY(form.isVisible());
            QCOMPARE(describe(form.model()), goes ? describe(LoadMenuFile(otherPath).design.model) : built);
            QCOMPARE(form.hasUnsavedChanges(), !goes);
        } else {
            // For Escape and Cancel, a menu that goes means a hidden dialog with a Rejected
            // result. The model still holds the built design in every case.
            QCOMPARE(form.isVisible(), !goes);
            if (goes)
                QCOMPARE(form.result(), int(QDialog::Rejected));
            QCOMPARE(describe(form.model()), built);
        }
    }

    void menuWithoutChangesGoesWithoutAQuestion()
    {
        {
            // Colours alone are no menu: there is nothing that could be saved.
            TfrmDHTMLMenu form;
            form.show();
            // Only a colour is changed, with no items, so Escape closes the dialog without asking.
            pickColor(form.cpbMainBG, RGBToColor(0x80, 0, 0));
            QTest::keyClick(&form, Qt::Key_Escape);
            QVERIFY(!form.isVisible());
        }
        {
            TfrmDHTMLMenu form;
            form.show();
            buildTwoRoots(form);
            m_dialogs.saveAnswers = {m_files->filePath(QStringLiteral("kept.mnu"))};
            // After a successful save the form is clean, so Cancel closes it without asking.
            form.btnSave->click();
            QVERIFY(!form.hasUnsavedChanges());
            form.btnCancel->click();
            QVERIFY(!form.isVisible());
        }
        // Neither block may have raised any prompt.
        QVERIFY(m_prompts.messages().isEmpty());
    }

    void openedMenuStartsFromTheFileDefaults()
    {
        // Only items and the two font styles: everything else comes from the format's defaults,
        // whatever the dialog showed before.
        const QString path = m_files->filePath(QStringLiteral("sparse.mnu"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // A hand-written file with only the two font flags and one item that has no link, height
        // or width keys.
        file.write("[Options]\nFontBold=1\nFontItalic=1\n[Menus]\nMenuCount=1\nMenu_0=Menu1\n[MenuData]\n"
                   "MenuName_0=Menu1\nMenuText_0=Only\n");
        file.close();
        TfrmDHTMLMenu form;
        form.show();
        form.txtFontName->setText(QStringLiteral("Verdana"));
        form.optArrowLight->setChecked(true);
        form.spinMenuTop->setValue(40);
        m_dialogs.openAnswers = {path};
        form.btnOpen->click();
        QVERIFY(m_prompts.messages().isEmpty());
        QVERIFY(form.chkBold->isChecked());
        QVERIFY(form.chkItalic->isChecked());
        // Options missing from the file take the format's defaults, not the dialog's earlier
        // values: no arrows, an empty font name, a top of 0 and a main background of 000000.
        QVERIFY(form.optArrowNone->isChecked());
        QCOMPARE(form.txtFontName->text(), QString());
        QCOMPARE(form.spinMenuTop->value(), 0);
        QCOMPARE(form.txtMainBG->text(), QStringLiteral("000000"));
        QCOMPARE(form.options(), MenuFileDefaults());
        // An item with no link, height or width keys loads with an empty link and 0 for both
        // numbers.
        QCOMPARE(describe(form.model()), QStringLiteral("Only||0|0\n"));
    }

    void failedSaveIsReportedAndKeepsTheFile()
    {
        FullFileSystem fs;
        // The case is skipped, with the fixture's reason, when the size-limited file system cannot
        // be mounted.
        if (!fs.mount())
            QSKIP(qPrintable(fs.reason()));
        const QString path = fs.path(QStringLiteral("menu.mnu"));
        MenuModel small;
        small.addRootItem();
        // A one-item design is written first, so there is an existing file whose bytes must
        // survive.
        const QByteArray old = WriteMenuFile(small, MenuOptions());
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            QCOMPARE(f.write(old), old.size());
        }
        // Only 1024 bytes are left free. The thirty root items below make a design that needs more
        // room than that to save.
        QVERIFY(fs.fillLeaving(1024));
        TfrmDHTMLMenu form;
        form.show();
        for (int i = 0; i < 30; ++i)
            form.btnAddRootItem->click();
        m_dialogs.saveAnswers = {path};
        // This Yes answers the replace question, which comes before the write.
        m_prompts.queueAnswer(PromptAnswer::Yes); // replace the design of that name
        form.btnSave->click();
        // The file lives on the mounted file system, so it is read before unmounting.
        const QByteArray after = readBytes(path);
        fs.unmount();
        // After the failed save, the target still holds its old bytes.
        QCOMPARE(after, old);
        QCOMPARE(m_prompts.messages().size(), 2);
        QCOMPARE(m_prompts.messages().first().text,
                 path + QStringLiteral(" already exists.\nDo you want to replace it?"));
        QVERIFY(m_prompts.messages().last().text.startsWith(QStringLiteral("The menu could not be saved:\n\n") + path));
        // The error message names the path and ends with the system's out-of-space text.
        QVERIFY(m_prompts.messages().last().text.endsWith(QString::fromLocal8Bit(std::strerror(ENOSPC))));
        // Not taken as the design's file.
        QCOMPARE(form.windowTitle(), QStringLiteral("Tessaline DHTML Menu Designer"));
    }

    void previewGoesToThePrivateFolder()
    {
        TfrmDHTMLMenu form;
        form.show();
        buildTwoRoots(form);
        form.btnPreview->click();
        QVERIFY(m_prompts.messages().isEmpty());
        // The preview page goes to the application's temp folder, and its file URL is opened
        // exactly once.
        const QString page = AppPaths::tempFolder() + QStringLiteral("/~dhtml.htm");
        QCOMPARE(m_catcher.urls, QList<QUrl>{QUrl::fromLocalFile(page)});
        const QByteArray bytes = readBytes(page);
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF<html><head></head><body><script type=\"text/javascript\">\r\n"));
        // The fourth number in each line matches the item's sub-item count: Home 2, Products 1,
        // Home B and Tools 0.
        QVERIFY(bytes.contains("Menu2=new Array(\"Products\",\"http://\",\"\",1,20,120);"));
        QVERIFY(bytes.endsWith("</script>\r\n</body></html>\r\n"));
        // The arrow images named by MenuArrowFiles are copied next to the page.
        for (const QString &arrow : MenuArrowFiles())
            QVERIFY(QFile::exists(AppPaths::tempFolder() + QLatin1Char('/') + arrow));
        // Nothing in the program folder.
        QVERIFY(!QFile::exists(GetAppFolder() + QStringLiteral("~dhtml.htm")));
    }

    void missingTemplateOnPreviewOpensNothing()
    {
        // An empty folder as the data folder means dhtml.dat cannot be found.
        QTemporaryDir empty;
        TfrmDHTMLMenu form;
        form.show();
        buildTwoRoots(form);
        const QString design = describe(form.model());
        {
            DataFolderScope scope(empty.path());
            form.btnPreview->click();
        }
        // The one message gives the full path of the missing file, no URL is opened, and the
        // design is kept.
        QCOMPARE(m_prompts.messages().size(), 1);
        QCOMPARE(m_prompts.messages().first().text,
                 QStringLiteral("Data File not found\n\n") + empty.path() + QStringLiteral("/dhtml.dat"));
        QVERIFY(m_catcher.urls.isEmpty());
        QCOMPARE(describe(form.model()), design);
    }

    // ---- Through the main window ----------------------------------------------------------

    void insertsTheScriptBeforeTheCaret()
    {
        auto window = makeWindow();
        QVERIFY(window);
        const QString page = QStringLiteral("<html>\r\n<body>\r\n<p>text</p>\r\n</body>\r\n</html>");
        // The third argument names the text that starts selected; the next line collapses that
        // selection to a caret.
        newPageWithText(window.get(), page, QStringLiteral("<p>"));
        // The caret before <p>, nothing selected.
        window->SynEditor->setSelLength(0);
        // The notice setting starts unset, so the notice must appear on OK.
        QVERIFY(!SettingsKeys::PromptsDHTMLMenuNote.read(IniFileName));

        bool noticeSeen = false;
        QString noticeText;
        QString expected;
        whenModalShown<TfrmDHTMLMenu>([&](TfrmDHTMLMenu *form) {
            buildTwoRoots(*form);
            form->PageControl1->setCurrentWidget(form->tsColors);
            pickColor(form->cpbMainBG, RGBToColor(0x80, 0, 0));
            form->PageControl1->setCurrentWidget(form->tsOptions);
            form->optMenuV->setChecked(true);
            form->optOnClick->setChecked(true);
            form->optArrowLight->setChecked(true);
            form->spinMenuTop->setValue(40);
            form->cboAlignHorizontal->setCurrentIndex(1);
            // The notice is modal and opens from inside OK, so its watcher is registered in the
            // designer's callback before btnOk is clicked.
            whenModalShown<TfrmPromptChoice>([&](TfrmPromptChoice *notice) {
                noticeSeen = true;
                noticeText = notice->windowTitle() + QLatin1Char('|') + notice->lblPrompt->text() + QLatin1Char('|') +
                             notice->btnCancel->text() + QLatin1Char('|') + notice->chkDontShow->text();
                QVERIFY(!notice->btnOne->isVisible());
                QVERIFY(!notice->btnTwo->isVisible());
                notice->chkDontShow->setChecked(true);
                notice->btnCancel->click();
            });
            form->btnOk->click();
            // resultText is read after OK; it is the exact script the editor should receive.
            expected = form->resultText();
        });
        window->bars().action(QStringLiteral("miDHTMLMenu"))->trigger();
        QVERIFY(noticeSeen);
        QCOMPARE(noticeText, QStringLiteral("Please Note|Be sure to remove all old code before inserting new code\n"
                                            "if you are updating an existing menu.|OK|Don't show this message again"));
        // Ticking "Don't show" before closing the notice stored the setting.
        QVERIFY(SettingsKeys::PromptsDHTMLMenuNote.read(IniFileName));

        const QString text = window->SynEditor->Text();
        QVERIFY(text.startsWith(QStringLiteral("<html>\r\n<body>\r\n<script type=\"text/javascript\">\r\n")));
        QVERIFY(text.endsWith(QStringLiteral("</script>\r\n<p>text</p>\r\n</body>\r\n</html>")));
        // The script is inserted at the former offset of "<p>".
        QCOMPARE(text.mid(int(page.indexOf(QStringLiteral("<p>"))), expected.size()), expected);
        // The caret is after the script, nothing selected.
        QCOMPARE(window->SynEditor->SelLength(), 0);
        // SelStart reads one more than the zero-based offset here and in
        // selectedTextStaysAfterTheScript. Example: "<p>" is 3 characters, so the caret after the
        // script reads 3 + script length + 1.
        QCOMPARE(window->SynEditor->SelStart(), int(page.indexOf(QStringLiteral("<p>")) + expected.size()) + 1);
        // Each piece comes from a choice made above. There are two roots, the main background is
        // 800000, vertical layout gives FirstLineHorizontal 0, on-click gives UnfoldsOnClick 1, a
        // top of 40, alignment index 1 gives 'center', and the arrow list is the one for the light
        // arrows.
        for (const char *piece :
             {"\r\nMenu1=new Array(\"Home\",\"index.html\",\"\",2,20,80);\r\n",
              "  Menu1_2=new Array(\"Home B\",\"http://\",\"\",0,20,80);\r\n",
              "\r\nMenu2=new Array(\"Products\",\"http://\",\"\",1,20,120);\r\n",
              "  Menu2_1=new Array(\"Tools\",\"tools.html\",\"\",0,20,80);\r\n", "var NoOffFirstLineMenus = 2;",
              "var LowBgColor = '#800000';", "var FirstLineHorizontal = 0;", "var UnfoldsOnClick = 1;",
              "var StartTop = 40;", "var MenuCentered = 'center';", "var Arrws=['tri.gif',"})
            QVERIFY2(text.contains(QString::fromLatin1(piece)), piece);
        // One undo step takes it out.
        window->SynEditor->Undo();
        QCOMPARE(window->SynEditor->Text(), page);

        // With the notice turned off, OK returns at once.
        bool shownAgain = false;
        whenModalShown<TfrmDHTMLMenu>([&](TfrmDHTMLMenu *form) {
            form->btnAddRootItem->click();
            // This watcher catches any window at all. With the notice turned off, nothing should
            // open, so shownAgain must stay false.
            whenModalShown([&](QWidget *other) {
                shownAgain = true;
                other->close();
            });
            form->btnOk->click();
            // Nothing was left open for the second watcher: stop it.
            for (QTimer *timer : qApp->findChildren<QTimer *>(QStringLiteral("modalWatcher")))
                timer->deleteLater();
        });
        // The earlier run stored the notice setting, so this run checks that OK skips the notice.
        window->bars().action(QStringLiteral("miDHTMLMenu"))->trigger();
        QVERIFY(!shownAgain);
        QVERIFY(window->SynEditor->Text().contains(QStringLiteral("Menu1=new Array(\"Untitled1\"")));
    }

    void missingTemplateOnOkKeepsTheDialogOpen()
    {
        auto window = makeWindow();
        QVERIFY(window);
        const QString page = QStringLiteral("<p>text</p>");
        newPageWithText(window.get(), page);
        QTemporaryDir empty;
        bool stillOpen = false;
        QString design, after;
        whenModalShown<TfrmDHTMLMenu>([&](TfrmDHTMLMenu *form) {
            buildTwoRoots(*form);
            design = describe(form->model());
            {
                DataFolderScope scope(empty.path());
                // The click happens with dhtml.dat missing. The dialog must stay open with a
                // result of 0 and keep its design.
                form->btnOk->click();
            }
            stillOpen = form->isVisible() && form->result() == 0;
            after = describe(form->model());
            // The built menu is not kept.
            m_prompts.queueAnswer(PromptAnswer::No);
            form->btnCancel->click();
        });
        window->bars().action(QStringLiteral("miDHTMLMenu"))->trigger();
        QVERIFY(stillOpen);
        QCOMPARE(after, design);
        // Two messages are expected: the missing data file on OK, then the unsaved-changes
        // question on Cancel.
        QCOMPARE(m_prompts.messages().size(), 2);
        QCOMPARE(m_prompts.messages().first().text,
                 QStringLiteral("Data File not found\n\n") + empty.path() + QStringLiteral("/dhtml.dat"));
        // Nothing reached the editor.
        QCOMPARE(window->SynEditor->Text(), page);
        // The notice was not shown, so its setting is untouched.
        QVERIFY(!SettingsKeys::PromptsDHTMLMenuNote.read(IniFileName));
    }

    void selectedTextStaysAfterTheScript()
    {
        auto window = makeWindow();
        QVERIFY(window);
        const QString page = QStringLiteral("<p>text</p>");
        newPageWithText(window.get(), page, QStringLiteral("text"));
        // The notice is turned off in advance, so OK opens no second modal dialog.
        QVERIFY(SettingsKeys::PromptsDHTMLMenuNote.write(IniFileName, true));
        QString script;
        whenModalShown<TfrmDHTMLMenu>([&](TfrmDHTMLMenu *form) {
            form->btnAddRootItem->click();
            form->btnOk->click();
            script = form->resultText();
        });
        window->bars().action(QStringLiteral("miDHTMLMenu"))->trigger();
        QVERIFY(!script.isEmpty());
        // The selected "text" is not replaced. The script goes in before it, and the selection is
        // cleared with the caret after the script.
        QCOMPARE(window->SynEditor->Text(), QStringLiteral("<p>") + script + QStringLiteral("text</p>"));
        QCOMPARE(window->SynEditor->SelLength(), 0);
        QCOMPARE(window->SynEditor->SelStart(), 4 + int(script.size()));
    }

    void cancelInsertsNothing()
    {
        auto window = makeWindow();
        QVERIFY(window);
        newPageWithText(window.get(), QStringLiteral("<p>text</p>"));
        whenModalShown<TfrmDHTMLMenu>([&](TfrmDHTMLMenu *form) {
            form->btnAddRootItem->click();
            m_prompts.queueAnswer(PromptAnswer::No);
            // Escape with one unsaved item asks once, the queued No discards the item, and the
            // page is left as it was.
            QTest::keyClick(form, Qt::Key_Escape);
        });
        window->bars().action(QStringLiteral("miDHTMLMenu"))->trigger();
        QCOMPARE(m_prompts.messages().size(), 1);
        QCOMPARE(window->SynEditor->Text(), QStringLiteral("<p>text</p>"));
    }
};

// Runs under a QApplication, because the cases create widgets.
TESSALINE_TEST_MAIN(TestDHTMLMenuDesigner, QApplication)
#include "tst_dhtmlmenudesigner.moc"
