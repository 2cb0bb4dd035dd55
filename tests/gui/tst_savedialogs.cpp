// Every save dialog of the program asks before replacing the file it really writes. With
// "x.<ext>" on the disk and the user typing "x" where the dialog adds ".<ext>" (or "x"
// where it adds nothing), the question names that file, and No leaves it byte for byte
// and writes nothing else (the dialog comes again and is then cancelled).

#include "MainWindowFixture.h"
#include "ModalWatcher.h"
#include "ScopedDialogs.h"
#include "TestSupport.h"

#include "app/OpenWebForm.h"
#include "app/ToolsCommands.h"
#include "authoring/DHTMLMenuForm.h"
#include "authoring/DWindowForm.h"
#include "shell/NewProjectForm.h"
#include "shell/SmallPrompts.h"
#include "shell/Snippets.h"
#include "shell/Templates.h"
#include "sitetools/DocPropForm.h"
#include "sitetools/ImageWorkForm.h"
#include "sitetools/QuickStart.h"
#include "sitetools/SiteMapMainForm.h"
#include "sitetools/TableWizardForm.h"

#include "authoring/NewTableForm.h"

#include <QComboBox>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTreeWidget>

namespace
{

// The literal's length of 21 counts every character: four letters, CR, LF, "byte", one non-ASCII
// byte, " for byte" and a final LF. A rewrite, a line-end conversion or a re-encoding of the kept
// file would each change these bytes and fail the byte-for-byte comparison at the end.
const QByteArray kKept("kept\r\nbyte\xE9 for byte\n", 21);

// The user types the given name (with the folder the dialog shows) once; the dialog shown
// again after No is cancelled.
class TypingDialogs : public CommandDialogs
{
public:
    // Full path that the save and print answers return. The row's folder and name are joined
    // before the dialog runs, for example "<files folder>/x".
    QString typed;
    // Filter list handed back with the name, so the saving code sees which extensions the chosen
    // filter offers. printDialog ignores it.
    QString filterMasks;
    // The counts make only the first showing answer. Every later showing cancels. init assigns a
    // fresh TypingDialogs, so they start at zero for each row.
    int saveShown = 0;
    int printShown = 0;

    // The first call returns the typed path and the filter. Any later call returns a default
    // SaveDialogChoice, which is the cancel the header comment describes after No.
    SaveDialogChoice chooseSaveName(QWidget *, const QString &, const QString &, const QString &) override
    {
        return ++saveShown == 1 ? SaveDialogChoice{typed, filterMasks} : SaveDialogChoice{};
    }
    // The first call sends the printout to a PDF file at the typed path and accepts. The second
    // call returns false, so the dialog shown again after No is cancelled.
    bool printDialog(QWidget *, QPrinter &printer) override
    {
        if (++printShown > 1)
            return false;
        printer.setOutputFormat(QPrinter::PdfFormat);
        // The name is set without ".pdf". The row expects the question to name x.pdf, so the
        // suffix is left to the printing code.
        printer.setOutputFileName(typed);
        return true;
    }
};

// A file that cannot be opened yields "<unreadable>" rather than an empty array. A missing or
// locked target therefore fails the comparison with kKept instead of passing by accident.
QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// Hidden files are included and the list is sorted by name. Two listings compare equal only when
// no file was added or removed, including dot-files such as temporary or backup copies.
QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// Types into a line edit of the dialog that is shown, and presses its button; the dialog
// shown again after No is cancelled.
template <class Form> void typeInDialog(std::function<void(Form *)> type)
{
    // type is captured by copy because typeInDialog returns before the form is shown. The caller
    // then runs the code that opens the form, and by then this parameter is gone.
    whenModalShown<Form>([type](Form *form) {
        type(form);
        // Still open (No keeps it, as the dialog stays for another name): the user gives up.
    });
}

} // namespace

// One data-driven case. Each row writes kKept to the file its dialog would write, queues No for
// the first question, runs the dialog with m_dialogs supplying the name, and then checks the
// question, the bytes and the folder listing.
class TestSaveDialogs : public QObject, public MainWindowFixture
{
    Q_OBJECT

private:
    // The CommandDialogs the program calls while m_dialogScope is alive. It is reassigned in init
    // for each row.
    TypingDialogs m_dialogs;
    // Created in init after m_dialogs is reset. It is released in cleanup after m_window, so the
    // window is destroyed while the typing dialogs are still installed.
    std::unique_ptr<ScopedDialogs> m_dialogScope;
    // Created lazily by window(), so rows that do not use the main window never build one.
    std::unique_ptr<TfrmTSEditor> m_window;

