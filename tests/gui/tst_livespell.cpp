// Spelling in the source editor: live marks only on text content, the spell-word
// event, and the spelling dialog with its personal word list.

#include "platform/Prompts.h"
#include "shell/LiveSpeller.h"
#include "shell/SpellDictionary.h"
#include "shell/SynMemo.h"

#include "TestSupport.h"

#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>

using Sci = QsciScintillaBase;

namespace
{

// A misspelled-looking word is placed in each kind of markup: title text, style, script, attribute
// values, comment, PHP block, entities and body text. Only the words in title and body text, plus
// the two accented words, should be reported.
const QString page = QStringLiteral("<html><head><title>Helo</title>\n"
                                    "<style>body { colr: red; } /* wrng */</style>\n"
                                    "<script>var wrd = \"mispeled\";</script>\n"
                                    "</head><body class=\"thng\">\n"
                                    "<p data-foo=\"xyzzq\">Ths is a tst of spelng, it's fine.</p>\n"
                                    "<!-- commnt -->\n"
                                    "<?php echo 'phpwrd'; ?>\n"
                                    "&nbsp;&amp; caf\u00e9 na\u00efve\n"
                                    "</body></html>\n");

// Returns whether the spelling indicator is set at the first byte of the occurrence-th match of
// word, counting from 0. It returns false if there is no such match. The search runs on the UTF-8
// bytes because Scintilla positions are byte offsets.
bool marked(QsciScintilla *control, const QString &word, int occurrence = 0)
{
    const QByteArray bytes = control->text().toUtf8();
    long at = -1;
    // Each pass searches from one byte after the previous match. With occurrence 1 the loop runs
    // twice and lands on the second match.
    for (int i = 0; i <= occurrence; ++i)
        at = bytes.indexOf(word.toUtf8(), at + 1);
    if (at < 0)
        return false;
    // SCI_INDICATORVALUEAT is non-zero when the indicator covers that byte.
    return control->SendScintilla(Sci::SCI_INDICATORVALUEAT, static_cast<unsigned long>(LiveSpeller::Indicator), at) !=
           0;
}

} // namespace

class TestLiveSpell : public QObject
{
    Q_OBJECT

private slots:
    // Without the dictionary every test in this class is skipped instead of failing.
    void initTestCase()
    {
        if (!SpellDictionary::shared().isValid())
            QSKIP("the English Hunspell dictionary is not installed");
    }

    void marksOnlyTextContent()
    {
        // The editor is sized and shown, so it has a visible area in which marks can be made.
        TSynMemo memo;
        memo.resize(700, 500);
        memo.show();
        QSet<QString> reported;
        // Each word judged misspelt is reported through OnSpellWord. The set merges repeated
        // reports of the same word.
        connect(&memo, &TSynMemo::OnSpellWord, this,
                [&](QObject *, const QString &word, bool &) { reported.insert(word); });
        memo.setText(page);
        QsciScintilla *e = memo.Editor();
        // Marks are made after setText returns, while the event loop runs. The other checks wait
        // until this word is marked.
        QTRY_VERIFY(marked(e, QStringLiteral("spelng")));
        // The American dictionary spells "cafe" and "naive" without accents.
        QCOMPARE(reported,
                 QSet<QString>({QStringLiteral("Helo"), QStringLiteral("Ths"), QStringLiteral("tst"),
                                QStringLiteral("spelng"), QStringLiteral("caf\u00e9"), QStringLiteral("na\u00efve")}));
        // Every reported word in the text also carries a mark.
        for (const QString &word : {QStringLiteral("Helo"), QStringLiteral("Ths"), QStringLiteral("tst")})
            QVERIFY2(marked(e, word), qPrintable(word));
        // Words in style, script, attributes, the comment, the PHP block and entity names stay
        // unmarked. So does the correctly spelt "fine" next to "it's".
        for (const QString &word :
             {QStringLiteral("colr"), QStringLiteral("wrng"), QStringLiteral("wrd"), QStringLiteral("mispeled"),
              QStringLiteral("thng"), QStringLiteral("xyzzq"), QStringLiteral("commnt"), QStringLiteral("phpwrd"),
              QStringLiteral("nbsp"), QStringLiteral("fine"), QStringLiteral("amp")})
            QVERIFY2(!marked(e, word), qPrintable(word));
        // The mark covers the word and nothing around it.
        const long at = e->text().toUtf8().indexOf("spelng");
        // The mark starts exactly at the word and ends six bytes later, the length of "spelng".
        QCOMPARE(e->SendScintilla(Sci::SCI_INDICATOREND, static_cast<unsigned long>(LiveSpeller::Indicator), at),
                 at + 6);
        QCOMPARE(e->SendScintilla(Sci::SCI_INDICATORSTART, static_cast<unsigned long>(LiveSpeller::Indicator), at), at);
        // Multi-byte letters belong to the word: "naïve" is six bytes.
        const long naive = e->text().toUtf8().indexOf("na\xc3\xafve");
        // The mark ends at naive + 6: "na" is 2 bytes, "ï" is 2 and "ve" is 2.
        QCOMPARE(e->SendScintilla(Sci::SCI_INDICATOREND, static_cast<unsigned long>(LiveSpeller::Indicator), naive),
                 naive + 6);
    }

