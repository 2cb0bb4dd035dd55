// Text and file helpers: positions and empty results at the edges are what
// callers depend on, so each routine is checked value by value.

#include "TestSupport.h"

#include "core/AsciiChars.h"
#include "core/BVStrings.h"
#include "core/StringUtils.h"
#include "platform/AppPaths.h"
#include "platform/Prompts.h"
#include "shell/BVFiles.h"

#include <QFile>
#include <QTemporaryDir>

#include <csignal>
#include <sys/resource.h>

// Positions in these routines are 1-based and 0 means not found, as the rows show: PosFrom of "c"
// in "abcabc" gives 3. Rows that check the edges (zero, negative, past the end, empty, NUL) pin
// down the exact results callers rely on.
class TestStringUtils : public QObject
{
    Q_OBJECT

private slots:
    // Markup's white space, as the tokenizer, the charset declaration, the visual view's
    // round trip and the encoding labels take it: these five and nothing else, neither the
    // vertical tab nor any Unicode space.
    void asciiSpace_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("space");
        QTest::newRow("space") << 0x20 << true;
        QTest::newRow("tab") << 0x09 << true;
        QTest::newRow("line feed") << 0x0A << true;
        QTest::newRow("carriage return") << 0x0D << true;
        QTest::newRow("form feed") << 0x0C << true;
        QTest::newRow("vertical tab") << 0x0B << false;
        QTest::newRow("nul") << 0x00 << false;
        QTest::newRow("letter") << int('a') << false;
        QTest::newRow("no-break space") << 0xA0 << false;
        QTest::newRow("next line") << 0x85 << false;
        QTest::newRow("ideographic space") << 0x3000 << false;
        QTest::newRow("line separator") << 0x2028 << false;
        QTest::newRow("byte-order mark") << 0xFEFF << false;
        // 0x120 has 0x20 as its low byte, so this row shows that the whole code unit is compared,
        // not only its low byte.
        QTest::newRow("space plus 256") << 0x120 << false;
    }
    void asciiSpace()
    {
        QFETCH(int, code);
        QFETCH(bool, space);
        QCOMPARE(Ascii::isSpace(QChar(char16_t(code))), space);
    }

    // Letters folded a byte at a time, as tag names in the compressor, titles in the site
    // map, patterns in find in files and masks in the file finder are: A to Z only, and
    // every byte of UTF-8 or Latin-1 text beyond ASCII as it is.
    void asciiToLower_data()
    {
        QTest::addColumn<int>("byte");
        QTest::addColumn<int>("lower");
        QTest::newRow("A") << int('A') << int('a');
        QTest::newRow("Z") << int('Z') << int('z');
        QTest::newRow("a") << int('a') << int('a');
        QTest::newRow("@ before A") << int('@') << int('@');
        QTest::newRow("[ after Z") << int('[') << int('[');
        QTest::newRow("digit") << int('7') << int('7');
        QTest::newRow("<") << int('<') << int('<');
        // Bytes from 0x80 upward stay unchanged, so a byte-wise fold leaves multi-byte UTF-8
        // sequences and Latin-1 letters intact. 0xC0 would be a capital under Latin-1 rules and
        // still must not change.
        QTest::newRow("Latin-1 A grave") << 0xC0 << 0xC0;
        QTest::newRow("UTF-8 lead byte") << 0xC3 << 0xC3;
        QTest::newRow("UTF-8 trail byte") << 0x80 << 0x80;
        QTest::newRow("0xFF") << 0xFF << 0xFF;
    }
    void asciiToLower()
    {
        QFETCH(int, byte);
        QFETCH(int, lower);
        // The uchar cast maps a possibly negative char back into 0 to 255 before comparing; 0xFF,
        // for example, is -1 as a signed char.
        QCOMPARE(int(uchar(Ascii::toLower(char(byte)))), lower);
    }
    void asciiClassesOfEveryByte()
    {
        // Only the 26 capitals change, each by the same step; only the five are space.
        for (int b = 0; b < 256; ++b) {
            const bool capital = b >= 'A' && b <= 'Z';
            // For example, 'A' (65) gives 97, while '@' (64) and '[' (91), the bytes on either
            // side of the capitals, keep their value.
            QCOMPARE(int(uchar(Ascii::toLower(char(b)))), capital ? b + 32 : b);
            const bool space = b == ' ' || b == '\t' || b == '\n' || b == '\r' || b == '\f';
            QCOMPARE(Ascii::isSpace(QChar(char16_t(b))), space);
        }
    }

    void posFrom_data();
    void posFrom();
    void posInTail_data();
    void posInTail();
    void leftRightMid_data();
    void leftRightMid();
    void textBeforeAfter_data();
    void textBeforeAfter();
    void textBetweenAndExtract_data();
    void textBetweenAndExtract();
    void stripTags_data();
    void stripTags();
    void centerPad_data();
    void centerPad();
    void countOccurrences_data();
    void countOccurrences();
    void indexOfText_data();
    void indexOfText();
    void posLowerOrUpper_data();
    void posLowerOrUpper();
    void properCase_data();
    void properCase();
    void stripTrailing_data();
    void stripTrailing();
    void textLines_data();
    void textLines();
    void trimAtNul_data();
    void trimAtNul();
    void addBackslash_data();
    void addBackslash();
    void extensionInList_data();
    void extensionInList();
    void loadAndSaveRoundTrip();
    void loadReportsMissingFile();
    void loadReadsWindowsCodePage();
    void saveReplacesWholeFile();
    void failedSaveKeepsOldFile();
    void saveIntoMissingFolderFails();
    void safeDeleteFile();
    void programAndModuleFolders();
    void reportShellExecuteError_data();
    void reportShellExecuteError();
    void executeMissingFile_data();
    void executeMissingFile();
    void tooLongPathGivesOneMessage();
};