    // Where the dialog's file lives.
    QString folderFor(const QString &where) const
    {
        if (where == QLatin1String("program"))
            return QDir(ProgramFolder).absolutePath();
        if (where == QLatin1String("snippets"))
            return QDir(SnippetsFolder()).absolutePath();
        if (where == QLatin1String("templates"))
            return QDir(TemplatesFolder()).absolutePath();
        return m_files->path();
    }

    TfrmTSEditor *window()
    {
        if (!m_window)
            m_window = makeWindow();
        return m_window.get();
    }

    // A QVERIFY2 failure here returns only from trigger. runDialog's caller therefore checks
    // QTest::currentTestFailed after runDialog returns.
    void trigger(const char *name)
    {
        QAction *action = window()->bars().action(QString::fromLatin1(name));
        QVERIFY2(action, name);
        // Command states are refreshed first, so isEnabled reflects the page just opened rather
        // than the state before it.
        window()->UpdateCommandStates();
        QVERIFY2(action->isEnabled(), name);
        window()->MenuClick(action);
    }

    // Runs the dialog of the row; typed is the name the user types, folder included.
    void runDialog(const QString &dialog, const QString &typed)
    {
        const QString name = QFileInfo(typed).fileName();
        if (dialog == QLatin1String("document")) {
            newPageWithText(window(), QStringLiteral("<p>new page</p>"));
            trigger("miSaveAs");
        } else if (dialog == QLatin1String("template")) {
            newPageWithText(window(), QStringLiteral("<p>new template</p>"));
            trigger("miSaveAsTemplate");
        } else if (dialog == QLatin1String("print to file")) {
            newPageWithText(window(), QStringLiteral("<p>printed</p>"));
            trigger("miPrint");
        } else if (dialog == QLatin1String("open from web")) {
            // The browse button's file dialog gets the typed path. After No and the cancel, the
            // local-file box must stay empty.
            TfrmOpenWeb form;
            form.optSave->setChecked(true);
            form.btnBrowse->click();
            QVERIFY(form.txtLocalFile->text().isEmpty());
        } else if (dialog == QLatin1String("menu design")) {
            TfrmDHTMLMenu form;
            form.btnAddRootItem->click();
            form.txtCaption->setText(QStringLiteral("Home"));
            form.btnSave->click();
        } else if (dialog == QLatin1String("table design")) {
            // The watcher is registered before the wizard is shown, so the TfrmNewTable form that
            // comes up is accepted with OK whenever it appears.
            whenModalShown<TfrmNewTable>([](TfrmNewTable *table) { table->btnOk->click(); });
            TfrmTableWizard wizard{QString()};
            wizard.show();
            QVERIFY(QTest::qWaitForWindowExposed(&wizard));
            // Polled until the wizard's page control is visible, and only then is Save As
            // triggered.
            QTRY_VERIFY(wizard.pcMain->isVisible());
            QAction *saveAs = wizard.action(QStringLiteral("miSaveAs"));
            QVERIFY(saveAs);
            saveAs->trigger();
        } else if (dialog == QLatin1String("window design")) {
            // SaveAs returning false means nothing was saved. The designer is deleted explicitly
            // through the QPointer.
            QPointer<TfrmDwindow> designer = ShowDHTMLWindowDesigner();
            QVERIFY(designer);
            QVERIFY(!designer->SaveAs());
            delete designer.data();
        } else if (dialog == QLatin1String("site map profile")) {
            TfrmSiteMapMain form;
            form.btnSaveProfileAs->click();
        } else if (dialog == QLatin1String("site map output")) {
            TfrmSiteMapMain form;
            form.rbOutputFile->setChecked(true);
            form.btnOutputFileBrowse->click();
            QCOMPARE(form.editOutputFile->text(), QString());
        } else if (dialog == QLatin1String("converted picture")) {
            const QString picture = m_files->filePath(QStringLiteral("photo.bmp"));
            whenModalShown<TfrmImageSave>([typed](TfrmImageSave *form) {
                // Picking the PNG filter makes the form add ".png", which is why this row expects
                // x.png. The name box is found by object name among the file dialog's own widgets.
                // accept is invoked as a slot.
                form->dlgSaveImage->selectNameFilter(QStringLiteral("Portable Network Graphics (PNG) (*.png)"));
                auto *nameBox = form->dlgSaveImage->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
                QVERIFY(nameBox);
                nameBox->setText(typed);
                QMetaObject::invokeMethod(form->dlgSaveImage, "accept");
                // Shown again after No: given up.
                whenModalShown<TfrmImageSave>([](TfrmImageSave *again) { again->reject(); });
            });
            // The picture is the 8×8 BMP that replacingAsksAboutTheFileWritten wrote. A false
            // return means no converted file was saved.
            QVERIFY(!ExecuteImageEditor(picture, true));
        } else if (dialog == QLatin1String("snippet")) {
            // Only the bare name is typed. The row's folder is the snippets folder, and the form
            // adds ".snp". The visibility check confirms that No kept the form open.
            typeInDialog<TfrmSaveSnippet>([name](TfrmSaveSnippet *form) {
                form->txtFileName->setText(name);
                form->btnOK->click();
                QVERIFY(form->isVisible());
            });
            // An empty string from SaveSnippetDialog means no snippet was saved.
            QCOMPARE(SaveSnippetDialog(QStringLiteral("<b>snippet</b>")), QString());
        } else if (dialog == QLatin1String("project")) {
            const QString folder = QFileInfo(typed).absolutePath();
            // The project form takes the name and the location separately. The form must still be
            // open and not scanning after OK and No.
            typeInDialog<TfrmNewProject>([name, folder](TfrmNewProject *form) {
                form->txtProjectName->setText(name);
                form->txtProjectLocation->setText(folder);
                form->btnOk->click();
                QVERIFY(form->isVisible());
                QVERIFY(!form->scanning());
            });
            QString file, project;
            QVERIFY(!RunNewProject(nullptr, &file, &project));
        } else if (dialog == QLatin1String("scheme from quick start") ||
                   dialog == QLatin1String("scheme from page properties")) {
            // The first prompt receives the name with OK and the second is cancelled. The later
            // check that exactly two inputs were requested confirms that the name was asked for
            // again after No.
            m_prompts.queueInput(true, name);
            m_prompts.queueInput(false, QString()); // asked again after No: cancelled
            // form owns whichever dialog is built and deletes it at the end of the branch.
            std::unique_ptr<QDialog> form;
            QComboBox *schemes = nullptr;
            if (dialog == QLatin1String("scheme from quick start")) {
                auto *quick = new TfrmQuickStart;
                form.reset(quick);
                schemes = quick->cboScheme;
                quick->saveSchemeAs();
            } else {
                auto *props = new TfrmDocProps;
                form.reset(props);
                schemes = props->findChild<QComboBox *>(QStringLiteral("cbSchemes"));
                QVERIFY(schemes);
                props->findChild<QPushButton *>(QStringLiteral("btnSaveSchemeAs"))->click();
            }
            QCOMPARE(m_prompts.inputs().size(), 2);
        } else if (dialog == QLatin1String("toolbar layout")) {
            window();
            // The first showing receives the name. The watcher for the second showing, the one
            // after No, is registered inside the callback so it rejects only that one.
            whenModalShown<TfrmToolbarCustomize>([name](TfrmToolbarCustomize *form) {
                form->txtName->setText(name);
                form->btnOk->click();
                whenModalShown<TfrmToolbarCustomize>([](TfrmToolbarCustomize *again) { again->reject(); });
            });
            QVERIFY(!SaveBarLayout(*window()));
        } else {
            // A misspelt dialog column fails the row instead of passing silently.
            QFAIL(qPrintable(QStringLiteral("no such dialog: ") + dialog));
        }
    }

private slots:
    void initTestCase()
    {
        Q_INIT_RESOURCE(resources);
        // Locates ProgramFolder, which folderFor uses for the "program" rows.
        findProgramFolder();
    }
    void init()
    {
        startCase();
        // If startCase failed, nothing else is set up for the row.
        if (QTest::currentTestFailed())
            return;
        AppSettings->setPlayAppSounds(false);
        // A fresh TypingDialogs clears the counts, the typed path and the filter left by the
        // previous row.
        m_dialogs = TypingDialogs();
        m_dialogScope = std::make_unique<ScopedDialogs>(&m_dialogs);
    }
    void cleanup()
    {
        // Deletes watcher timers that are still pending, for example a second-showing watcher
        // whose dialog never came, so they cannot act on a later row's dialogs.
        qDeleteAll(qApp->findChildren<QTimer *>(QStringLiteral("modalWatcher"), Qt::FindDirectChildrenOnly));
        m_window.reset();
        m_dialogScope.reset();
        endCase();
    }

