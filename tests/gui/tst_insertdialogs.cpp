// The insert dialogs on the offscreen display, each run through its entry routine with
// its controls set as a user would: font, list, rule, quick table, table properties,
// form, form list, Flash and sound.

#include "ModalWatcher.h"
#include "TestBytes.h"
#include "TestSupport.h"
#include "UrlCatcher.h"

#include "authoring/ColorPickerButton.h"
#include "authoring/FolderBrowser.h"
#include "authoring/FontForm.h"
#include "authoring/FormListForm.h"
#include "authoring/FormsForm.h"
#include "authoring/HTMLUtils.h"
#include "authoring/InsertFlashForm.h"
#include "authoring/ListForm.h"
#include "authoring/NewTableForm.h"
#include "authoring/QuickTableForm.h"
#include "authoring/RuleForm.h"
#include "authoring/SoundForm.h"
#include "platform/Prompts.h"
#include "shell/CommandDialogs.h"
#include "shell/tsEditorConst.h"

#include <QAbstractSpinBox>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMediaPlayer>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

#include <functional>
#include <unistd.h>

namespace
{

// Answers colour and open-file requests from queues the test fills in advance, so no real dialog
// appears during a test.
class ScriptedDialogs : public CommandDialogs
{
public:
    // Each pick takes the front entry; an empty queue answers with no colour, the same as a queued
    // std::nullopt, which the dialogs treat as a cancelled pick.
    QList<std::optional<QColor>> colors;
    // Each open request hands out one queued path; an empty queue answers with an empty list, as a
    // cancelled dialog would.
    QStringList openAnswers;
    // Every filter list passed in is recorded, even when no answer is queued, so a test can check
    // the exact filter string a dialog asked for.
    QStringList openFilters;

    std::optional<QColor> pickColor(QWidget *, const QColor &) override
    {
        // takeFirst removes the entry, so a second pick in the same test gets the next queued
        // colour.
        return colors.isEmpty() ? std::nullopt : colors.takeFirst();
    }
    QStringList openFileNames(QWidget *, const QString &, const QString &, const QString &filterList, bool) override
    {
        openFilters << filterList;
        // At most one name comes back, whatever the multi-select flag says.
        return openAnswers.isEmpty() ? QStringList() : QStringList{openAnswers.takeFirst()};
    }
};

} // namespace