void TestStringUtils::posFrom_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("sub");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("expected");

    // from 0 and from 1 both search the whole text and give the ordinary position. From 2 upward,
    // the result is one past the occurrence found at or after from: from 4 finds the "c" at 6 and
    // returns 7. A from past the end gives 0, a negative from searches everything, and an empty
    // sub is never found.
    QTest::newRow("from 1 is the ordinary position") << "abcabc" << "c" << 1 << 3;
    QTest::newRow("from 0 is the ordinary position") << "abcabc" << "c" << 0 << 3;
    QTest::newRow("from 4 is one past the occurrence") << "abcabc" << "c" << 4 << 7;
    QTest::newRow("from 2 is one past the occurrence") << "abcabc" << "c" << 2 << 4;
    QTest::newRow("from at the occurrence") << "abcabc" << "c" << 6 << 7;
    QTest::newRow("from past the end") << "abcabc" << "c" << 7 << 0;
    QTest::newRow("from far past the end") << "abcabc" << "c" << 100 << 0;
    QTest::newRow("negative from searches everything") << "abcabc" << "a" << -3 << 1;
    QTest::newRow("absent") << "abcabc" << "x" << 1 << 0;
    QTest::newRow("absent in tail") << "abcabc" << "ab" << 5 << 0;
    QTest::newRow("empty sub never found") << "abc" << "" << 1 << 0;
    QTest::newRow("empty sub from 2") << "abc" << "" << 2 << 0;
    QTest::newRow("empty text") << "" << "a" << 1 << 0;
    QTest::newRow("case-sensitive") << "abcABC" << "B" << 1 << 5;
    // "<b>x</b>" searched from 4 finds "</b>" at 5 and returns 6.
    QTest::newRow("multi-character sub") << "<b>x</b>" << "</b>" << 4 << 6;
}

void TestStringUtils::posFrom()
{
    QFETCH(QString, text);
    QFETCH(QString, sub);
    QFETCH(int, from);
    QFETCH(int, expected);
    QCOMPARE(PosFrom(text, sub, from), expected);
}

void TestStringUtils::posInTail_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("sub");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("expected");

    // PosInTail gives the position within the tail that starts at from. From 4, the tail of
    // "abcabc" is "abc", whose "c" is at 3. from 0 and from 1 give the ordinary position.
    QTest::newRow("from 4 is the position within the tail") << "abcabc" << "c" << 4 << 3;
    QTest::newRow("from 0 is the ordinary position") << "abcabc" << "c" << 0 << 3;
    QTest::newRow("from 1 is the ordinary position") << "abcabc" << "c" << 1 << 3;
    QTest::newRow("from past the end") << "abcabc" << "c" << 7 << 0;
    QTest::newRow("absent") << "abcabc" << "z" << 2 << 0;
    QTest::newRow("empty sub") << "abc" << "" << 1 << 0;
}

void TestStringUtils::posInTail()
{
    QFETCH(QString, text);
    QFETCH(QString, sub);
    QFETCH(int, from);
    QFETCH(int, expected);
    QCOMPARE(PosInTail(text, sub, from), expected);
}

