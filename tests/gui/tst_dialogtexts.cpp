// Texts and looks the dialogs give word for word: the page transition wizard's first step,
// the quick-start wizard's scrollbar check box, the sound dialog's folder label, the comment
// box's font, the style sheet wizard's picture dialog (its filter captions and the preview),
// and a colour scheme saved again under its own name, which stays listed once.

#include "MainWindowFixture.h"
#include "ModalWatcher.h"
#include "ProcessUse.h"
#include "TestSupport.h"

#include "authoring/CSSWizardForm.h"
#include "authoring/CommentForm.h"
#include "authoring/FolderBrowser.h"
#include "authoring/PageTransForm.h"
#include "authoring/SoundForm.h"
#include "shell/CommandDialogs.h"
#include "sitetools/DocPropForm.h"
#include "sitetools/DocPropText.h"
#include "sitetools/QuickStart.h"

#include <Qsci/qscilexer.h>
#include <Qsci/qsciscintilla.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QFontInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QToolButton>

#include <memory>

class TestDialogTexts : public QObject, public MainWindowFixture
{
    Q_OBJECT

private slots:
    void initTestCase() { findProgramFolder(); }
    void init()
    {
        startCase();
        if (QTest::currentTestFailed())
            return;
        AppSettings->setPlayAppSounds(false);
    }
    void cleanup()
    {
        // Deletes any timer named "modalWatcher" that is still a direct child of the application,
        // for instance one whose dialog never appeared, so it cannot act on a dialog opened by the
        // next case.
        qDeleteAll(qApp->findChildren<QTimer *>(QStringLiteral("modalWatcher"), Qt::FindDirectChildrenOnly));
        endCase();
    }