// Each test either builds a dialog directly or scripts it through whenShown and then calls its
// entry routine. The script is armed before the routine is called, because the routine only
// returns once its dialog has closed.
class TestInsertDialogs : public QObject
{
    Q_OBJECT

private slots:
    // File URLs go to m_catcher's open slot, so a button that hands a file to the desktop records
    // the URL instead of starting another application.
    void initTestCase() { QDesktopServices::setUrlHandler(QStringLiteral("file"), &m_catcher, "open"); }
    void cleanupTestCase() { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    void init()
    {
        // Each test gets a fresh temporary folder, so files written by one test are never seen by
        // the next.
        m_files = std::make_unique<QTemporaryDir>();
        QVERIFY(m_files->isValid());
        // Both folder globals point into the fresh folder, written with a trailing '/'.
        WorkingFolder = m_files->path() + QLatin1Char('/');
        SoundsFolder = WorkingFolder;
        // Assigning a new object drops the colours, answers and filters left over from the
        // previous test.
        m_dialogs = ScriptedDialogs();
        setCommandDialogs(&m_dialogs);
        m_prompts.clear();
        // Prompts raised during the test are captured in m_prompts and read back through
        // messages(); the list is cleared first so counts start at zero.
        m_scope = std::make_unique<ScopedPrompts>(&m_prompts);
        m_catcher.urls.clear();
    }
    void cleanup()
    {
        // Watcher timers left as direct children of the application are deleted, so a script that
        // never ran (for example after a failed check) cannot fire on a later test's dialog.
        qDeleteAll(qApp->findChildren<QTimer *>(QStringLiteral("modalWatcher"), Qt::FindDirectChildrenOnly));
        // The prompt scope ends before the dialog hook is cleared, so nothing raised after this
        // point is captured into this test's list.
        m_scope.reset();
        setCommandDialogs(nullptr);
    }

    // Every control a user reaches can be told apart by assistive tools.
    void everyControlHasAnAccessibleName_data()
    {
        // One row per dialog; the row name also picks the dialog to build below.
        QTest::addColumn<QString>("dialog");
        for (const char *name :
             {"font", "list", "rule", "quicktable", "newtable", "form", "formlist", "flash", "sound"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void everyControlHasAnAccessibleName()
    {
        QFETCH(QString, dialog);
        std::unique_ptr<QDialog> window;
        // Any name that matches no branch, here "sound", falls through to the sound dialog.
        if (dialog == QLatin1String("font"))
            window = std::make_unique<TfrmFont>();
        else if (dialog == QLatin1String("list"))
            window = std::make_unique<TfrmList>();
        else if (dialog == QLatin1String("rule"))
            window = std::make_unique<TfrmRule>();
        else if (dialog == QLatin1String("quicktable"))
            window = std::make_unique<TfrmQuickTable>();
        else if (dialog == QLatin1String("newtable"))
            window = std::make_unique<TfrmNewTable>();
        else if (dialog == QLatin1String("form"))
            window = std::make_unique<TfrmFormInsert>();
        else if (dialog == QLatin1String("formlist"))
            window = std::make_unique<TfrmFormList>(FormListKind::ListBox);
        else if (dialog == QLatin1String("flash"))
            window = std::make_unique<TfrmInsertFlash>();
        else
            window = std::make_unique<TfrmSound>();
        window->show();
        // The window is shown and exposed before its controls are checked, so visibility and
        // accessible names reflect the window as it appears on screen.
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        // A missing interface or a name made only of blanks both count as no name.
        const auto nameOf = [](QWidget *widget) {
            QAccessibleInterface *face = QAccessible::queryAccessibleInterface(widget);
            return face ? face->text(QAccessible::Name).trimmed() : QString();
        };
        // The dialog window itself must carry a name, not only its controls.
        QVERIFY(!nameOf(window.get()).isEmpty());
        QStringList unnamed;
        // findChildren searches recursively, so controls inside group boxes are included too.
        for (QWidget *control : window->findChildren<QWidget *>()) {
            // Controls a user can reach are buttons of every kind, line edits, combo boxes, spin
            // boxes, item views and plain text edits; labels and frames are not counted.
            const bool reachable = qobject_cast<QAbstractButton *>(control) || qobject_cast<QLineEdit *>(control) ||
                                   qobject_cast<QComboBox *>(control) || qobject_cast<QAbstractSpinBox *>(control) ||
                                   qobject_cast<QAbstractItemView *>(control) ||
                                   qobject_cast<QPlainTextEdit *>(control);
            // Hidden controls are skipped, as are header views.
            if (reachable && control->isVisibleTo(window.get()) && nameOf(control).isEmpty() &&
                // The inner parts of a composite control speak through it.
                !qobject_cast<QComboBox *>(control->parentWidget()) &&
                !qobject_cast<QAbstractSpinBox *>(control->parentWidget()) && !qobject_cast<QHeaderView *>(control))
                unnamed << QString::fromLatin1(control->metaObject()->className()) + QLatin1Char(' ') +
                               control->objectName();
        }
        // The joined list becomes the failure text, naming every unnamed control at once.
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QStringLiteral(", "))));
    }

    // ---- Font ---------------------------------------------------------------------------

    void fontDialogBuildsTags()
    {
        QFont sample;
        whenShown<TfrmFont>([&](TfrmFont &form) {
            // The list must have at least one face, or row 0 below would not exist.
            QVERIFY(form.lstFontList->count() > 0);
            // A click fills the first empty box; the sample takes the first face.
            form.txtFont2->setText(QStringLiteral("Kept"));
            form.lstFontList->setCurrentRow(0);
            const QString family = form.lstFontList->item(0)->text();
            // The click lands on the centre of the first item, as a user's click would.
            QTest::mouseClick(form.lstFontList->viewport(), Qt::LeftButton, Qt::NoModifier,
                              form.lstFontList->visualItemRect(form.lstFontList->item(0)).center());
            QCOMPARE(form.txtFont1->text(), family);
            // The second box already holds text, so the click fills only the first box and "Kept"
            // stays.
            QCOMPARE(form.txtFont2->text(), QStringLiteral("Kept"));
            QCOMPARE(form.sampleFont().family(), family);
            // No size has been picked yet.
            QCOMPARE(form.sampleFont().pointSize(), 8); // "(None)"
            form.lstSize->setCurrentRow(6);
            // Row 6 gives size 6 in the tag and a 24-point sample.
            QCOMPARE(form.sampleFont().pointSize(), 24);
            // The face list is built from the boxes in order, skipping empty ones: "Arial" from
            // box 1, "Kept" from box 2, nothing from box 3 and "serif" from box 4 give
            // face="Arial, Kept, serif".
            form.txtFont1->setText(QStringLiteral("Arial"));
            form.cboFont4->setCurrentText(QStringLiteral("serif"));
            form.chkBold->setChecked(true);
            QVERIFY(form.sampleFont().bold());
            // Superscript nests inside bold, so the end tags close in the reverse order: sup, b,
            // font.
            form.optSuperScript->setChecked(true);
            form.btnOK->click();
        });
        QString start, end;
        QVERIFY(InsertFontDialog(start, end));
        QCOMPARE(start, QStringLiteral("<font size=\"6\" face=\"Arial, Kept, serif\"><b><sup>"));
        QCOMPARE(end, QStringLiteral("</sup></b></font>"));
    }

    void fontColourThenNoColour()
    {
        whenShown<TfrmFont>([](TfrmFont &form) {
            // With no colour chosen the picker shows the text "(None)".
            QCOMPARE(form.cpbFontColor->text(), QStringLiteral("(None)"));
            QVERIFY(form.cpbFontColor->defaultAction());
            QCOMPARE(form.cpbFontColor->defaultAction()->text(), QStringLiteral("No Color"));
            QCOMPARE(form.cpbFontColor->customAction()->text(), QStringLiteral("More Colors"));
            // The font picker offers no swatch for the system button-face colour.
            QVERIFY(!form.cpbFontColor->swatchAction(ColorValues::BtnFace)); // no system colours
            form.cpbFontColor->swatchAction(ColorValues::Red)->trigger();
            // Choosing a swatch clears the "(None)" text and sets the form's colour value.
            QVERIFY(form.cpbFontColor->text().isEmpty());
            QCOMPARE(form.values().color, ColorValues::Red);
            form.cpbFontColor->defaultAction()->trigger();
            QCOMPARE(form.cpbFontColor->text(), QStringLiteral("(None)"));
            form.btnOK->click();
        });
        QString start, end;
        QVERIFY(InsertFontDialog(start, end));
        // After "No Color" the tag carries no color attribute at all; with nothing else set it is
        // a bare font tag.
        QCOMPARE(start, QStringLiteral("<font>"));
        QCOMPARE(end, QStringLiteral("</font>"));
    }

    void fontCustomColourAndCancel()
    {
        // One queued colour is consumed by the custom action below.
        m_dialogs.colors = {QColor(0x10, 0x20, 0x30)};
        whenShown<TfrmFont>([](TfrmFont &form) {
            form.cpbFontColor->customAction()->trigger();
            form.btnOK->click();
        });
        QString start, end;
        QVERIFY(InsertFontDialog(start, end));
        // The picked colour 0x10, 0x20, 0x30 is written as the hex colour #102030.
        QCOMPARE(start, QStringLiteral("<font color=\"#102030\">"));

        whenShown<TfrmFont>([](TfrmFont &form) { form.btnCancel->click(); });
        // start is cleared first so leftover text from the first run cannot hide a cancelled run
        // that wrote nothing.
        start.clear();
        // Cancel makes the routine return false and leaves start empty.
        QVERIFY(!InsertFontDialog(start, end));
        QVERIFY(start.isEmpty());
    }

    // ---- List ---------------------------------------------------------------------------

    void listFromSelection()
    {
        QString shown;
        whenShown<TfrmList>([&](TfrmList &form) {
            // The box is read on show, so shown holds the selection as the dialog received it.
            shown = form.memList->toPlainText();
            // Cancel, not OK, is the default button of this dialog.
            QVERIFY(form.btnCancel->isDefault());
            form.txtHeader->setText(QStringLiteral("Head"));
            form.optTypeNum->setChecked(true);
            // With the numbered type, style 3 gives type="i"; style 1 reads "1, 2, 3" and style 5
            // "a, b, c".
            form.optStyle3->setChecked(true);
            form.btnOk->click();
        });
        // end starts non-empty to show the routine clears it; a list has no end part.
        QString start, end = QStringLiteral("x");
        QVERIFY(InsertListDialog(QStringLiteral("one\r\n\r\nthree\r\n"), start, end));
        // CR LF pairs become single line breaks and the trailing break is dropped:
        // "one\r\n\r\nthree\r\n" shows as three lines with an empty middle one.
        QCOMPARE(shown, QStringLiteral("one\n\nthree"));
        // The empty middle line is kept as an empty item; the header becomes lh, and each entry
        // sits on its own line indented four spaces, with CR LF between lines.
        QCOMPARE(start, QStringLiteral("<ol type=\"i\">\r\n    <lh>Head</lh>\r\n    <li>one</li>\r\n    <li></li>\r\n"
                                       "    <li>three</li>\r\n</ol>"));
        QVERIFY(end.isEmpty());
    }

    // Enter in the header box moves on to the items and keeps the dialog; the list typed
    // there is inserted with Cool.
    void listHeaderEnterMovesOn_data()
    {
        // The key is stored as an int in the row and cast back to Qt::Key in the test.
        QTest::addColumn<int>("key");
        QTest::newRow("Return") << int(Qt::Key_Return);
        QTest::newRow("Enter on the keypad") << int(Qt::Key_Enter);
    }
    void listHeaderEnterMovesOn()
    {
        QFETCH(int, key);
        // The flags are checked after the routine returns, confirming the script got past each
        // step.
        bool open = false;
        bool itemsFocused = false;
        whenShown<TfrmList>([&](TfrmList &form) {
            form.txtHeader->setFocus();
            // Focus arrives through the event loop, so the check is retried until it holds.
            QTRY_VERIFY(form.txtHeader->hasFocus());
            QTest::keyClicks(form.txtHeader, QStringLiteral("Fruit"));
            QTest::keyClick(form.txtHeader, Qt::Key(key));
            // Visibility is recorded right after Enter: the dialog must still be open.
            open = form.isVisible();
            QTRY_VERIFY(form.memList->hasFocus());
            itemsFocused = true;
            QTest::keyClicks(form.memList, QStringLiteral("apple"));
            // Return inside the items box starts a new line and does not accept the dialog.
            QTest::keyClick(form.memList, Qt::Key_Return);
            QTest::keyClicks(form.memList, QStringLiteral("pear"));
            QVERIFY(form.isVisible());
            form.btnOk->click();
        });
        QString start, end;
        // An empty selection gives an empty items box, so the typed lines are the whole list.
        QVERIFY(InsertListDialog(QString(), start, end));
        QVERIFY(open);
        QVERIFY(itemsFocused);
        // The default bullet type gives ul, with the header typed into the header box.
        QCOMPARE(start,
                 QStringLiteral("<ul>\r\n    <lh>Fruit</lh>\r\n    <li>apple</li>\r\n    <li>pear</li>\r\n</ul>"));
    }

    void listTypeChanges()
    {
        TfrmList form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QCOMPARE(form.optStyle1->text(), QStringLiteral("Bullet"));
        // The bullet type shows only four styles; the fifth is hidden.
        QVERIFY(form.optStyle5->isHidden());
        form.optTypeNum->setChecked(true);
        // Switching to the numbered type relabels the styles and shows the fifth.
        QCOMPARE(form.optStyle1->text(), QStringLiteral("1, 2, 3"));
        QVERIFY(!form.optStyle5->isHidden());
        form.optStyle5->setChecked(true);
        QCOMPARE(form.optStyle5->text(), QStringLiteral("a, b, c"));
        form.optTypeBullet->setChecked(true);
        QVERIFY(form.optStyle5->isHidden());
        // Going back to bullet while style 5 is checked hides it and moves the check to style 1.
        QVERIFY(form.optStyle1->isChecked());
        QCOMPARE(form.optStyle1->text(), QStringLiteral("Bullet"));
        form.optTypeDef->setChecked(true);
        // A definition list has no styles and no header: the style group hides and the header box
        // and its label are disabled.
        QVERIFY(form.grpStyle->isHidden());
        QVERIFY(!form.txtHeader->isEnabled());
        QVERIFY(!form.lblListHeader->isEnabled());
        form.optTypeNone->setChecked(true);
        QVERIFY(form.grpStyle->isHidden());
        form.optTypeNum->setChecked(true);
        QVERIFY(form.txtHeader->isEnabled());
        // Switching back to numbered re-enables the header and shows the styles again.
        QVERIFY(form.grpStyle->isVisible());
    }

    void listImport()
    {
        // Windows-1252 text with CR LF is decoded as the program reads any text file.
        const QString file = m_files->filePath(QStringLiteral("items.txt"));
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write("caf\xE9\r\nna\xEFve\r\n");
        out.close();
        // The import button asks for a file through openFileNames, which takes this queued path.
        m_dialogs.openAnswers = {file};
        TfrmList form;
        // The old text is replaced by the file's lines, not added to.
        form.memList->setPlainText(QStringLiteral("old"));
        form.btnImport->click();
        // The filter goes out as description and pattern pairs separated by '|'.
        QCOMPARE(m_dialogs.openFilters, QStringList{QStringLiteral("Text Files|*.txt|All Files|*.*")});
        // The trailing CR LF adds no empty last line, so exactly two items remain.
        QCOMPARE(form.values().lines, (QStringList{QString::fromUtf8("café"), QString::fromUtf8("naïve")}));

        // Through the box an item keeps its no-break space (the box's plain text turned it
        // into a blank), and a line separator starts a line of its own, as the box shows it.
        QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write("10\xC2\xA0km\r\nx\xE2\x80\xA8y\r\n");
        out.close();
        m_dialogs.openAnswers = {file};
        // A fresh answer is queued because the first import consumed the last one.
        form.btnImport->click();
        // The line separator inside "x y" splits it, so the file's two lines become three items.
        QCOMPARE(form.values().lines, (QStringList{QString::fromUtf8("10\u00A0km"), "x", "y"}));

        // A file that is gone loads nothing.
        m_dialogs.openAnswers = {m_files->filePath(QStringLiteral("gone.txt"))};
        form.btnImport->click();
        // The missing file leaves the three items from the previous import in place, and no
        // message is shown.
        QCOMPARE(form.values().lines.size(), 3);
        QVERIFY(m_prompts.messages().isEmpty());
    }

    void listImportReadError()
    {
        // A file that opens but cannot be read: named in a message, the box keeps its lines.
        QString unreadable;
        // A process running as root can read a file without read permission, so a different path
        // is used in that case.
        if (::geteuid() == 0) {
            unreadable = QStringLiteral("/proc/self/mem"); // reading its start fails with an I/O error
        } else {
            unreadable = m_files->filePath(QStringLiteral("locked.txt"));
            QFile locked(unreadable);
            QVERIFY(locked.open(QIODevice::WriteOnly));
            locked.write("secret\n");
            locked.close();
            // The file is left with the owner-write permission only, so a non-root process cannot
            // read it.
            QVERIFY(locked.setPermissions(QFileDevice::WriteOwner));
        }
        TfrmList form;
        form.memList->setPlainText(QStringLiteral("a\nb"));
        // importFile is called directly with the path, so no open dialog is involved; it returns
        // false when the read fails.
        QVERIFY(!form.importFile(unreadable));
        QCOMPARE(m_prompts.messages().size(), 1);
        QCOMPARE(m_prompts.messages().first().caption, QStringLiteral("Error"));
        QVERIFY(m_prompts.messages().first().text.contains(unreadable));
        // The box still holds its two lines after the failed import.
        QCOMPARE(form.memList->toPlainText(), QStringLiteral("a\nb"));
    }

    // ---- Rule ---------------------------------------------------------------------------

    void ruleDialogBuildsTag()
    {
        whenShown<TfrmRule>([](TfrmRule &form) {
            QCOMPARE(form.cboAlign->currentText(), QStringLiteral("(Default)"));
            // Unlike the font picker, the rule picker has no "no colour" entry.
            QVERIFY(!form.cpbColor->defaultAction());
            QCOMPARE(form.cpbColor->customAction()->text(), QStringLiteral("More Colors"));
            form.cboAlign->setCurrentText(QStringLiteral("Center"));
            form.cboWidth->setCurrentText(QStringLiteral("50%"));
            form.cboThickness->setCurrentText(QStringLiteral("3"));
            // The "none" shading option gives the noshade attribute.
            form.optNone->setChecked(true);
            // Picking a colour checks "Include Color".
            QVERIFY(!form.chkColor->isChecked());
            form.cpbColor->swatchAction(ColorValues::Red)->trigger();
            QVERIFY(form.chkColor->isChecked());
            // The sample: half the group's width (in whole percent steps), centred, 3 high.
            const int group = form.frameExample->width();
            const QRect sample = form.sampleGeometry();
            // The width is 50 steps of a whole hundredth of the group: a group 250 wide gives 250
            // / 100 = 2, so the sample is 100 wide and its left edge is at (250 - 100) / 2 = 75.
            QCOMPARE(sample.width(), 50 * (group / 100));
            QCOMPARE(sample.height(), 3);
            QCOMPARE(sample.left(), (group - sample.width()) / 2);
            form.btnOK->click();
        });
        QString tag;
        QVERIFY(ExecuteRuleDialog(tag));
        // The attributes come in a fixed order: align, width, size, noshade, color; the red swatch
        // is written as #FF0000.
        QCOMPARE(tag, QStringLiteral("<hr align=\"center\" width=\"50%\" size=\"3\" noshade color=\"#FF0000\">"));
    }

    void rulePixelsAndDefaults()
    {
        whenShown<TfrmRule>([](TfrmRule &form) {
            form.cboThickness->setCurrentText(QStringLiteral("1"));
            // A thickness of 1 still draws a sample 2 high, while a thickness of 3 drew 3.
            QCOMPARE(form.sampleGeometry().height(), 2);
            const int width = form.sampleGeometry().width();
            form.optPixels->setChecked(true);
            // The pixel box gets the sample's width.
            QVERIFY(form.txtWidth->isVisible());
            QVERIFY(!form.cboWidth->isVisible());
            // Switching to pixels copies the sample's current width into the pixel box.
            QCOMPARE(form.txtWidth->text(), QString::number(width));
            form.txtWidth->setText(QStringLiteral("120"));
            QCOMPARE(form.sampleGeometry().width(), 120);
            form.txtWidth->clear();
            // Clearing the pixel box leaves the sample at its last width, 120.
            QCOMPARE(form.sampleGeometry().width(), 120);
            form.btnOK->click();
        });
        QString tag;
        QVERIFY(ExecuteRuleDialog(tag));
        // The empty pixel box still writes width="" into the tag; the default alignment adds no
        // align attribute.
        QCOMPARE(tag, QStringLiteral("<hr width=\"\" size=\"1\">"));

        // Each call of the routine gets its own script; this untouched dialog gives a bare hr tag,
        // since default values add no attributes.
        whenShown<TfrmRule>([](TfrmRule &form) { form.btnOK->click(); });
        QVERIFY(ExecuteRuleDialog(tag));
        QCOMPARE(tag, QStringLiteral("<hr>"));
    }

    // ---- Quick table ----------------------------------------------------------------------

    void quickTableTopLeftCell()
    {
        whenShown<TfrmQuickTable>([](TfrmQuickTable &form) {
            // The quick table opens as a popup, not as an ordinary dialog window.
            QVERIFY(form.windowFlags().testFlag(Qt::Popup));
            QCOMPARE(form.lblStatus->text(), QStringLiteral("1 x 1 Quick Table"));
            const QTableWidget *grid = form.StringGrid1;
            const QPoint at = grid->visualRect(grid->model()->index(0, 0)).center();
            // The move comes before the click so the hovered cell sets the size that the click
            // then accepts.
            QTest::mouseMove(grid->viewport(), at);
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        });
        QString markup;
        QVERIFY(ExecuteQuickTable(markup));
        // One cell gives the markup for one row and one column, with a comment marking each.
        QCOMPARE(markup, QuickTableMarkup(1, 1));
        QVERIFY(markup.contains(QStringLiteral("<!-- Row 1 -->")));
        QVERIFY(markup.contains(QStringLiteral("<!-- Col 1 -->")));
    }

    void quickTableGrowsAtTheLastColumn()
    {
        whenShown<TfrmQuickTable>([](TfrmQuickTable &form) {
            QTableWidget *grid = form.StringGrid1;
            // The grid starts with 8 columns.
            QCOMPARE(grid->columnCount(), 8);
            const QPoint at = grid->visualRect(grid->model()->index(2, 7)).center();
            QTest::mouseMove(grid->viewport(), at);
            // Hovering the last column adds a column, but the hover is handled through the event
            // loop, so the count is retried until it reaches 9.
            QTRY_COMPARE(grid->columnCount(), 9);
            QCOMPARE(grid->rowCount(), 8);
            // The status reads columns by rows: column index 7 gives 8 columns and row index 2
            // gives 3 rows.
            QCOMPARE(form.lblStatus->text(), QStringLiteral("8 x 3 Quick Table"));
            // Each column is 16 wide plus 4 extra, so 9 columns give 9 * 16 + 4 = 148.
            QCOMPARE(grid->width(), 9 * 16 + 4);
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        });
        QString markup;
        QVERIFY(ExecuteQuickTable(markup));
        // The markup takes rows first, so 3 rows and 8 columns.
        QCOMPARE(markup, QuickTableMarkup(3, 8));
    }

    void quickTableEscapeCancels()
    {
        whenShown<TfrmQuickTable>([](TfrmQuickTable &form) { QTest::keyClick(&form, Qt::Key_Escape); });
        QString markup;
        // Escape closes the popup with no table: the routine returns false and writes nothing.
        QVERIFY(!ExecuteQuickTable(markup));
        QVERIFY(markup.isEmpty());
    }

    // ---- Table properties -----------------------------------------------------------------

    void tablePropertiesWidth_data()
    {
        QTest::addColumn<bool>("pixels");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<int>("width");
        // A percent width is returned as a negative number: "50 %" gives -50, while pixel widths
        // stay positive.
        QTest::newRow("50 %") << false << "50 %" << true << -50;
        QTest::newRow("40 pixels") << true << "40" << true << 40;
        // A negative pixel width is refused.
        QTest::newRow("-50") << true << "-50" << false << 0;
        // 4294967296 is 2 to the power 32, beyond a 32-bit integer, and is refused like any other
        // bad number.
        QTest::newRow("overflow") << true << "4294967296" << false << 0;
    }
    void tablePropertiesWidth()
    {
        QFETCH(bool, pixels);
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(int, width);
        TfrmNewTable form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QCOMPARE(form.cboWidth->currentText(), QStringLiteral("100 %"));
        QCOMPARE(form.txtWidth->text(), QStringLiteral("100"));
        QCOMPARE(form.rows(), 2);
        QCOMPARE(form.columns(), 2);
        QCOMPARE(form.borderWidth(), 1);
        (pixels ? form.optPixels : form.optPercent)->setChecked(true);
        // The pixel box is visible only in pixel mode; in percent mode the combo box takes the
        // width.
        QCOMPARE(form.txtWidth->isVisible(), pixels);
        if (pixels)
            form.txtWidth->setText(text);
        else
            form.cboWidth->setCurrentText(text);
        form.btnOk->click();
        // An invalid width keeps the dialog open, and its result stays Rejected because it was
        // never accepted.
        QCOMPARE(form.isVisible(), !valid);
        QCOMPARE(form.result(), valid ? int(QDialog::Accepted) : int(QDialog::Rejected));
        if (valid) {
            QCOMPARE(form.tableWidth(), width);
            QVERIFY(m_prompts.messages().isEmpty());
        } else {
            QCOMPARE(m_prompts.messages().size(), 1);
            // Exactly one warning, captioned "Error", explains the refusal.
            QCOMPARE(m_prompts.messages().first().text, QStringLiteral("Width must be a valid number."));
            QCOMPARE(m_prompts.messages().first().caption, QStringLiteral("Error"));
            QCOMPARE(m_prompts.messages().first().icon, PromptIcon::Warning);
        }
    }

    void tablePropertiesColours()
    {
        TfrmNewTable form;
        // The background colour starts at None before the form is ever shown.
        QCOMPARE(form.backgroundColor(), ColorValues::None);
        QCOMPARE(form.cpbColor->defaultAction()->text(), QStringLiteral("None"));
        QCOMPARE(form.cpbColor->customAction()->text(), QStringLiteral("Custom"));
        // A swatch sets the background colour, and the default action sets it back to None.
        form.cpbColor->swatchAction(ColorValues::Red)->trigger();
        QCOMPARE(form.backgroundColor(), ColorValues::Red);
        form.cpbColor->defaultAction()->trigger();
        QCOMPARE(form.backgroundColor(), ColorValues::None);
        m_dialogs.colors = {QColor(1, 2, 3)};
        // The custom action on the border picker takes the queued colour; the background picker is
        // unaffected.
        form.cpbBorder->customAction()->trigger();
        QCOMPARE(form.borderColor(), RGBToColor(1, 2, 3));
        QCOMPARE(form.backgroundColor(), ColorValues::None);
    }

    // ---- Forms ----------------------------------------------------------------------------

    void formDialog()
    {
        whenShown<TfrmFormInsert>([](TfrmFormInsert &form) {
            // The URL box is filled from the routine's argument.
            QCOMPARE(form.txtUrl->text(), QStringLiteral("preset.cgi"));
            // The method combo starts with no selection.
            QCOMPARE(form.cboMethod->currentIndex(), -1);
            form.optGet->setChecked(true);
            // Clearing the URL writes an empty action attribute.
            form.txtUrl->clear();
            form.btnOk->click();
        });
        QString start, end;
        QVERIFY(ExecuteFormInsert(QStringLiteral("preset.cgi"), start, end));
        // Form markup uses single LF line breaks, unlike the CR LF of the list and form-list
        // markup.
        QCOMPARE(start, QStringLiteral("<!-- Start of FORM -->\n<form method=\"GET\" action=\"\">\n"));
        QCOMPARE(end, QStringLiteral("\n</form>\n<!-- End of FORM -->"));
    }

    void formListRows_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("cursorRow");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        // Kind 2 is the list box: multi-select adds multiple, size is 3 here with three rows, and
        // the row holding the cursor is marked selected.
        QTest::newRow("list box, cursor in the first row")
            << 2 << 0
            << "<select name=\"n\" multiple size=\"3\">\r\n  <option selected value=\"1\">A</option>\r\n"
               "  <option value=\"2\">B</option>\r\n  <option value=\"\"></option>\r\n"
            << "</select>";
        // Kind 1 is the radio group: the cursor row is checked and there is no end text.
        QTest::newRow("radio group, cursor moved to the second row")
            << 1 << 1
            << "<input name=\"n\" type=\"radio\" value=\"1\">A<br>\r\n"
               "<input name=\"n\" type=\"radio\" checked value=\"2\">B<br>\r\n"
               "<input name=\"n\" type=\"radio\" value=\"\"><br>\r\n"
            << "";
        // Kind 0 is the drop-down; the empty added row is still written, as an option with an
        // empty value.
        QTest::newRow("drop-down, cursor in the added row")
            << 0 << 2
            << "<select name=\"n\">\r\n  <option value=\"1\">A</option>\r\n  <option value=\"2\">B</option>\r\n"
               "  <option selected value=\"\"></option>\r\n"
            << "</select>";
    }
    void formListRows()
    {
        QFETCH(int, kind);
        QFETCH(int, cursorRow);
        QFETCH(QString, start);
        QFETCH(QString, end);
        whenShown<TfrmFormList>([&](TfrmFormList &form) {
            QCOMPARE(form.windowTitle(), FormListCaption(FormListKind(kind)));
            // The alignment group is hidden only for the radio group, and multi-select is offered
            // only for the list box.
            QCOMPARE(form.grpAlignment->isVisible(), kind != 1);
            QCOMPARE(form.chkMultiSelect->isVisible(), kind == 2);
            // The grid starts with one row, so two clicks on Add give three rows.
            QCOMPARE(form.grdItems->rowCount(), 1);
            form.txtName->setText(QStringLiteral("n"));
            // Typed into the cells, the last row added and left empty.
            QTableWidget *grid = form.grdItems;
            form.btnAdd->click();
            form.btnAdd->click();
            // Setting the current cell then typing starts an edit of that cell; Tab commits it
            // before the next cell is set.
            const auto type = [grid](int row, int column, const QString &text) {
                grid->setCurrentCell(row, column);
                grid->setFocus();
                QTest::keyClicks(grid, text);
                QTest::keyClick(grid, Qt::Key_Tab); // commits and moves on
            };
            type(0, 0, QStringLiteral("A"));
            type(0, 1, QStringLiteral("1"));
            type(1, 0, QStringLiteral("B"));
            type(1, 1, QStringLiteral("2"));
            // The row holding the cursor when OK is clicked becomes the selected or checked entry.
            grid->setCurrentCell(cursorRow, 0);
            if (kind == 2)
                form.chkMultiSelect->setChecked(true);
            form.btnOK->click();
        });
        QString startText, endText;
        QVERIFY(ExecuteFormList(kind, startText, endText));
        QCOMPARE(startText, start);
        QCOMPARE(endText, end);
    }