void TestStringUtils::leftRightMid_data()
{
    QTest::addColumn<QString>("routine");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("a");
    QTest::addColumn<int>("b");
    QTest::addColumn<QString>("expected");

    // LeftPart with -1 returns the whole text, and a count beyond the length is cut to the length.
    QTest::newRow("left 0 is empty") << "left" << "abc" << 0 << 0 << "";
    QTest::newRow("left -1 is everything") << "left" << "abc" << -1 << 0 << "abc";
    QTest::newRow("left 2") << "left" << "abc" << 2 << 0 << "ab";
    QTest::newRow("left length") << "left" << "abc" << 3 << 0 << "abc";
    QTest::newRow("left beyond length") << "left" << "abc" << 9 << 0 << "abc";
    // LeftPart ends at the first NUL even when more characters are asked for, so "ab\0cd" gives
    // "ab" both for 4 and for the whole text.
    QTest::newRow("left cuts at NUL") << "left" << QString::fromUtf16(u"ab\0cd", 5) << 4 << 0 << "ab";
    QTest::newRow("left whole cuts at NUL") << "left" << QString::fromUtf16(u"ab\0cd", 5) << -1 << 0 << "ab";

    // A count beyond the length gives an empty string here, not the whole text as with LeftPart.
    // Zero and negative counts also give empty.
    QTest::newRow("right 4 of abc is empty") << "right" << "abc" << 4 << 0 << "";
    QTest::newRow("right 0 is empty") << "right" << "abc" << 0 << 0 << "";
    QTest::newRow("right -1 is empty") << "right" << "abc" << -1 << 0 << "";
    QTest::newRow("right 2") << "right" << "abc" << 2 << 0 << "bc";
    QTest::newRow("right length") << "right" << "abc" << 3 << 0 << "abc";

    // MidPart's start is 1-based, and a start of 0 gives empty. A range that runs past the end
    // gives empty rather than the part that exists: 5 and 3 on "abcdef" would need characters 5 to
    // 7 of 6.
    QTest::newRow("mid inside") << "mid" << "abcdef" << 2 << 3 << "bcd";
    QTest::newRow("mid to the end") << "mid" << "abcdef" << 4 << 3 << "def";
    QTest::newRow("mid running past the end") << "mid" << "abcdef" << 5 << 3 << "";
    QTest::newRow("mid start past the end is empty") << "mid" << "abc" << 5 << 2 << "";
    QTest::newRow("mid start just past the end") << "mid" << "abc" << 4 << 1 << "";
    QTest::newRow("mid start 0") << "mid" << "abc" << 0 << 1 << "";
    QTest::newRow("mid negative count") << "mid" << "abc" << 1 << -1 << "";
    QTest::newRow("mid count 0") << "mid" << "abc" << 2 << 0 << "";
    QTest::newRow("mid whole") << "mid" << "abc" << 1 << 3 << "abc";

    // The *Chars routines give the same results as the *Part routines for these inputs.
    QTest::newRow("LeftChars is LeftPart") << "leftchars" << "abc" << 2 << 0 << "ab";
    QTest::newRow("MidChars past the end") << "midchars" << "abc" << 5 << 2 << "";
    QTest::newRow("RightChars is RightPart") << "rightchars" << "abc" << 1 << 0 << "c";
}

void TestStringUtils::leftRightMid()
{
    QFETCH(QString, routine);
    QFETCH(QString, text);
    QFETCH(int, a);
    QFETCH(int, b);
    QFETCH(QString, expected);
    QString actual;
    // The routine column selects the function; any name not listed falls through to RightChars.
    if (routine == "left")
        actual = LeftPart(text, a);
    else if (routine == "right")
        actual = RightPart(text, a);
    else if (routine == "mid")
        actual = MidPart(text, a, b);
    else if (routine == "leftchars")
        actual = LeftChars(text, a);
    else if (routine == "midchars")
        actual = MidChars(text, a, b);
    else
        actual = RightChars(text, a);
    QCOMPARE(actual, expected);
}

void TestStringUtils::textBeforeAfter_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("marker");
    QTest::addColumn<int>("from");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");

    // TextBefore gives everything before the marker, and TextAfter everything after the marker's
    // first character. A longer marker therefore keeps its tail: after "<BODY" comes "BODY
    // bgcolor=1>". When the marker is absent, both return the whole text.
    QTest::newRow("one-character marker") << "key=value" << "=" << 1 << "key" << "value";
    QTest::newRow("from 0 as from 1") << "key=value" << "=" << 0 << "key" << "value";
    QTest::newRow("longer marker keeps its tail")
        << "<html><BODY bgcolor=1>" << "<BODY" << 1 << "<html>" << "BODY bgcolor=1>";
    QTest::newRow("marker absent") << "plain" << "=" << 1 << "plain" << "plain";
    QTest::newRow("marker first") << "=rest" << "=" << 1 << "" << "rest";
    QTest::newRow("marker last") << "rest=" << "=" << 1 << "rest" << "";
    QTest::newRow("first of several") << "a=b=c" << "=" << 1 << "a" << "b=c";
    // From 2 on, PosFrom is one past the occurrence and both routines follow it.
    QTest::newRow("from 3") << "a=b=c" << "=" << 3 << "a=b=" << "";
    // The "=" at 2 makes PosFrom return 3, so TextBefore takes the first 2 characters, "a=", and
    // TextAfter starts at 4, giving "=c".
    QTest::newRow("from 2") << "a=b=c" << "=" << 2 << "a=" << "=c";
}

