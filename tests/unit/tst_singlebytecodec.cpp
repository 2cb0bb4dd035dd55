// The single-byte code pages read and write every byte value as the converter
// does (and Windows-1252 as the program always has), through the table path of
// the text codec: decode, encode, the round-trip test, unencodable characters.

#include "core/SingleByteCodec.h"
#include "core/TextCodec.h"

#include "TestSupport.h"

#include <QSet>
#include <QStringDecoder>
#include <QStringEncoder>

using namespace TextCodec;

namespace
{

QByteArray everyByte()
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    return all;
}

// The converter's reading of bytes, with its error flag.
QString converterDecode(const QString &encoding, const QByteArray &bytes, bool *error = nullptr)
{
    QStringDecoder decoder(encoding.toLatin1().constData(), QStringConverter::Flag::Stateless);
    const QString text = decoder.decode(bytes);
    if (error)
        *error = decoder.hasError();
    return text;
}

QByteArray converterEncode(const QString &encoding, const QString &text, bool *error = nullptr)
{
    QStringEncoder encoder(encoding.toLatin1().constData(), QStringConverter::Flag::Stateless);
    const QByteArray bytes = encoder.encode(text);
    if (error)
        *error = encoder.hasError();
    return bytes;
}

// The line breaks of each kind in a text, one character at a time.
SingleByteCodec::Table::LineFeedsScan lineBreaksOf(const QString &text)
{
    SingleByteCodec::Table::LineFeedsScan counts;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n')) {
            ++counts.crlf;
            ++i;
        } else if (text.at(i) == QLatin1Char('\r')) {
            ++counts.cr;
        } else if (text.at(i) == QLatin1Char('\n')) {
            ++counts.lf;
        }
    }
    return counts;
}

// The editor's form with what its pass found, checked against the text decoded
// and counted character by character; bytes NUL and 0x9D marked.
void checkEditorForm(const SingleByteCodec::Table &table, QByteArrayView bytes)
{
    std::array<bool, 256> marks{};
    marks[0] = marks[0x9D] = true;
    SingleByteCodec::Table::LineFeedsScan scan;
    const QString text = table.decode(bytes);
    QCOMPARE(table.decodeUtf8LineFeeds(bytes, &scan, &marks), normalizeLineBreaks(text, LineBreak::LF).toUtf8());
    const SingleByteCodec::Table::LineFeedsScan expected = lineBreaksOf(text);
    QCOMPARE(scan.lf, expected.lf);
    QCOMPARE(scan.crlf, expected.crlf);
    QCOMPARE(scan.cr, expected.cr);
    QCOMPARE(scan.marked, bytes.contains('\0') || bytes.contains('\x9D'));
    QCOMPARE(table.toUtf8(bytes), text.toUtf8());
}

} // namespace

class TestSingleByteCodec : public QObject
{
    Q_OBJECT

private slots:
    void everyByteAsTheConverterReadsIt_data()
    {
        QTest::addColumn<QString>("encoding");
        for (const QString &label : SingleByteCodec::offeredEncodings()) {
            // Encodings this system's converter does not know stay with the converter (see below).
            if (QStringDecoder(label.toLatin1().constData()).isValid())
                QTest::newRow(qPrintable(label)) << label;
        }
        // Other names pages use for the same code pages.
        QTest::newRow("latin2") << QStringLiteral("latin2");
        QTest::newRow("cp1251") << QStringLiteral("cp1251");
        QTest::newRow("KOI8-R upper case") << QStringLiteral("KOI8-R");
    }