    // Each row gives a key for the dialog to build, the objectName of the widget whose descendants
    // hold the texts, and the texts that must appear among them exactly as written, including the
    // registered sign (U+00AE) and every punctuation mark.
    void textsAsGiven_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("part"); // the object holding the texts
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("page transition, step 1")
            << "pagetrans"
            << "pnlStep1"
            << QStringList{
                   QStringLiteral("Page Transitions may only work in Internet Explorer, other browsers may ignore the "
                                  "tag."),
                   QStringLiteral("These are movie-like effects that can occur when the user surfs to your page or "
                                  "away from it. Place them in the <head></head> tag of your document."),
                   QStringLiteral("Interpage transitions make it possible to provide visual effects to the entire "
                                  "window as a Web page is loaded or exited."),
                   QStringLiteral("Just as programs such as PowerPoint\u00AE allow for transitions between slides, "
                                  "you can provide wipes, fades, and other transitions."),
                   QStringLiteral("NOTE: Internet Explorer does not support page transitions for individual frames "
                                  "pages. (The transition will not work while the page is in a frameset.)")};
        QTest::newRow("quick start, scrollbar check box")
            << "quickstart"
            << "tsScrollbars" << QStringList{QStringLiteral("Use Custom Scrollbar Colors (works in IE 5.5 or later)")};
        QTest::newRow("sound, folder label") << "sound"
                                             << "browser" << QStringList{QStringLiteral("Look in:")};
    }
    // The dialog is shown and exposed before texts are gathered because visibility is part of the
    // check. Texts come from every QLabel and QAbstractButton below the holder, at any depth, that
    // would be visible with the holder. Each expected text must equal one gathered text as a
    // whole; a substring is not enough.
    void textsAsGiven()
    {
        QFETCH(QString, dialog);
        QFETCH(QString, part);
        QFETCH(QStringList, texts);
        // Any key other than "pagetrans" or "quickstart" builds the sound dialog. The unique_ptr
        // deletes the dialog when the case returns, even after a failed check.
        std::unique_ptr<QDialog> window;
        if (dialog == QLatin1String("pagetrans"))
            window = std::make_unique<TfrmPageTrans>();
        else if (dialog == QLatin1String("quickstart"))
            window = std::make_unique<TfrmQuickStart>();
        else
            window = std::make_unique<TfrmSound>();
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        // findChild searches recursively by objectName; if nothing is found, the failure message
        // is the missing name.
        auto *holder = window->findChild<QWidget *>(part);
        QVERIFY2(holder, qPrintable(part));
        QStringList shown;
        // isVisibleTo(holder) leaves out widgets that are explicitly hidden inside the holder,
        // such as the pages not currently shown, while still counting widgets whose only hidden
        // ancestor is above the holder.
        for (const QLabel *label : holder->findChildren<QLabel *>())
            if (label->isVisibleTo(holder))
                shown << label->text();
        for (const QAbstractButton *button : holder->findChildren<QAbstractButton *>())
            if (button->isVisibleTo(holder))
                shown << button->text();
        // On a miss, the message prints the missing text followed by every gathered text, one per
        // line, so the closest candidate can be compared by eye.
        for (const QString &text : texts)
            QVERIFY2(shown.contains(text),
                     qPrintable(text + QStringLiteral("\nis not among:\n") + shown.join(QLatin1Char('\n'))));
    }

    // The folder label names the folder box, as a label of a control does.
    void soundFolderLabelNamesTheFolderBox()
    {
        TfrmSound form;
        // The static_cast gives both arguments the type QWidget *, which QCOMPARE needs; buddy()
        // returns QWidget * while FilesCombo has its own type.
        QCOMPARE(form.browser->lblFolder->buddy(), static_cast<QWidget *>(form.browser->FilesCombo));
    }

    // The comment box: Courier New 13 pixels high, or the fixed-pitch face the system has
    // in its place; every highlighting style alike.
    void commentBoxFont()
    {
        TfrmComment form;
        // Marked-up text is loaded first so the editor holds more than plain text when its fonts
        // are read.
        form.setCommentText(QStringLiteral("<b>bold</b> text"));
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QsciLexer *lexer = form.synEdit->lexer();
        QVERIFY(lexer);
        // Only these style numbers are checked. Each is checked twice: the requested font must be
        // Courier New at 13 pixels, and the resolved QFontInfo, which can name a substitute
        // family, must be fixed pitch and 13 pixels high. On failure, the substitute's family is
        // printed.
        for (int style : {0, 1, 2, 3, 5, 9}) {
            const QFont font = lexer->font(style);
            QCOMPARE(font.family(), QStringLiteral("Courier New"));
            QCOMPARE(font.pixelSize(), 13);
            const QFontInfo shown(font);
            QVERIFY2(shown.fixedPitch(), qPrintable(shown.family()));
            QCOMPARE(shown.pixelSize(), 13);
        }
    }

    // The style sheet wizard's picture dialog: the filter as given, and a preview of the
    // picture selected; for a damaged one (a progressive JPEG of 166 bytes claiming 30000 x
    // 12000 pixels), why it shows none, at no more cost than a read may take.
    void styleWizardPictureDialog()
    {
        // A real 40 x 20 picture is needed so that the preview's pixmap size can be compared with
        // it later.
        const QString picture = m_files->filePath(QStringLiteral("back.png"));
        QImage image(40, 20, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        QVERIFY(image.save(picture));
        const QString damaged = m_files->filePath(QStringLiteral("huge.jpg"));
        // The damaged file comes from the folder named by TESSALINE_TEST_DATA. If the variable is
        // unset, the source path is "/pictures/…" and the copy, together with the case, fails at
        // this point.
        QVERIFY(QFile::copy(qEnvironmentVariable("TESSALINE_TEST_DATA") +
                                QStringLiteral("/pictures/progressive-claims-30000x12000.jpg"),
                            damaged));
        // Set, with its trailing slash, before the form is built. The test then expects the file
        // list to show the case's folder and the chosen file to come back as the bare name
        // "back.png".
        WorkingFolder = m_files->path() + QLatin1Char('/');
        TfrmCSSWizard form;
        QStringList filters;
        bool previewed = false;
        // A failed QVERIFY inside this handler only leaves the lambda, so previewed stays false
        // and the QVERIFY(previewed) after the click reports the failure.
        whenModalShown<QFileDialog>([&](QFileDialog *dialog) {
            filters = dialog->nameFilters();
            auto *preview = dialog->findChild<QLabel *>(QStringLiteral("picturePreview"));
            QVERIFY(preview);
            QVERIFY(preview->isVisible());
            // The user clicks the picture in the list once the folder is listed.
            auto *list = dialog->findChild<QListView *>(QStringLiteral("listView"));
            auto *files = dialog->findChild<QFileSystemModel *>();
            QVERIFY(list && files);
            // QFileSystemModel lists a folder in the background. The test therefore waits until
            // the picture has an index and the folder has rows before selecting anything.
            QTRY_VERIFY(files->index(picture).isValid() && files->rowCount(files->index(m_files->path())) > 0);
            list->setCurrentIndex(files->index(picture));
            // The preview fills after the selection changes, so the test waits for it. A size of
            // 40 x 20 shows that a small picture appears at its own size.
            QTRY_VERIFY(!preview->pixmap().isNull());
            QCOMPARE(preview->pixmap().size(), QSize(40, 20));
            // 30000 x 12000 is 360 million pixels, about 1.44 GB at four bytes each if fully
            // decoded. The limits of 5 CPU seconds and 300 MB, measured around this selection
            // only, show that the preview refused the picture instead of decoding it.
            const ProcessUse::Spent spent = ProcessUse::measure([&] {
                list->setCurrentIndex(files->index(damaged));
                QTRY_VERIFY(preview->pixmap().isNull());
            });
            QVERIFY2(preview->text().contains(QLatin1String("damaged or too large")), qPrintable(preview->text()));
            QVERIFY2(spent.seconds < 5 && spent.mb >= 0 && spent.mb < 300,
                     qPrintable(QStringLiteral("%1 CPU seconds, %2 MB").arg(spent.seconds).arg(spent.mb)));
            // Going back to the good picture checks that the damaged one left no stuck state
            // behind: the preview shows a pixmap again.
            list->setCurrentIndex(files->index(picture));
            QTRY_VERIFY(!preview->pixmap().isNull());
            previewed = true;
            // The dialog is accepted with the good picture selected, so the form receives
            // "back.png" and the click below returns.
            QMetaObject::invokeMethod(dialog, "accept");
        });
        // The click blocks in the modal file dialog until the handler above accepts it.
        form.btnImage->click();
        QVERIFY(previewed);
        // The filters are compared after the dialog closes, so a mismatch prints both full lists
        // outside the handler.
        QCOMPARE(filters, (QStringList{QStringLiteral("All graphics (*.jpg *.jpeg *.gif *.png)"),
                                       QStringLiteral("JPEG Bitmap (JPG;JPEG) (*.jpg *.jpeg)"),
                                       QStringLiteral("CompuServe Bitmap (GIF) (*.gif)"),
                                       QStringLiteral("Portable Network Graphics (PNG) (*.png)")}));
        QCOMPARE(form.txtImage->text(), QStringLiteral("back.png"));
    }

    // Save As under a scheme's own name replaces its file (after the question) and leaves
    // the name listed once; in both dialogs that keep schemes.
    void schemeSavedAgainIsListedOnce_data()
    {
        QTest::addColumn<bool>("quickStart");
        QTest::newRow("quick start") << true;
        QTest::newRow("page properties") << false;
    }
    void schemeSavedAgainIsListedOnce()
    {
        QFETCH(bool, quickStart);
        DocProps::BodyColors old;
        // A default-coloured "Night" scheme is written into ProgramFolder before either dialog is
        // built, so the dialog lists it from the start and the later Save As finds a file of that
        // name already there.
        QVERIFY(DocProps::WriteSchemeFile(DocProps::SchemeFileName(ProgramFolder, QStringLiteral("Night")), old));
        std::unique_ptr<QDialog> window;
        QComboBox *schemes = nullptr;
        QPushButton *saveAs = nullptr;
        if (quickStart) {
            // The quick-start form exposes its controls as members. The document properties form's
            // controls are looked up by objectName instead.
            auto *form = new TfrmQuickStart;
            window.reset(form);
            schemes = form->cboScheme;
            saveAs = form->btnSaveAs;
        } else {
            window.reset(new TfrmDocProps);
            schemes = window->findChild<QComboBox *>(QStringLiteral("cbSchemes"));
            saveAs = window->findChild<QPushButton *>(QStringLiteral("btnSaveSchemeAs"));
        }
        QVERIFY(schemes && saveAs);
        QCOMPARE(schemes->findText(QStringLiteral("Night")), 1);
        const int count = schemes->count();
        // Queued replies are consumed in order: the name prompt returns "Night" as accepted, then
        // the overwrite question is answered Yes.
        m_prompts.queueInput(true, QStringLiteral("Night"));
        m_prompts.queueAnswer(PromptAnswer::Yes);
        saveAs->click();
        // Exactly one message is expected, the overwrite question, and it must name the file
        // "Night.tcs".
        QCOMPARE(m_prompts.messages().size(), 1);
        QVERIFY(m_prompts.messages().first().text.contains(QStringLiteral("Night.tcs")));
        // An unchanged count shows that no second "Night" entry was added; the existing entry at
        // index 1 stays selected.
        QCOMPARE(schemes->count(), count);
        QCOMPARE(schemes->currentIndex(), 1);
        QCOMPARE(schemes->currentText(), QStringLiteral("Night"));
        // A new name is added once and chosen.
        m_prompts.queueInput(true, QStringLiteral("Day"));
        saveAs->click();
        QCOMPARE(schemes->count(), count + 1);
        QCOMPARE(schemes->currentText(), QStringLiteral("Day"));
        QVERIFY(QFileInfo::exists(DocProps::SchemeFileName(ProgramFolder, QStringLiteral("Day"))));
    }
};

TESSALINE_TEST_MAIN(TestDialogTexts, QApplication)
#include "tst_dialogtexts.moc"