    // ---- Flash ----------------------------------------------------------------------------

    void flashDialog()
    {
        // The path sits in a subfolder that is never created; only its text passes through the
        // dialog.
        const QString other = m_files->filePath(QStringLiteral("movies/intro.swf"));
        m_dialogs.openAnswers = {other};
        whenShown<TfrmInsertFlash>([](TfrmInsertFlash &form) {
            // OK starts disabled, and the dialog has no help button.
            QVERIFY(!form.btnOk->isEnabled());
            QVERIFY(!form.findChild<QToolButton *>(QStringLiteral("btnHelp")));
            form.txtFileName->setText(QStringLiteral("   "));
            // A file name made only of blanks does not enable OK.
            QVERIFY(!form.btnOk->isEnabled());
            // Browse takes the queued path into the name box, which enables OK.
            form.btnBrowse->click();
            QVERIFY(form.btnOk->isEnabled());
            form.txtHeight->setText(QStringLiteral("60"));
            form.txtWidth->setText(QStringLiteral("80%"));
            form.chkLoop->setChecked(true);
            form.btnOk->click();
        });
        QString start, end = QStringLiteral("x");
        QVERIFY(ExecuteFlashInsert(start, end));
        QCOMPARE(m_dialogs.openFilters, QStringList{QStringLiteral("Shockwave Flash Files (*.swf)|*.swf")});
        // The markup equals FlashObjectHTML given the full path, the height and width as typed,
        // and looping on.
        QCOMPARE(start, FlashObjectHTML(other, QStringLiteral("60"), QStringLiteral("80%"), true));
        QVERIFY(start.contains(QStringLiteral("intro.swf")));
        // The markup names the file but not its subfolder.
        QVERIFY(!start.contains(QStringLiteral("movies/")));
        // end started as "x"; Flash markup has no end part, so the routine leaves it empty.
        QVERIFY(end.isEmpty());
    }