    void everyByteAsTheConverterReadsIt()
    {
        QFETCH(QString, encoding);
        const auto table = SingleByteCodec::tableFor(encoding);
        QVERIFY(table);
        const QByteArray all = everyByte();
        bool anyUndefined = false;
        const QString expected = converterDecode(encoding, all, &anyUndefined);
        QCOMPARE(expected.size(), 256);
        // Injective: every byte a character of its own (the undefined ones may share one).
        QSet<QChar> characters(expected.begin(), expected.end());
        QCOMPARE(table->isInjective(), characters.size() == 256);
        // Files read and write a label as the encoding the standard gives it ("iso-8859-11"
        // is windows-874); the table is the converter's own for the name.
        const QString readAs = encodingForLabel(encoding);
        converterDecode(readAs, all, &anyUndefined);

        QByteArray defined;
        QString definedText;
        for (int b = 0; b < 256; ++b) {
            const QByteArray one(1, char(b));
            bool undefined = false;
            QString character = converterDecode(encoding, one, &undefined);
            QCOMPARE(table->character(uchar(b)), character.at(0).unicode());
            QCOMPARE(table->isDefined(uchar(b)), !undefined);
            character = converterDecode(readAs, one, &undefined);
            QString text;
            if (undefined) {
                // A byte the code page does not define means the text is not in it.
                QVERIFY(!decodeWith(one, encoding, &text));
                continue;
            }
            const bool writtenBack = converterEncode(readAs, character) == one;
            QCOMPARE(decodeWith(one, encoding, &text), writtenBack);
            if (!writtenBack)
                continue;
            QCOMPARE(text, character);
            // Decode then encode gives the byte back.
            QCOMPARE(encodeText(text, encoding, false), one);
            QVERIFY(findUnencodable(text, encoding).isEmpty());
            defined.append(char(b));
            definedText.append(character);
        }
        QVERIFY(defined.size() >= 128);

        // All bytes at once read as the converter reads them, the undefined ones too.
        QString text;
        QCOMPARE(decodeWith(all, encoding, &text), !anyUndefined && defined.size() == 256);
        QCOMPARE(decodeWith(defined, encoding, &text), true);
        QCOMPARE(text, definedText);
        QCOMPARE(encodeText(text, encoding, false), defined);
        QCOMPARE(encodeText(text, encoding, false), converterEncode(readAs, text));

        // An unchanged file read in the encoding goes back byte for byte, and an
        // edited one is written with the table.
        const QByteArray page = "<meta charset=\"" + encoding.toLatin1() + "\">" + defined.mid(128);
        QString read;
        TextFile file = TextFile::fromBytes(page, &read);
        QCOMPARE(read, converterDecode(readAs, page));
        QCOMPARE(file.encode(read), page);
        QCOMPARE(file.encode(read + QStringLiteral("x")), page + "x");
        // Read in the editor's form: the same format and digest, no UTF-16 text.
        QByteArray utf8Lf;
        const TextFile forEditor = TextFile::fromBytes(page, nullptr, &utf8Lf);
        QCOMPARE(utf8Lf, read.toUtf8());
        QCOMPARE(forEditor.format(), file.format());
        QCOMPARE(forEditor.digest(), file.digest());
        QCOMPARE(forEditor.encode(read), page);
    }

    // The editor's form (UTF-8, every line break a line feed) comes from the bytes in
    // one pass: every byte, line breaks of each kind at the ends and across the runs of
    // plain ASCII taken eight bytes at a time, as the text decoded then converted.
    void editorFormOfEveryByte_data()
    {
        everyByteAsTheConverterReadsIt_data();
        QTest::newRow("windows-1252") << QStringLiteral("windows-1252");
    }

    void editorFormOfEveryByte()
    {
        QFETCH(QString, encoding);
        const auto declared = SingleByteCodec::tableFor(encoding);
        const SingleByteCodec::Table &table =
            encoding == QLatin1String("windows-1252") ? SingleByteCodec::windows1252() : *declared;
        QVERIFY(table.lineBreaksAreAscii());
        const QByteArray all = everyByte();
        const QList<QByteArray> pages = {
            all + all,    "\r\n<p>abcdefgh\r\nijklmno\r\r\n" + all + "stuvwxyz0123456\n\n\r\r\n" + all.mid(120) + "\r",
            "\r",         "x\r\n",
            QByteArray(),
        };
        for (const QByteArray &bytes : pages) {
            const QByteArray expected = normalizeLineBreaks(table.decode(bytes), LineBreak::LF).toUtf8();
            QCOMPARE(table.decodeUtf8LineFeeds(bytes), expected);
            for (qsizetype cut = 0; cut < 20 && cut < bytes.size(); ++cut) {
                checkEditorForm(table, QByteArrayView(bytes).sliced(cut));
                if (QTest::currentTestFailed())
                    return;
            }
        }
    }

    void editorFormOfALargePage()
    {
        // A big page is decoded in slices on several threads: a CR LF and characters of
        // two and three UTF-8 bytes fall across every MiB boundary, a lone CR ends it.
        constexpr qsizetype mib = qsizetype(1) << 20;
        QByteArray bytes;
        for (int m = 1; m <= 9; ++m) {
            bytes += QByteArray(m * mib - bytes.size() - 3, 'a');
            bytes += m % 2 ? "\xE9\x80\r\n" : "\r\n\x93\xE9";
        }
        bytes += "tail\r";
        const SingleByteCodec::Table &table = SingleByteCodec::windows1252();
        const QByteArray expected = normalizeLineBreaks(table.decode(bytes), LineBreak::LF).toUtf8();
        QCOMPARE(table.decodeUtf8LineFeeds(bytes), expected);
        QCOMPARE(table.decodeUtf8LineFeeds(QByteArrayView(bytes).sliced(1)), expected.mid(1));
        // The slices are of 4 MiB: a CR LF across that bound is one line break, and a
        // marked byte far into the last slice is found.
        bytes[4 * mib - 1] = '\r';
        bytes[4 * mib] = '\n';
        for (const qsizetype cut : {0, 1, 2})
            checkEditorForm(table, QByteArrayView(bytes).sliced(cut));
        bytes[8 * mib + 100] = '\0';
        checkEditorForm(table, bytes);
    }

