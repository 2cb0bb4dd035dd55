// The name a save dialog writes to: the extension a name typed without one gets, and the
// question asked about that completed name before an existing file is replaced.

#include "TestSupport.h"

#include "platform/Prompts.h"
#include "shell/CommandDialogs.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

// Registers SaveExtension as a metatype so that QTest::addColumn and QFETCH can carry it in a data
// column.
Q_DECLARE_METATYPE(SaveExtension)

namespace
{

// Filter lists alternate a description and its masks, separated by '|', with several masks joined
// by ';'; this list ends with a catch-all "*.*" entry.
const QString kPages = QStringLiteral("HTML Files (*.html;*.htm)|*.html;*.htm|All Files (*.*)|*.*");
const QString kMenus = QStringLiteral("Tessaline DHTML Menu (*.mnu)|*.mnu");
// Four picture formats, with JPEG first and the only one that has two masks.
const QString kPictures = QStringLiteral("JPEG (JPG)|*.jpg;*.jpeg|Gif (GIF)|*.gif|Portable Network Graphics "
                                         "(PNG)|*.png|Windows Bitmap (BMP)|*.bmp");

} // namespace

class TestSaveNames : public QObject
{
    Q_OBJECT

private:
    // Installed as the prompt handler for the whole run: it hands out queued answers in order and
    // records every message it was asked to show.
    ScriptedPrompts m_prompts;
    // Replaced in init, so each test writes into a new empty folder; the previous QTemporaryDir
    // removes its folder when it is destroyed.
    std::unique_ptr<QTemporaryDir> m_dir;

    // Creates a three-byte file of that name in the temporary folder and returns its path, or an
    // empty string if the file could not be written, so callers can QVERIFY the result.
    QString existing(const QString &name)
    {
        const QString path = m_dir->filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write("old") != 3)
            return QString();
        return path;
    }