    // ---- Sound ----------------------------------------------------------------------------

    void soundDialogLoadsAndUpClears()
    {
        // writeFile returns an empty path if the file could not be written.
        const QString wav = writeFile(QStringLiteral("ding.wav"), TestBytes::wavBytes());
        whenShown<TfrmSound>([&](TfrmSound &form) {
            // The browser opens on SoundsFolder, set to the temporary folder in init; comparing
            // QDir objects ignores the trailing '/'.
            QCOMPARE(QDir(form.browser->folder()), QDir(m_files->path()));
            QVERIFY(!form.btnPlayExternal->isEnabled());
            QVERIFY(form.browser->selectFile(wav));
            QCOMPARE(form.txtFileName->text(), wav);
            QVERIFY(form.btnPlayExternal->isEnabled());
            // The player loads the file asynchronously, so the status is retried until the media
            // is loaded.
            QTRY_COMPARE(form.player->mediaStatus(), QMediaPlayer::LoadedMedia);
            QCOMPARE(form.player->error(), QMediaPlayer::NoError);
            QVERIFY(m_prompts.messages().isEmpty());
            // Associated application: the desktop opens the file.
            form.btnPlayExternal->click();
            // The file URL reaches m_catcher through the handler set in initTestCase, and no other
            // application starts.
            QCOMPARE(m_catcher.urls, QList<QUrl>{QUrl::fromLocalFile(wav)});
            // Up One Level: the choice is gone, the player closed.
            form.browser->btnUpDir->click();
            QVERIFY(form.txtFileName->text().isEmpty());
            QVERIFY(!form.btnPlayExternal->isEnabled());
            QCOMPARE(form.player->mediaStatus(), QMediaPlayer::NoMedia);
            // Cool without a sound says so and keeps the dialog open.
            form.btnOk->click();
            QCOMPARE(m_prompts.messages().size(), 1);
            QCOMPARE(m_prompts.messages().first().text, NoSoundChosenMessage());
            QVERIFY(form.isVisible());
            form.btnCancel->click();
        });
        QString markup;
        // Cancel makes the routine return false and leave the markup empty.
        QVERIFY(!InsertSoundDialog(markup, m_files->filePath(QStringLiteral("page.html"))));
        QVERIFY(markup.isEmpty());
    }

