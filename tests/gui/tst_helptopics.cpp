// The help pages of the dialogs: every topic the program can ask for has a page of its own
// in the shipped help, with real content whose links lead somewhere, and F1 in each dialog
// shows the page that describes that dialog.

#include "MainWindowFixture.h"
#include "TestSupport.h"

#include "app/OpenWebForm.h"
#include "app/PreferencesForm.h"
#include "authoring/CommentForm.h"
#include "authoring/DHTMLMenuForm.h"
#include "authoring/EMailForm.h"
#include "authoring/FontForm.h"
#include "authoring/FormListForm.h"
#include "authoring/FormsForm.h"
#include "authoring/FrameDesForm.h"
#include "authoring/ImageForm.h"
#include "authoring/InsertTargetForm.h"
#include "authoring/LinkForm.h"
#include "authoring/ListForm.h"
#include "authoring/RuleForm.h"
#include "authoring/SoundForm.h"
#include "platform/AppPaths.h"
#include "shell/GeneralUtils.h"
#include "shell/HelpTopics.h"
#include "shell/SmallPrompts.h"
#include "shell/Snippets.h"
#include "sitetools/DocPropForm.h"
#include "sitetools/QuickStart.h"
#include "sitetools/ServerConfigForm.h"
#include "sitetools/UploadFileForm.h"

#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QRegularExpression>
#include <QSet>
#include <QShortcut>
#include <QTextDocument>

#include <functional>
#include <memory>

namespace
{

// Returns an empty string when the file cannot be opened; callers treat that as a missing page.
QString readPage(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The page as a reader sees it, blanks and line breaks made single blanks.
QString plainText(const QString &html)
{
    // QTextDocument drops the markup, and simplified() collapses runs of whitespace, so word
    // counts and contains() see the text a reader sees.
    QTextDocument document;
    document.setHtml(html);
    return document.toPlainText().simplified();
}

// Every dialog with a Help button, as the program makes it, and the topic it must show.
struct DialogCase {
    // Used as the data row tag, so it must be unique across the cases.
    const char *name;
    // Builds a new dialog each call; the caller takes ownership.
    std::function<QDialog *()> make;
    HelpTopic topic;
};

// Built once, on the first call; the dialogs themselves are created only when a test calls make.
// The three list kinds share the FormList topic, while the two working-folder prompts, types 1 and
// 2, must show different topics.
const QList<DialogCase> &dialogCases()
{
    static const QList<DialogCase> cases = {
        {"link", [] { return new TfrmLink; }, HelpTopic::Link},
        {"target", [] { return new TfrmInsertTarget; }, HelpTopic::Target},
        {"e-mail", [] { return new TfrmEmail; }, HelpTopic::EMail},
        {"image", [] { return new TfrmImage; }, HelpTopic::Images},
        {"font", [] { return new TfrmFont; }, HelpTopic::Font},
        {"list", [] { return new TfrmList; }, HelpTopic::List},
        {"sound", [] { return new TfrmSound; }, HelpTopic::Sound},
        {"rule", [] { return new TfrmRule; }, HelpTopic::Rule},
        {"form", [] { return new TfrmFormInsert; }, HelpTopic::FormInsert},
        {"drop-down list", [] { return new TfrmFormList(FormListKind::DropDown); }, HelpTopic::FormList},
        {"list box", [] { return new TfrmFormList(FormListKind::ListBox); }, HelpTopic::FormList},
        {"radio buttons", [] { return new TfrmFormList(FormListKind::RadioGroup); }, HelpTopic::FormList},
        {"menu designer", [] { return new TfrmDHTMLMenu; }, HelpTopic::DhtmlMenu},
        {"comment", [] { return new TfrmComment; }, HelpTopic::Comment},
        {"frame designer", [] { return new TfrmFrameDes; }, HelpTopic::FrameDesigner},
        {"document properties", [] { return new TfrmDocProps; }, HelpTopic::DocumentProps},
        {"toolbar layout name", [] { return new TfrmToolbarCustomize(QStringLiteral("mine")); },
         HelpTopic::SaveToolbar},
        {"upload", [] { return new TfrmUploadFile; }, HelpTopic::Upload},
        {"servers", [] { return new TfrmSeverConfig; }, HelpTopic::Servers},
        {"preferences", [] { return new TfrmPreferences; }, HelpTopic::Preferences},
        {"open from web", [] { return new TfrmOpenWeb; }, HelpTopic::OpenWeb},
        {"quick start", [] { return new TfrmQuickStart; }, HelpTopic::QuickStart},
        {"save snippet", [] { return new TfrmSaveSnippet(ProgramFolder); }, HelpTopic::SaveSnippet},
        {"picture outside the working folder",
         [] {
             auto *prompt = new TfrmWorkingPrompt;
             prompt->SetPromptType(1);
             return prompt;
         },
         HelpTopic::CopyToWorking},
        {"page outside the working folder",
         [] {
             auto *prompt = new TfrmWorkingPrompt;
             prompt->SetPromptType(2);
             return prompt;
         },
         HelpTopic::SaveToWorking},
    };
    return cases;
}

} // namespace

class TestHelpTopics : public QObject, public MainWindowFixture
{
    Q_OBJECT

private slots:
    // Locates the program folder once before any test runs.
    void initTestCase() { findProgramFolder(); }
    // The fixture's startCase and endCase run around each test; m_prompts used below comes from
    // the fixture.
    void init() { startCase(); }
    void cleanup() { endCase(); }