void TestStringUtils::textBeforeAfter()
{
    QFETCH(QString, text);
    QFETCH(QString, marker);
    QFETCH(int, from);
    QFETCH(QString, before);
    QFETCH(QString, after);
    QCOMPARE(TextBefore(text, marker, from), before);
    QCOMPARE(TextAfter(text, marker, from), after);
}

void TestStringUtils::textBetweenAndExtract_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QString>("between");
    QTest::addColumn<QString>("extracted");
    QTest::addColumn<QString>("extractedIgnoringCase");

    // All three need an end marker after a start marker, and an empty start marker gives empty
    // everywhere. In "</b><b>x</b>", the first "</b>" comes before the start, so only TextBetween
    // finds "x" and both ExtractBetween forms give empty. TextBetween and ExtractBetween with
    // false are case-sensitive. With true, markers match in any case and the text between keeps
    // its own case.
    QTest::newRow("bold") << "<b>x</b>" << "<b>" << "</b>" << "x" << "x" << "x";
    QTest::newRow("closing tag before the opening one")
        << "</b><b>x</b>" << "<b>" << "</b>" << "x" << "" << "";
    QTest::newRow("adjacent markers") << "<b></b>" << "<b>" << "</b>" << "" << "" << "";
    QTest::newRow("no start") << "x</b>" << "<b>" << "</b>" << "" << "" << "";
    QTest::newRow("no end") << "<b>x" << "<b>" << "</b>" << "" << "" << "";
    QTest::newRow("start at the very end") << "x<b>" << "<b>" << "</b>" << "" << "" << "";
    QTest::newRow("first end after the start")
        << "<t>one</t><t>two</t>" << "<t>" << "</t>" << "one" << "one" << "one";
    QTest::newRow("case differs")
        << "<TITLE>Home</title>" << "<title>" << "</title>" << "" << "" << "Home";
    QTest::newRow("extracted text keeps its case")
        << "<Title>Mixed Case</TITLE>" << "<title>" << "</title>" << "" << "" << "Mixed Case";
    QTest::newRow("empty start marker") << "abc" << "" << "c" << "" << "" << "";
}

void TestStringUtils::textBetweenAndExtract()
{
    QFETCH(QString, text);
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(QString, between);
    QFETCH(QString, extracted);
    QFETCH(QString, extractedIgnoringCase);
    QCOMPARE(TextBetween(text, start, end), between);
    QCOMPARE(ExtractBetween(text, start, end, false), extracted);
    QCOMPARE(ExtractBetween(text, start, end, true), extractedIgnoringCase);
}

void TestStringUtils::stripTags_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    // A "<" followed by a letter, "/" or "!" starts a tag that runs to the next ">", even across
    // lines, and the whole tag is removed. A "<" before a blank or a digit, a "<" with no closing
    // ">", and a lone ">" all stay as text.
    QTest::newRow("empty") << "" << "";
    QTest::newRow("no markup") << "plain text" << "plain text";
    QTest::newRow("tag between letters") << "a<b>c" << "ac";
    QTest::newRow("several tags") << "<p>one <i>two</i></p>" << "one two";
    QTest::newRow("stray > keeps the text around it") << "if a > b" << "if a > b";
    QTest::newRow("stray > before a tag's text") << "a>b<c" << "a>b<c";
    QTest::newRow("unclosed < keeps what follows") << "x<y" << "x<y";
    QTest::newRow("comparison inside text") << "<td>1 < 2</td>" << "1 < 2";
    QTest::newRow("stray > then a tag") << "3 > 2 <b>yes</b>" << "3 > 2 yes";
    QTest::newRow("only a tag") << "<br>" << "";
    QTest::newRow("tag spanning lines") << "a<img\r\nsrc=x>b" << "ab";
    QTest::newRow("comment") << "a<!-- note -->b" << "ab";
    QTest::newRow("closing tag") << "a</p>b" << "ab";
    QTest::newRow("< before a blank is text") << "a < b and c > d" << "a < b and c > d";
    QTest::newRow("< before a digit is text") << "x<2 <i>y</i>" << "x<2 y";
}

void TestStringUtils::stripTags()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(StripTags(text), expected);
}

void TestStringUtils::centerPad_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("expected");

    // The padding is width minus length, with the smaller half on the left: "ab" in width 5 gets
    // one blank on the left and two on the right. Text already at or beyond the width, and a
    // negative width, come back unchanged.
    QTest::newRow("odd blank goes right") << "ab" << 5 << " ab  ";
    QTest::newRow("even") << "ab" << 6 << "  ab  ";
    QTest::newRow("exact width") << "abc" << 3 << "abc";
    QTest::newRow("wider text unchanged") << "abcdef" << 3 << "abcdef";
    QTest::newRow("empty text") << "" << 3 << "   ";
    QTest::newRow("negative width") << "ab" << -1 << "ab";
}