    // written is both the file created beforehand and the name the question must mention. For
    // example, "document" with typed "x" and filter "*.html;…" writes x.html. "template" with
    // "*.*" adds nothing, so x itself is written.
    void replacingAsksAboutTheFileWritten_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("where");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("filterMasks");
        QTest::addColumn<QString>("written");
        QTest::newRow("document Save As") << "document"
                                          << "files"
                                          << "x"
                                          << "*.html;*.htm;*.vtm;*.vtml"
                                          << "x.html";
        QTest::newRow("Save As Template") << "template"
                                          << "templates"
                                          << "x"
                                          << "*.*"
                                          << "x";
        QTest::newRow("print into a file") << "print to file"
                                           << "files"
                                           << "x"
                                           << ""
                                           << "x.pdf";
        QTest::newRow("Open From Web, saved") << "open from web"
                                              << "files"
                                              << "x"
                                              << "*.htm;*.html"
                                              << "x";
        QTest::newRow("DHTML menu design") << "menu design"
                                           << "files"
                                           << "x"
                                           << "*.mnu"
                                           << "x.mnu";
        QTest::newRow("table design") << "table design"
                                      << "files"
                                      << "x"
                                      << "*.ttd"
                                      << "x.ttd";
        QTest::newRow("window design") << "window design"
                                       << "files"
                                       << "x"
                                       << "*.dwd"
                                       << "x";
        QTest::newRow("site map profile") << "site map profile"
                                          << "files"
                                          << "x"
                                          << "*.tlp"
                                          << "x.tlp";
        QTest::newRow("site map output") << "site map output"
                                         << "files"
                                         << "x"
                                         << "*.htm;*.html"
                                         << "x";
        QTest::newRow("converted picture") << "converted picture"
                                           << "files"
                                           << "x"
                                           << ""
                                           << "x.png";
        QTest::newRow("snippet") << "snippet"
                                 << "snippets"
                                 << "x"
                                 << ""
                                 << "x.snp";
        QTest::newRow("project") << "project"
                                 << "files"
                                 << "x"
                                 << ""
                                 << "x.tpf";
        QTest::newRow("colour scheme, quick start") << "scheme from quick start"
                                                    << "program"
                                                    << "x"
                                                    << ""
                                                    << "x.tcs";
        QTest::newRow("colour scheme, page properties") << "scheme from page properties"
                                                        << "program"
                                                        << "x"
                                                        << ""
                                                        << "x.tcs";
        QTest::newRow("toolbar layout") << "toolbar layout"
                                        << "program"
                                        << "x"
                                        << ""
                                        << "x.tb";
    }
    void replacingAsksAboutTheFileWritten()
    {
        QFETCH(QString, dialog);
        QFETCH(QString, where);
        QFETCH(QString, typed);
        QFETCH(QString, filterMasks);
        QFETCH(QString, written);
        const QString folder = folderFor(where);
        // The snippets, templates or program folder may not exist yet in a fresh case.
        QVERIFY(QDir().mkpath(folder));
        const QString target = QDir(folder).filePath(written);
        {
            QFile file(target);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QCOMPARE(file.write(kKept), qint64(kKept.size()));
        }
        // For example, the files folder joined with "x". The same path is handed to runDialog.
        m_dialogs.typed = QDir(folder).filePath(typed);
        m_dialogs.filterMasks = filterMasks;
        if (dialog == QLatin1String("converted picture")) {
            QImage image(8, 8, QImage::Format_RGB32);
            image.fill(Qt::red);
            QVERIFY(image.save(m_files->filePath(QStringLiteral("photo.bmp")), "BMP"));
        }
        // The main window is created before the listing is taken, so any file its creation leaves
        // is not counted as written by the dialog.
        if (dialog == QLatin1String("document") || dialog == QLatin1String("template") ||
            dialog == QLatin1String("print to file") || dialog == QLatin1String("toolbar layout"))
            QVERIFY(window());
        const QStringList before = filesIn(folder);
        // The first question of the row is answered No.
        m_prompts.queueAnswer(PromptAnswer::No);

        runDialog(dialog, m_dialogs.typed);
        if (QTest::currentTestFailed())
            return;

        QStringList questions;
        for (const MessageRequest &m : m_prompts.messages())
            if (m.icon == PromptIcon::Question)
                questions << m.caption + QStringLiteral(": ") + m.text;
        QVERIFY2(!questions.isEmpty(), "no question was asked");
        // The first message of any kind must be the question. A note shown before it would fail
        // this check.
        const MessageRequest &asked = m_prompts.messages().constFirst();
        // The question must name the file, for example x.html, and also its full path. The snippet
        // row is held only to the file name.
        QVERIFY2(asked.text.contains(QFileInfo(target).fileName()) &&
                     (dialog == QLatin1String("snippet") || asked.text.contains(target)),
                 qPrintable(questions.join(QLatin1Char('\n'))));
        QVERIFY(asked.buttons == PromptButtons::YesNo || asked.buttons == PromptButtons::YesNoCancel);
        QCOMPARE(readBytes(target), kKept);
        // An equal listing proves that No left no extra file behind, such as a plain "x" next to
        // "x.html".
        QCOMPARE(filesIn(folder), before);
    }
};

TESSALINE_TEST_MAIN(TestSaveDialogs, QApplication)
#include "tst_savedialogs.moc"