    // Typing a new word into a line marks it. Overwriting its letters with a correct word removes
    // the mark from that line.
    void editMarksTheChangedLine()
    {
        TSynMemo memo;
        memo.resize(700, 500);
        memo.show();
        memo.setText(QStringLiteral("<p>fine words</p>\n"));
        QsciScintilla *e = memo.Editor();
        memo.setSelStart(4);
        memo.setSelText(QStringLiteral("bda "));
        // The marks are updated after the edit, so the check waits in the event loop.
        QTRY_VERIFY(marked(e, QStringLiteral("bda")));
        // Mending the word takes the mark away.
        memo.setSelStart(4);
        memo.setSelLength(3);
        memo.setSelText(QStringLiteral("bad"));
        QTRY_VERIFY(!marked(e, QStringLiteral("bad")));
    }

    void handlerCanAcceptAWord()
    {
        TSynMemo memo;
        memo.resize(700, 500);
        memo.show();
        // The bool passed by reference lets a handler overrule the dictionary. Setting it to false
        // accepts that one word, while the other words are still checked.
        connect(&memo, &TSynMemo::OnSpellWord, this, [](QObject *, const QString &word, bool &misspelt) {
            if (word == QLatin1String("Tessaline"))
                misspelt = false;
        });
        memo.setText(QStringLiteral("<p>Tessaline wrks</p>"));
        QTRY_VERIFY(marked(memo.Editor(), QStringLiteral("wrks")));
        QVERIFY(!marked(memo.Editor(), QStringLiteral("Tessaline")));
    }

    // A view that starts inside a long style block marks nothing of the sheet.
    void viewInsideStyleBlock()
    {
        TSynMemo memo;
        memo.resize(700, 300);
        memo.show();
        // One paragraph comes before 300 style rules and one comes after, so the view can be
        // placed well inside the style block.
        QString text = QStringLiteral("<p>frst</p>\n<style>\n");
        for (int i = 0; i < 300; ++i)
            text += QStringLiteral("  .clss%1 { colr: blu; }\n").arg(i);
        text += QStringLiteral("</style>\n<p>lst</p>\n");
        memo.setText(text);
        QsciScintilla *e = memo.Editor();
        QTRY_VERIFY(marked(e, QStringLiteral("frst")));
        e->setFirstVisibleLine(150);
        QTRY_VERIFY(e->firstVisibleLine() == 150);
        // Turning live spelling off removes the marks already made. Turning it on again checks the
        // new view.
        memo.setLiveSpell(false);
        QVERIFY(!marked(e, QStringLiteral("frst")));
        memo.setLiveSpell(true);
        e->setFirstVisibleLine(290);
        QTRY_VERIFY(marked(e, QStringLiteral("lst")));
        QVERIFY(!marked(e, QStringLiteral("colr"), 290));
        QVERIFY(!marked(e, QStringLiteral("blu"), 295));
    }