void TestStringUtils::centerPad()
{
    QFETCH(QString, text);
    QFETCH(int, width);
    QFETCH(QString, expected);
    QCOMPARE(CenterPad(text, width), expected);
}

void TestStringUtils::countOccurrences_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<int>("expected");

    // Matches do not overlap: after "aa" at position 1 the search resumes at 3, so "aaaa" counts 2
    // and "aaa" counts 1. An empty pattern or empty text counts 0.
    QTest::newRow("non-overlapping") << "aaaa" << "aa" << 2;
    QTest::newRow("odd run") << "aaa" << "aa" << 1;
    QTest::newRow("case-sensitive") << "aAaA" << "a" << 2;
    QTest::newRow("none") << "abc" << "x" << 0;
    QTest::newRow("empty pattern") << "abc" << "" << 0;
    QTest::newRow("empty text") << "" << "a" << 0;
    QTest::newRow("line breaks") << "a\r\nb\r\nc" << "\r\n" << 2;
}

void TestStringUtils::countOccurrences()
{
    QFETCH(QString, text);
    QFETCH(QString, pattern);
    QFETCH(int, expected);
    QCOMPARE(CountOccurrences(text, pattern), expected);
}

void TestStringUtils::indexOfText_data()
{
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<int>("high");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("expected");

    // The search ignores case, looks only at items up to index high, and returns the index of the
    // first match or -1. "table" at index 2 is missed when high is 1. A high beyond the list still
    // finds "TABLE", and a negative high finds nothing.
    const QStringList tags{"HTML", "Body", "table", "body"};
    QTest::newRow("ignores case") << tags << 3 << "BODY" << 1;
    QTest::newRow("first of equal entries") << tags << 3 << "body" << 1;
    QTest::newRow("beyond high") << tags << 1 << "table" << -1;
    QTest::newRow("absent") << tags << 3 << "div" << -1;
    QTest::newRow("high past the list") << tags << 10 << "TABLE" << 2;
    QTest::newRow("negative high") << tags << -1 << "html" << -1;
    QTest::newRow("empty list") << QStringList() << 0 << "x" << -1;
}

void TestStringUtils::indexOfText()
{
    QFETCH(QStringList, items);
    QFETCH(int, high);
    QFETCH(QString, text);
    QFETCH(int, expected);
    QCOMPARE(IndexOfText(items, high, text), expected);
}

void TestStringUtils::posLowerOrUpper_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("marker");
    QTest::addColumn<int>("expected");

    // The marker is looked for in all lower case first, then in all upper case, and mixed case in
    // the text is never found. "<BODY><body>" therefore gives 7, because the lower-case form is
    // tried first even though the upper-case one comes earlier.
    QTest::newRow("lower case wins") << "<BODY><body>" << "<Body>" << 7;
    QTest::newRow("upper case") << "<html><BODY>" << "<body>" << 7;
    QTest::newRow("mixed case not found") << "<html><Body>" << "<body>" << 0;
    QTest::newRow("absent") << "<html>" << "<body>" << 0;
}

void TestStringUtils::posLowerOrUpper()
{
    QFETCH(QString, text);
    QFETCH(QString, marker);
    QFETCH(int, expected);
    QCOMPARE(PosLowerOrUpper(text, marker), expected);
}

void TestStringUtils::properCase_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("delimiters");
    QTest::addColumn<QString>("expected");

    // Each word's first letter is upper-cased and the rest lower-cased. By default, a blank and
    // the punctuation in these rows (including "_" and the double quote) start a new word. A digit
    // also starts a word, so "2nd" keeps its "n" lower.
    QTest::newRow("words") << "hELLO wORLD" << "" << "Hello World";
    QTest::newRow("after punctuation") << "one.two;three:four!five?six\"seven" << ""
                                       << "One.Two;Three:Four!Five?Six\"Seven";
    QTest::newRow("after underscore") << "my_file name" << "" << "My_File Name";
    // A delimiters argument replaces the default set completely: with "-" the blank no longer
    // starts a word, so "c" stays lower-case.
    QTest::newRow("own delimiters") << "a-b c" << "-" << "A-B c";
    QTest::newRow("hyphen is not a default delimiter") << "x-ray" << "" << "X-ray";
    QTest::newRow("digits and letters") << "2nd PLACE" << "" << "2nd Place";
    // Only ASCII letters change case: "é" stays lower and "É" stays upper, while the ASCII letters
    // after it are lowered.
    QTest::newRow("non-ASCII letters unchanged") << u"émile ÉCOLE"_qs << "" << u"émile École"_qs;
    QTest::newRow("empty") << "" << "" << "";
}

void TestStringUtils::properCase()
{
    QFETCH(QString, text);
    QFETCH(QString, delimiters);
    QFETCH(QString, expected);
    QCOMPARE(ProperCase(text, delimiters), expected);
}