    void soundUrlAgainstTheDocument_data()
    {
        QTest::addColumn<bool>("saved");
        QTest::newRow("saved document") << true;
        QTest::newRow("untitled document") << false;
    }
    void soundUrlAgainstTheDocument()
    {
        QFETCH(bool, saved);
        // The space in the name shows how the URL is encoded.
        const QString wav = writeFile(QStringLiteral("my sound.wav"), TestBytes::wavBytes());
        whenShown<TfrmSound>([&](TfrmSound &form) {
            QVERIFY(form.browser->selectFile(wav));
            form.btnOk->click();
        });
        QString markup;
        QVERIFY(InsertSoundDialog(markup, saved ? m_files->filePath(QStringLiteral("page.html")) : QString()));
        // For a saved document the URL is relative to its folder and percent-encoded, so "my
        // sound.wav" becomes my%20sound.wav; an untitled document gets the full file URL.
        const QString url =
            saved ? QStringLiteral("my%20sound.wav") : QUrl::fromLocalFile(wav).toString(QUrl::FullyEncoded);
        // The same URL appears in both the hidden embed tag and the bgsound tag.
        QCOMPARE(markup, QStringLiteral("<embed src=\"") + url +
                             QStringLiteral("\" hidden=\"True\">\r\n<bgsound src=\"") + url + QStringLiteral("\">"));
    }