    void plainTextIsAllContent()
    {
        TSynMemo memo;
        memo.resize(700, 300);
        memo.show();
        // With the parser loaded by LoadParserForType(1), words inside tags are marked as well as
        // text, so "tagg" in "<p>" gets a mark.
        memo.LoadParserForType(1);
        memo.setText(QStringLiteral("<p>tagg</p> wrd"));
        QTRY_VERIFY(marked(memo.Editor(), QStringLiteral("wrd")));
        QVERIFY(marked(memo.Editor(), QStringLiteral("tagg")));
    }

    // A check that finds nothing to offer says so instead of showing nothing.
    void spellCheckWithNothingToOffer_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("correct words") << "<p title=\"x\">Hello world, this is fine.</p>";
        QTest::newRow("empty page") << "";
        QTest::newRow("several lines") << "<p>One line.</p>\n<p>Another line, also fine.</p>";
    }
    void spellCheckWithNothingToOffer()
    {
        QFETCH(QString, text);
        // Prompts are collected by ScriptedPrompts while scope is alive, so no message box is
        // shown.
        ScriptedPrompts scripted;
        ScopedPrompts scope(&scripted);
        TSynMemo memo;
        memo.LoadParserForType(1);
        memo.setText(text);
        memo.SpellCheck();
        // Exactly one information message is shown, whether the page is empty, single-line or
        // multi-line.
        QCOMPARE(scripted.messages().size(), 1);
        QCOMPARE(scripted.messages().first().text, QStringLiteral("No misspelled words were found."));
        QCOMPARE(scripted.messages().first().icon, PromptIcon::Information);
        // The text is left as it was, except that Text() returns each line break as CRLF.
        QCOMPARE(memo.Text(), QString(text).replace(QLatin1Char('\n'), QStringLiteral("\r\n")));
    }

    void spellDialog()
    {
        QTemporaryDir dir;
        const QString personal = dir.filePath(QStringLiteral("personal.dic"));
        SpellDictionary dictionary(QStringLiteral("/usr/share/hunspell/en_US.aff"),
                                   QStringLiteral("/usr/share/hunspell/en_US.dic"), personal);
        TSynMemo memo;
        // "ttle" in an attribute is never offered. The words come in order, starting with "Helo".
        memo.setText(QStringLiteral("<p title=\"ttle\">Helo wrld and mor</p>\n<p>mor wrld</p>"));
        SpellDialog dialog(memo.Editor(), dictionary);
        QCOMPARE(dialog.currentWord(), QStringLiteral("Helo"));
        QCOMPARE(memo.SelText(), QStringLiteral("Helo"));
        QVERIFY(dialog.suggestions().contains(QStringLiteral("Hello")));
        // Each of replaceCurrent, addCurrent and ignoreCurrent acts on the current word and moves
        // on to the next misspelt word.
        dialog.replaceCurrent(QStringLiteral("Hello"));
        QCOMPARE(dialog.currentWord(), QStringLiteral("wrld"));
        dialog.addCurrent();
        QCOMPARE(dialog.currentWord(), QStringLiteral("mor"));
        dialog.ignoreCurrent();
        // "mor" is ignored from now on and "wrld" is known: nothing more to show.
        QCOMPARE(dialog.currentWord(), QString());
        QCOMPARE(memo.Text(), QStringLiteral("<p title=\"ttle\">Hello wrld and mor</p>\r\n<p>mor wrld</p>"));

        QFile file(personal);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Only the added word is written to the personal list. The ignored word is not.
        QCOMPARE(file.readAll(), QByteArray("wrld\n"));
        SpellDictionary reloaded(QStringLiteral("/usr/share/hunspell/en_US.aff"),
                                 QStringLiteral("/usr/share/hunspell/en_US.dic"), personal);
        // A dictionary loaded from the same personal list knows "wrld" but not "mor".
        QVERIFY(reloaded.isCorrect(QStringLiteral("wrld")));
        QVERIFY(!reloaded.isCorrect(QStringLiteral("mor")));
    }

    void personalWords_data()
    {
        QTest::addColumn<QByteArray>("list");
        QTest::addColumn<QStringList>("words");
        // PersonalWords trims each line and skips empty ones. LF, CRLF and a lone CR all end a
        // line.
        QTest::newRow("trimmed, empty lines skipped") << QByteArray("  alpha \n\n\tbeta\r\n") << QStringList{"alpha", "beta"};
        // Read in text mode, every CR vanished and these words ran together as "wordmac".
        QTest::newRow("lone CR ends a word") << QByteArray("word\rmac\r") << QStringList{"word", "mac"};
        // The list is decoded as UTF-8.
        QTest::newRow("UTF-8") << QByteArray("na\xC3\xAFve") << QStringList{QString::fromUtf8("naïve")};
    }
    void personalWords()
    {
        QFETCH(QByteArray, list);
        QFETCH(QStringList, words);
        QCOMPARE(PersonalWords(list), words);
    }

    // The word goes after every byte of the list, on a line of its own.
    void personalListWithWord_data()
    {
        QTest::addColumn<QByteArray>("list");
        QTest::addColumn<QByteArray>("added");
        QTest::newRow("empty list") << QByteArray() << QByteArray("gamma\n");
        QTest::newRow("last line without break") << QByteArray("alpha\nbeta") << QByteArray("alpha\nbeta\ngamma\n");
        QTest::newRow("CR LF list") << QByteArray("alpha\r\n") << QByteArray("alpha\r\ngamma\n");
        // The list already ends in a line break, so none is added before the word. Only the word
        // and LF follow the lone CR.
        QTest::newRow("lone CR list") << QByteArray("alpha\r") << QByteArray("alpha\rgamma\n");
    }
    void personalListWithWord()
    {
        QFETCH(QByteArray, list);
        QFETCH(QByteArray, added);
        // The word is appended after the existing bytes, preceded by LF only when the last line
        // has no break. The new word always ends with LF, whatever breaks the list used before.
        QCOMPARE(PersonalListWithWord(list, QStringLiteral("gamma")), added);
        // Parsing the result must give the old words followed by gamma, so the append never merges
        // the word into the last line.
        QCOMPARE(PersonalWords(added), PersonalWords(list) << QStringLiteral("gamma"));
    }

    // The personal list is rewritten whole: earlier words (even a last line without its
    // line break) are kept, and a list that cannot be written says why.
    void personalListKeepsWordsAndReportsFailure()
    {
        QTemporaryDir dir;
        const QString personal = dir.filePath(QStringLiteral("personal.dic"));
        QFile file(personal);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Ten bytes are written, and the last line, "beta", has no line break.
        QVERIFY(file.write("alpha\nbeta") == 10);
        file.close();
        SpellDictionary dictionary(QStringLiteral("/usr/share/hunspell/en_US.aff"),
                                   QStringLiteral("/usr/share/hunspell/en_US.dic"), personal);
        QString error;
        // The error text is shown if the append fails.
        QVERIFY2(dictionary.addToPersonal(QStringLiteral("gamma"), &error), qPrintable(error));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("alpha\nbeta\ngamma\n"));
        file.close();

        const QString folder = dir.filePath(QStringLiteral("list-folder"));
        QVERIFY(QDir().mkpath(folder));
        // A folder stands where the personal list should be, so the list cannot be written as a
        // file.
        SpellDictionary blocked(QStringLiteral("/usr/share/hunspell/en_US.aff"),
                                QStringLiteral("/usr/share/hunspell/en_US.dic"), folder);
        // addToPersonal returns false and fills in the error message. The folder is left in place.
        QVERIFY(!blocked.addToPersonal(QStringLiteral("delta"), &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(QFileInfo(folder).isDir());
    }
};

// The test program's entry point is built with a QApplication, which the editor widgets need.
TESSALINE_TEST_MAIN(TestLiveSpell, QApplication)
#include "tst_livespell.moc"