void TestStringUtils::textLines_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("lines");

    // CR LF, a lone CR and a lone LF each end one line. A final break adds no empty line, but
    // "\r\r\n" and "\n\r" are two breaks each, so an empty line appears between "a" and "b". Empty
    // and blank lines in between are kept.
    QTest::newRow("empty") << "" << QStringList{};
    QTest::newRow("one line, no break") << "a" << QStringList{"a"};
    QTest::newRow("final break adds no line") << "a\r\nb\r\n" << QStringList{"a", "b"};
    QTest::newRow("only a break") << "\n" << QStringList{""};
    QTest::newRow("empty and blank lines kept") << "a\n\n  \nb\n\n" << QStringList{"a", "", "  ", "b", ""};
    QTest::newRow("lone CR ends a line") << "first\rsecond\r" << QStringList{"first", "second"};
    QTest::newRow("CR then CR LF") << "a\r\r\nb" << QStringList{"a", "", "b"};
    QTest::newRow("LF then CR") << "a\n\rb" << QStringList{"a", "", "b"};
}

void TestStringUtils::textLines()
{
    QFETCH(QString, text);
    QFETCH(QStringList, lines);
    QCOMPARE(TextLines(text), lines);
}

void TestStringUtils::stripTrailing_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QString>("expected");

    // The suffix is removed repeatedly from the end, with case-sensitive matching. An empty
    // suffix, or one longer than the text, leaves the text as it is.
    QTest::newRow("every repetition") << "path///" << "/" << "path";
    QTest::newRow("multi-character") << "a<br><br>" << "<br>" << "a";
    QTest::newRow("whole text") << "xx" << "x" << "";
    QTest::newRow("not at the end") << "a/b" << "/" << "a/b";
    QTest::newRow("case-sensitive") << "a<BR>" << "<br>" << "a<BR>";
    QTest::newRow("empty suffix") << "abc" << "" << "abc";
    QTest::newRow("suffix longer than text") << "a" << "ab" << "a";
}

void TestStringUtils::stripTrailing()
{
    QFETCH(QString, text);
    QFETCH(QString, suffix);
    QFETCH(QString, expected);
    QCOMPARE(StripTrailing(text, suffix), expected);
}

void TestStringUtils::trimAtNul_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    // The text is cut in place at the first NUL, so a leading NUL empties it.
    QTest::newRow("cut") << QString::fromUtf16(u"abc\0def", 7) << "abc";
    QTest::newRow("leading NUL") << QString::fromUtf16(u"\0abc", 4) << "";
    QTest::newRow("no NUL") << "abc" << "abc";
    QTest::newRow("empty") << "" << "";
}

void TestStringUtils::trimAtNul()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    TrimAtNul(text);
    QCOMPARE(text, expected);
}

void TestStringUtils::addBackslash_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected");

    // A "/" is appended unless the path already ends in one. An empty path stays empty rather than
    // becoming "/".
    QTest::newRow("empty stays empty") << "" << "";
    QTest::newRow("added") << "/home/user" << "/home/user/";
    QTest::newRow("already there") << "/home/user/" << "/home/user/";
    QTest::newRow("root") << "/" << "/";
}

void TestStringUtils::addBackslash()
{
    QFETCH(QString, path);
    QFETCH(QString, expected);
    QCOMPARE(AddBackslash(path), expected);
}

void TestStringUtils::extensionInList_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("masks");
    QTest::addColumn<bool>("expected");

    // Masks are separated by ";", blanks around them are ignored, and a trailing ";" is allowed. A
    // file's extension must equal a mask's whole extension, ignoring case, so ".htm" does not
    // match "*.html" and ".t" does not match "*.txt". A lone "*" accepts any name, even one
    // without an extension.
    QTest::newRow("last mask without ;") << "/site/page.html" << "*.htm;*.html" << true;
    QTest::newRow("last mask with ;") << "/site/page.html" << "*.htm;*.html;" << true;
    QTest::newRow("first mask") << "/site/page.htm" << "*.htm;*.html" << true;
    QTest::newRow("case does not matter") << "/site/PAGE.HTM" << "*.htm;*.html" << true;
    QTest::newRow("no substring match") << "/site/page.htm" << "*.html" << false;
    QTest::newRow("short extension not inside a longer mask") << "notes.t" << "*.txt" << false;
    QTest::newRow("other extension") << "/site/style.css" << "*.htm;*.html" << false;
    QTest::newRow("no extension") << "README" << "*.htm;*.html" << false;
    QTest::newRow("blanks around masks") << "a.php" << " *.htm ; *.php " << true;
    QTest::newRow("empty list") << "a.htm" << "" << false;
    QTest::newRow("star takes any name") << "README" << "*" << true;
}