    // Characters a code page lacks are written and reported as the converter
    // writes and reports them.
    void charactersOutsideTheTable_data()
    {
        QTest::addColumn<QString>("encoding");
        QTest::addColumn<QString>("text");
        QTest::newRow("Cyrillic with Chinese") << QStringLiteral("windows-1251") << QString::fromUtf8("дом 中 x");
        QTest::newRow("Latin-2 with an emoji") << QStringLiteral("iso-8859-2") << QString::fromUtf8("ž \U0001F600!");
        QTest::newRow("KOI8-R with a Euro sign") << QStringLiteral("koi8-r") << QString::fromUtf8("мир €");
        QTest::newRow("Mac Roman with Greek") << QStringLiteral("macintosh") << QString::fromUtf8("é λ");
    }

    void charactersOutsideTheTable()
    {
        QFETCH(QString, encoding);
        QFETCH(QString, text);
        bool error = false;
        const QByteArray expected = converterEncode(encoding, text, &error);
        QVERIFY(error);
        QCOMPARE(encodeText(text, encoding, false), expected);
        const QList<Unencodable> bad = findUnencodable(text, encoding);
        QCOMPARE(bad.size(), 1);
        const qsizetype at = bad.first().position;
        QVERIFY(text.at(at).unicode() >= 0x80);
        bool before = true;
        converterEncode(encoding, text.left(at), &before);
        QVERIFY(!before);
        bool alone = false;
        converterEncode(encoding, text.mid(at, QChar::requiresSurrogates(bad.first().character) ? 2 : 1), &alone);
        QVERIFY(alone);
    }

    // Windows-1252 keeps its own reading: the five bytes the code page leaves
    // undefined read as the C1 controls of the same number and write back.
    void windows1252KeepsEveryByte()
    {
        const QByteArray all = everyByte();
        const QString text = decodeWindows1252(all);
        for (int b = 0; b < 256; ++b) {
            const char16_t c = text.at(b).unicode();
            if (b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D)
                QCOMPARE(c, char16_t(b));
            else if (b < 0x80 || b >= 0xA0)
                QCOMPARE(c, char16_t(b));
            else
                QCOMPARE(QString(QChar(c)), converterDecode(QStringLiteral("windows-1252"), QByteArray(1, char(b))));
        }
        QCOMPARE(encodeWindows1252(text), all);
        QCOMPARE(encodeText(text, QStringLiteral("windows-1252"), false), all);
        QVERIFY(SingleByteCodec::windows1252().isInjective());
        // A character outside the code page is written as '?' (the save asks first).
        QCOMPARE(encodeWindows1252(QString::fromUtf8("a中\u0080b")), QByteArray("a??b"));
    }

    // Names that are not single-byte code pages stay with the converter.
    void otherEncodingsHaveNoTable_data()
    {
        QTest::addColumn<QString>("encoding");
        QTest::newRow("Shift_JIS") << QStringLiteral("shift_jis");
        QTest::newRow("Big5") << QStringLiteral("big5");
        QTest::newRow("UTF-8") << QStringLiteral("utf-8");
        QTest::newRow("unknown") << QStringLiteral("no-such-charset");
        QTest::newRow("Windows-1252 (the program's own)") << QStringLiteral("windows-1252");
    }

    void otherEncodingsHaveNoTable()
    {
        QFETCH(QString, encoding);
        QVERIFY(!SingleByteCodec::tableFor(encoding));
    }

    void multiByteEncodingStillDecodes()
    {
        // Two bytes for one character: the converter path reads it whole.
        QString text;
        QVERIFY(decodeWith(QByteArray("\x93\xFA\x96\x7B"), QStringLiteral("shift_jis"), &text));
        QCOMPARE(text, QString::fromUtf8("日本"));
        QCOMPARE(encodeText(text, QStringLiteral("shift_jis"), false), QByteArray("\x93\xFA\x96\x7B"));
    }
};

TESSALINE_TEST_MAIN(TestSingleByteCodec, QCoreApplication)
#include "tst_singlebytecodec.moc"