private slots:
    // The handler is removed again in cleanupTestCase, before the test object that owns m_prompts
    // goes away.
    void initTestCase() { setPrompts(&m_prompts); }
    void cleanupTestCase() { setPrompts(nullptr); }
    void init()
    {
        // Drops answers and messages left over from the previous test, so counts start at zero.
        m_prompts.clear();
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
    }

    void completed_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("chosenMasks");
        QTest::addColumn<QString>("filterList");
        QTest::addColumn<SaveExtension>("extension");
        QTest::addColumn<QString>("written");
        // With the second field false, the page rows show that any extension already typed is kept
        // ("page.php" stays); menu and picture use the default and append to an extension that is
        // not offered ("menu.v2" becomes "menu.v2.mnu").
        const SaveExtension page{QStringLiteral("html"), false};
        const SaveExtension menu{QStringLiteral("mnu")};
        // PNG is also what a picture gets when no filter was chosen.
        const SaveExtension picture{QStringLiteral("png")};
        // Columns are the typed name, the masks of the filter chosen in the dialog, the whole
        // filter list, the extension rules and the name expected to be written.
        QTest::newRow("page without extension") << "/w/index"
                                                << "*.*" << kPages << page << "/w/index.html";
        // A trailing dot counts as no extension, so the dot is not doubled: "index." becomes
        // "index.html".
        QTest::newRow("page ending in a dot") << "/w/index."
                                              << "" << kPages << page << "/w/index.html";
        QTest::newRow("page as htm") << "/w/index.htm"
                                     << "" << kPages << page << "/w/index.htm";
        QTest::newRow("page as php: every file is offered") << "/w/page.php"
                                                            << "" << kPages << page << "/w/page.php";
        // Only the last path component is looked at, so the dot in "my.site" is not an extension.
        QTest::newRow("dot in the folder only") << "/w/my.site/index"
                                                << "" << kPages << page << "/w/my.site/index.html";
        // A name that only starts with a dot is kept as typed and gets no extension.
        QTest::newRow("dot file") << "/w/.htaccess"
                                  << "" << kPages << page << "/w/.htaccess";
        // The chosen filter lists "htm" first, yet the page still gets "html", so the page's own
        // extension wins over the filter's first mask.
        QTest::newRow("page: the filter's extension is not wanted")
            << "/w/index"
            << "*.htm;*.html" << kPages << page << "/w/index.html";
        QTest::newRow("menu") << "/w/menu"
                              << "*.mnu" << kMenus << menu << "/w/menu.mnu";
        QTest::newRow("menu with its extension") << "/w/menu.mnu"
                                                 << "*.mnu" << kMenus << menu << "/w/menu.mnu";
        // Extensions are compared without regard to case, and the typed case is kept.
        QTest::newRow("menu extension in capitals") << "/w/menu.MNU"
                                                    << "*.mnu" << kMenus << menu << "/w/menu.MNU";
        QTest::newRow("menu with an extension not offered") << "/w/menu.v2"
                                                            << "*.mnu" << kMenus << menu << "/w/menu.v2.mnu";
        QTest::newRow("menu ending in a dot") << "/w/menu."
                                              << "*.mnu" << kMenus << menu << "/w/menu.mnu";
        // "gif" is offered by another filter in the list, so it is kept even though JPEG was
        // chosen.
        QTest::newRow("picture keeps an offered format") << "/p/a.gif"
                                                         << "*.jpg;*.jpeg" << kPictures << picture << "/p/a.gif";
        QTest::newRow("picture takes the chosen filter's") << "/p/a"
                                                           << "*.png" << kPictures << picture << "/p/a.png";
        // The chosen JPEG filter supplies its first mask's extension, "jpg", not "jpeg".
        QTest::newRow("picture: JPEG's first extension") << "/p/a"
                                                         << "*.jpg;*.jpeg" << kPictures << picture << "/p/a.jpg";
        QTest::newRow("picture ending in a dot") << "/p/a."
                                                 << "*.bmp" << kPictures << picture << "/p/a.bmp";
        // "tif" appears nowhere in the list, so the chosen filter's "gif" is appended after it.
        QTest::newRow("picture in a format not offered") << "/p/a.tif"
                                                         << "*.gif" << kPictures << picture << "/p/a.tif.gif";
        QTest::newRow("no chosen filter: the fallback") << "/p/a"
                                                        << "" << kPictures << picture << "/p/a.png";
        // An empty SaveExtension leaves the typed name exactly as it was.
        QTest::newRow("no extension wanted") << "/w/page"
                                             << "*.htm;*.html" << kPages << SaveExtension{} << "/w/page";
        // An empty name stands for a cancelled dialog and stays empty.
        QTest::newRow("cancelled") << ""
                                   << "*.mnu" << kMenus << menu << "";
    }
    void completed()
    {
        QFETCH(QString, typed);
        QFETCH(QString, chosenMasks);
        QFETCH(QString, filterList);
        QFETCH(SaveExtension, extension);
        QFETCH(QString, written);
        QCOMPARE(SaveNames::completed({typed, chosenMasks}, filterList, extension), written);
    }

    // The question is asked about the completed name; Yes takes it, No shows the dialog
    // again with that name, Cancel gives up. Nothing is asked about a name that is free.
    void settleAsksAboutTheCompletedName_data()
    {
        // Queued in order; each value is cast back to PromptAnswer before it is queued.
        QTest::addColumn<QList<int>>("answers"); // PromptAnswer values
        QTest::addColumn<QStringList>("typed");  // one name per showing of the dialog
        QTest::addColumn<QString>("result");
        QTest::addColumn<int>("shown");
        QTest::addColumn<int>("asked");
        // "x" completes to the existing "x.mnu", so one question is asked, and Yes returns that
        // completed name.
        QTest::newRow("yes") << QList<int>{int(PromptAnswer::Yes)} << QStringList{"x"} << "x.mnu" << 1 << 1;
        QTest::newRow("cancel") << QList<int>{int(PromptAnswer::Cancel)} << QStringList{"x"} << "" << 1 << 1;
        // After No the dialog shows again; "y" completes to "y.mnu", which is free, so no second
        // question is asked.
        QTest::newRow("no, then another name")
            << QList<int>{int(PromptAnswer::No)} << QStringList{"x", "y"} << "y.mnu" << 2 << 1;
        QTest::newRow("no, then cancelled")
            << QList<int>{int(PromptAnswer::No)} << QStringList{"x", ""} << "" << 2 << 1;
        QTest::newRow("a free name is not asked about") << QList<int>{} << QStringList{"y"} << "y.mnu" << 1 << 0;
    }
    void settleAsksAboutTheCompletedName()
    {
        QFETCH(QList<int>, answers);
        QFETCH(QStringList, typed);
        QFETCH(QString, result);
        QFETCH(int, shown);
        QFETCH(int, asked);
        // Makes "x.mnu" exist, so typing "x" only collides after completion.
        const QString taken = existing(QStringLiteral("x.mnu"));
        QVERIFY(!taken.isEmpty());
        for (int answer : answers)
            m_prompts.queueAnswer(PromptAnswer(answer));
        QStringList proposals;
        // Stands in for the dialog: it records each proposal and returns the next scripted name as
        // a full path with "*.mnu" chosen. Past the end of the list, value() gives an empty name,
        // which reads as a cancel.
        const auto dialog = [&](const QString &proposal) -> SaveDialogChoice {
            proposals << proposal;
            const QString name = typed.value(proposals.size() - 1);
            return {name.isEmpty() ? QString() : m_dir->filePath(name), QStringLiteral("*.mnu")};
        };
        // Starts from the "Untitled.mnu" proposal with the menu filter list and "mnu" as the
        // extension to add.
        const QString chosen = SaveNames::settle(dialog, m_dir->filePath(QStringLiteral("Untitled.mnu")), kMenus,
                                                 {QStringLiteral("mnu")}, nullptr);
        QCOMPARE(chosen, result.isEmpty() ? QString() : m_dir->filePath(result));
        QCOMPARE(proposals.size(), shown);
        QCOMPARE(proposals.first(), m_dir->filePath(QStringLiteral("Untitled.mnu")));
        // The second showing proposes the completed path that was asked about, not the bare name
        // that was typed.
        if (shown > 1)
            QCOMPARE(proposals.at(1), taken); // shown again with the name asked about
        // One recorded message per question, and none when the name was free.
        QCOMPARE(m_prompts.messages().size(), asked);
        if (asked) {
            QCOMPARE(m_prompts.messages().first().caption, QStringLiteral("Save As"));
            QCOMPARE(m_prompts.messages().first().text,
                     taken + QStringLiteral(" already exists.\nDo you want to replace it?"));
            QCOMPARE(m_prompts.messages().first().buttons, PromptButtons::YesNoCancel);
            QCOMPARE(m_prompts.messages().first().icon, PromptIcon::Question);
        }
    }

    // A dialog's own question (Yes and No only): closing the box is No, never a replace.
    void ownQuestionClosedIsNo()
    {
        const QString taken = existing(QStringLiteral("links.snp"));
        ReplaceQuestion question;
        question.caption = QStringLiteral("Confirm Overwrite");
        question.text = QStringLiteral("The file \"links.snp\" already exists.");
        question.buttons = PromptButtons::YesNo;
        // None stands for a box closed without pressing a button.
        m_prompts.queueAnswer(PromptAnswer::None);
        QCOMPARE(SaveNames::confirmReplace(taken, nullptr, question), PromptAnswer::No);
        QCOMPARE(m_prompts.messages().first().text, question.text);
        // A path that does not exist gives Yes without asking, so the message count stays at one.
        QCOMPARE(SaveNames::confirmReplace(m_dir->filePath(QStringLiteral("free.snp")), nullptr, question),
                 PromptAnswer::Yes);
        QCOMPARE(m_prompts.messages().size(), 1);
    }
};

TESSALINE_TEST_MAIN(TestSaveNames, QCoreApplication)
#include "tst_savenames.moc"