void TestStringUtils::extensionInList()
{
    QFETCH(QString, file);
    QFETCH(QString, masks);
    QFETCH(bool, expected);
    QCOMPARE(ExtensionInList(file, masks), expected);
}

void TestStringUtils::loadAndSaveRoundTrip()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("page.html");
    // The text mixes non-ASCII letters, a character outside Latin-1, a CR LF and a lone LF, so the
    // round trip shows that none of them is altered.
    const QString text = u"<p>Grüße – \u4E2D</p>\r\nline two\nend"_qs;
    QString error;
    QVERIFY2(SaveStringToFile(text, path, &error), qPrintable(error));
    QString loaded;
    QVERIFY2(LoadFileToString(path, loaded, &error), qPrintable(error));
    QCOMPARE(loaded, text);

    // The raw bytes equal the UTF-8 form exactly, so no byte-order mark is written and line breaks
    // are saved as given.
    QFile raw(path);
    QVERIFY(raw.open(QIODevice::ReadOnly));
    QCOMPARE(raw.readAll(), text.toUtf8());
}

void TestStringUtils::loadReportsMissingFile()
{
    QTemporaryDir dir;
    QString text = "unchanged";
    QString error;
    // A failed load fills error and leaves the output string untouched.
    QVERIFY(!LoadFileToString(dir.filePath("missing.txt"), text, &error));
    QVERIFY(!error.isEmpty());
    QCOMPARE(text, QString("unchanged"));
}

void TestStringUtils::loadReadsWindowsCodePage()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("old.html");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // These bytes are not valid UTF-8, and the load reads them as Windows-1252, giving the curly
    // quotes and the accented letter of the expected text.
    file.write("caf\xE9 \x93quoted\x94");
    file.close();
    QString text;
    QVERIFY(LoadFileToString(path, text));
    QCOMPARE(text, u"café \u201Cquoted\u201D"_qs);
}

void TestStringUtils::saveReplacesWholeFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("f.txt");
    QVERIFY(SaveStringToFile("a much longer first text", path));
    // The shorter second save truncates the file, so nothing of the longer first text remains
    // after "short".
    QVERIFY(SaveStringToFile("short", path));
    QString text;
    QVERIFY(LoadFileToString(path, text));
    QCOMPARE(text, QString("short"));
}

void TestStringUtils::failedSaveKeepsOldFile()
{
    // A file-size limit makes the write fail for any user, root included.
    QTemporaryDir dir;
    const QString path = dir.filePath("keep.txt");
    QVERIFY(SaveStringToFile("old contents", path));

    rlimit saved{};
    QVERIFY(getrlimit(RLIMIT_FSIZE, &saved) == 0);
    // A write past the size limit raises SIGXFSZ, which would end the process; ignoring the signal
    // turns the overrun into a failed write instead.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // 4096 bytes is well below the 64 KiB the save needs, so the save must fail partway through.
    small.rlim_cur = 4096;
    QVERIFY(setrlimit(RLIMIT_FSIZE, &small) == 0);
    QString error;
    const bool saved_ok = SaveStringToFile(QString(64 * 1024, QLatin1Char('x')), path, &error);
    // The limit and the handler are restored before any check. A failing QVERIFY returns from the
    // function and would otherwise leave both in place for the tests that follow.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    QVERIFY(!saved_ok);
    QVERIFY(!error.isEmpty());
    QString text;
    QVERIFY(LoadFileToString(path, text));
    QCOMPARE(text, QString("old contents"));
    // Only keep.txt remains, even counting hidden files, so the failed save left no partial file
    // next to the original.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"keep.txt"});
}

void TestStringUtils::saveIntoMissingFolderFails()
{
    QTemporaryDir dir;
    QString error;
    // A save does not create missing folders; it fails and fills error.
    QVERIFY(!SaveStringToFile("x", dir.filePath("no/such/folder/f.txt"), &error));
    QVERIFY(!error.isEmpty());
}

void TestStringUtils::safeDeleteFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("gone.txt");
    QVERIFY(SaveStringToFile("x", path));
    SafeDeleteFile(path);
    QVERIFY(!QFile::exists(path));
    SafeDeleteFile(path); // a second time: nothing to delete, no complaint
    QVERIFY(!QFile::exists(path));
}

void TestStringUtils::programAndModuleFolders()
{
    // Both folder getters end in "/": GetProgramFolder adds it to AppPaths::programFolder, and
    // GetModuleFolder to the application's directory.
    QCOMPARE(GetProgramFolder(), AppPaths::programFolder() + "/");
    QCOMPARE(GetModuleFolder(), QCoreApplication::applicationDirPath() + "/");
}