    // A file the player cannot open: its error is shown, the file stays chosen.
    void soundThePlayerCannotOpen()
    {
        // The length 20 is given explicitly because the literal holds zero bytes, where a plain C
        // string would end.
        const QString bad = writeFile(QStringLiteral("broken.wav"), QByteArray("RIFF\x04\0\0\0WAVEnot a sound", 20));
        whenShown<TfrmSound>([&](TfrmSound &form) {
            QVERIFY(form.browser->selectFile(bad));
            // Either an error or an invalid-media status is accepted, since the player may report
            // a bad file either way.
            QTRY_VERIFY(form.player->error() != QMediaPlayer::NoError ||
                        form.player->mediaStatus() == QMediaPlayer::InvalidMedia);
            // The error message arrives through the event loop, so the count is retried until it
            // reaches 1.
            QTRY_COMPARE(m_prompts.messages().size(), 1);
            QCOMPARE(m_prompts.messages().first().caption, QStringLiteral("Error"));
            QVERIFY(!m_prompts.messages().first().text.isEmpty());
            QCOMPARE(form.txtFileName->text(), bad);
            form.btnOk->click();
        });
        QString markup;
        QVERIFY(InsertSoundDialog(markup, m_files->filePath(QStringLiteral("page.html"))));
        // The chosen file is still inserted, by its name relative to the document.
        QVERIFY(markup.startsWith(QStringLiteral("<embed src=\"broken.wav\"")));
    }

private:
    QString writeFile(const QString &name, const QByteArray &bytes)
    {
        const QString path = m_files->filePath(name);
        QFile file(path);
        // An empty path marks a failed open or a short write.
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return QString();
        return path;
    }

    // Recreated in each init, so it always holds the current test's folder.
    std::unique_ptr<QTemporaryDir> m_files;
    ScriptedDialogs m_dialogs;
    ScriptedPrompts m_prompts;
    // Declared after m_prompts, so it is destroyed first, while the prompts it captures into still
    // exist.
    std::unique_ptr<ScopedPrompts> m_scope;
    UrlCatcher m_catcher;
};

TESSALINE_TEST_MAIN(TestInsertDialogs, QApplication)
#include "tst_insertdialogs.moc"