    void everyTopicHasItsPage()
    {
        QSet<QString> names;
        // Walks every topic value from 0 to HelpTopicCount minus 1.
        for (int i = 0; i < HelpTopicCount; ++i) {
            const QString name = HelpTopicFileName(HelpTopic(i));
            // A repeated file name fails at once, naming the page.
            QVERIFY2(!names.contains(name), qPrintable(name)); // one page per topic
            names.insert(name);
            const QString path = HelpPagePath(name);
            // Only the folders are compared: the dummy "x" entry gives the help folder's absolute
            // path, whatever the page's own name.
            QCOMPARE(QFileInfo(path).absolutePath(), QFileInfo(AppPaths::dataFolder() + "/help/x").absolutePath());
            const QString html = readPage(path);
            QVERIFY2(!html.isEmpty(), qPrintable(path));
            static const QRegularExpression title(QStringLiteral("<title>([^<]+)</title>"));
            static const QRegularExpression heading(QStringLiteral("<h1>([^<]+)</h1>"));
            const QString titleText = title.match(html).captured(1);
            QVERIFY2(!titleText.isEmpty(), qPrintable(name));
            // The h1 heading must repeat the title text exactly.
            QCOMPARE(heading.match(html).captured(1), titleText);
            QVERIFY2(html.contains(QLatin1String("href=\"index.html\"")), qPrintable(name));
            // Real content: a description, not a line that points elsewhere.
            const QStringList words = plainText(html).split(QLatin1Char(' '));
            // Splitting the simplified text on blanks gives its word count; fewer than 80 words
            // fails and reports the count.
            QVERIFY2(words.size() >= 80, qPrintable(name + QStringLiteral(": ") + QString::number(words.size())));
        }
        QCOMPARE(names.size(), HelpTopicCount);
    }

    // Every page of the help leads only to pages and places that exist.
    void helpLinksResolve()
    {
        const QDir help(HelpFolder());
        static const QRegularExpression href(QStringLiteral("<a href=\"([^\"]+)\""));
        int links = 0;
        // Checks every .html file in the help folder, not just the topic pages.
        for (const QString &name : help.entryList({QStringLiteral("*.html")}, QDir::Files)) {
            const QString html = readPage(help.filePath(name));
            for (auto it = href.globalMatch(html); it.hasNext();) {
                const QString target = it.next().captured(1);
                // Absolute addresses and stylesheets are skipped; only links to help pages are
                // followed.
                if (target.contains(QLatin1String("://")) || target.endsWith(QLatin1String(".css")))
                    continue;
                // Splits at the first "#": "link.html#top" gives file link.html and anchor top,
                // while "#top" gives an empty file, meaning the page itself.
                const QString file = target.section(QLatin1Char('#'), 0, 0);
                const QString anchor = target.section(QLatin1Char('#'), 1);
                const QString page = readPage(help.filePath(file.isEmpty() ? name : file));
                QVERIFY2(!page.isEmpty(), qPrintable(name + QStringLiteral(" -> ") + target));
                // The anchor must exist as an id attribute in the target page.
                if (!anchor.isEmpty())
                    QVERIFY2(page.contains(QStringLiteral("id=\"%1\"").arg(anchor)),
                             qPrintable(name + QStringLiteral(" -> ") + target));
                ++links;
            }
        }
        // More than 50 links overall ensures the pattern actually matched links and did not pass
        // by finding none.
        QVERIFY(links > 50);
    }

    void dialogShowsItsOwnPage_data()
    {
        QTest::addColumn<int>("index");
        // One row per dialog case, tagged with its name and carrying its index into dialogCases().
        for (int i = 0; i < dialogCases().size(); ++i)
            QTest::newRow(dialogCases().at(i).name) << i;
    }
    void dialogShowsItsOwnPage()
    {
        QFETCH(int, index);
        const DialogCase &c = dialogCases().at(index);
        // Sets the title so the caption check at the end can tell dialogs captioned with the
        // program's title.
        AppTitle = QString::fromLatin1(DefaultAppTitle);
        QList<QUrl> shown;
        const HelpViewer previous = SetHelpViewer([&shown](const QUrl &page) {
            shown << page;
            return true;
        });
        // Not shown: some dialogs start their work when shown (the upload). F1 in a shown
        // dialog is the window's own shortcut, pressed for real in the help view's tests.
        std::unique_ptr<QDialog> dialog(c.make());
        QShortcut *f1 = nullptr;
        // Keeps the last child shortcut bound to F1; the test fails if there is none.
        for (QShortcut *shortcut : dialog->findChildren<QShortcut *>())
            if (shortcut->key() == QKeySequence(Qt::Key_F1))
                f1 = shortcut;
        QVERIFY(f1);
        // Emitting activated runs the F1 path without key events; the Help button click below is
        // the second path.
        emit f1->activated();
        auto *helpButton = dialog->findChild<QAbstractButton *>(QStringLiteral("btnHelp"));
        QVERIFY(helpButton);
        helpButton->click();
        // Restores the viewer before any comparison, so a failing check does not leave the fake
        // installed.
        SetHelpViewer(previous);

        const QUrl page = QUrl::fromLocalFile(HelpPagePath(HelpTopicFileName(c.topic)));
        // Each path must ask the viewer exactly once for the same page, hence two equal URLs.
        QCOMPARE(shown, (QList<QUrl>{page, page}));
        QVERIFY(m_prompts.messages().isEmpty());
        // The page is about this dialog: it names it by its caption, or, where the caption is
        // the program's title, by its question.
        const QString text = plainText(readPage(page.toLocalFile()));
        QString name = dialog->windowTitle();
        // A dialog captioned with the program's title is identified by its question label instead.
        if (name == AppTitle)
            name = dialog->findChild<QLabel *>(QStringLiteral("lblQuestion"))->text();
        QVERIFY2(text.contains(name.simplified()), qPrintable(name));
    }
};

TESSALINE_TEST_MAIN(TestHelpTopics, QApplication)
#include "tst_helptopics.moc"