void TestStringUtils::reportShellExecuteError_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text");

    // Each known code has its own text. 1 and 12 get the generic unknown-error text, while 33 and
    // 42 show no message at all.
    const QString unknown = "An unknown error occurred when trying to load file in associated application.";
    QTest::newRow("0") << 0 << "The operating system is out of memory or resources.";
    QTest::newRow("1") << 1 << unknown;
    QTest::newRow("2") << 2 << "The specified file was not found.";
    QTest::newRow("3") << 3 << "The specified path was not found.";
    QTest::newRow("5") << 5 << "The operating system denied access to the specified file.";
    QTest::newRow("8") << 8 << "There was not enough memory to complete the operation.";
    QTest::newRow("11") << 11 << "The .EXE file is invalid (non-Win32 .EXE or error in .EXE image).";
    QTest::newRow("26") << 26 << "A sharing violation occurred.";
    QTest::newRow("27") << 27 << "The filename association is incomplete or invalid.";
    QTest::newRow("28") << 28 << "The DDE transaction could not be completed because the request timed out.";
    QTest::newRow("29") << 29 << "The DDE transaction failed.";
    QTest::newRow("30") << 30
                        << "The DDE transaction could not be completed because other DDE transactions were "
                           "being processed.";
    QTest::newRow("31") << 31 << "There is no application associated with the given filename extension.";
    QTest::newRow("32") << 32 << "The specified dynamic-link library was not found.";
    QTest::newRow("12") << 12 << unknown;
    QTest::newRow("33 shows nothing") << 33 << QString();
    QTest::newRow("42 shows nothing") << 42 << QString();
}

void TestStringUtils::reportShellExecuteError()
{
    QFETCH(int, code);
    QFETCH(QString, text);
    ScriptedPrompts script;
    // While the scope exists, prompts are collected in script.messages(), where the test can
    // inspect them.
    ScopedPrompts scope(&script);
    QObject owner;
    ReportShellExecuteError(code, &owner);
    // A null expected text marks the rows where no box may appear.
    if (text.isNull()) {
        QVERIFY(script.messages().isEmpty());
        return;
    }
    QCOMPARE(script.messages().size(), 1);
    const MessageRequest &box = script.messages().first();
    QCOMPARE(box.caption, QString("Error"));
    // The box text is always a fixed lead line and a blank line followed by the code's text, in a
    // Warning box with an Ok button whose owner is the object passed in.
    QCOMPARE(box.text, "Unable to execute file:\n\n" + text);
    QCOMPARE(box.icon, PromptIcon::Warning);
    QCOMPARE(box.buttons, PromptButtons::Ok);
    QCOMPARE(box.owner.data(), &owner);
}

void TestStringUtils::executeMissingFile_data()
{
    QTest::addColumn<QString>("relative");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text");
    // A missing file gives code 2 and a missing parent folder gives code 3, each with the same
    // text that code has in the table above.
    QTest::newRow("missing file") << "missing.html" << 2 << "The specified file was not found.";
    QTest::newRow("missing folder") << "nofolder/missing.html" << 3 << "The specified path was not found.";
}

void TestStringUtils::executeMissingFile()
{
    QFETCH(QString, relative);
    QFETCH(int, code);
    QFETCH(QString, text);
    QTemporaryDir dir;
    const QString path = dir.filePath(relative);
    ScriptedPrompts script;
    ScopedPrompts scope(&script);
    // ShellExecuteOpen only returns the code and shows nothing for a missing file; ExecuteFile
    // then reports the same failure in exactly one box.
    QCOMPARE(ShellExecuteOpen(path), code);
    QVERIFY(script.messages().isEmpty());
    ExecuteFile(path);
    QCOMPARE(script.messages().size(), 1);
    QCOMPARE(script.messages().first().text, "Unable to execute file:\n\n" + text);
}

void TestStringUtils::tooLongPathGivesOneMessage()
{
    // A 300-character name makes the path longer than 255 characters.
    const QString path = "/tmp/" + QString(300, QLatin1Char('a')) + ".html";
    ScriptedPrompts script;
    ScopedPrompts scope(&script);
    ExecuteFile(path);
    // ExecuteFile shows exactly one box, an informational note about the length, and no separate
    // error box for the failure.
    QCOMPARE(script.messages().size(), 1);
    const MessageRequest &box = script.messages().first();
    QCOMPARE(box.text, QString("The path to the file is too long, please ensure the path is less than 255 "
                               "characters."));
    QCOMPARE(box.icon, PromptIcon::Information);
    QCOMPARE(box.buttons, PromptButtons::Ok);

    script.clear();
    // For a path this long, ShellExecuteOpen itself shows one message and returns 2, unlike the
    // missing-file rows, where it stays silent.
    QCOMPARE(ShellExecuteOpen(path), 2);
    QCOMPARE(script.messages().size(), 1);
}

TESSALINE_TEST_MAIN(TestStringUtils, QCoreApplication)
#include "tst_stringutils.moc"
