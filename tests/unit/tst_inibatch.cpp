/*
 * Checks IniText, which reads and edits ini content held in memory, against IniFile, which does
 * the same on a file. It also checks IniFile::writeBatch, which hands an IniText to a function and
 * writes the result only if that function returns true. The edit template runs one fixed sequence
 * of edits through either type, so the bytes a batch writes can be compared with those from
 * key-by-key writes. A batch whose function returns false, or whose write fails, leaves the file's
 * old bytes in place. Each test works on a new numbered file in one shared temporary folder.
 */
#include "FileSystemLimits.h"
#include "TestSupport.h"

#include "platform/IniFile.h"

#include <QFile>
#include <QTemporaryDir>

// Ini content in memory (IniText) and many edits written at once (IniFile::writeBatch).
class TestIniBatch : public QObject
{
    Q_OBJECT

private:
    // Holds every test's files and is removed with the test object; initTestCase stops the run if
    // it could not be made.
    QTemporaryDir m_dir;
    int m_counter = 0;

    // The counter yields b1.ini, b2.ini and so on, one new name per call.
    QString freshPath() { return m_dir.filePath(QStringLiteral("b%1.ini").arg(++m_counter)); }
    static bool writeBytes(const QString &path, const QByteArray &bytes)
    {
        QFile f(path);
        return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
    }
    static QByteArray readBytes(const QString &path)
    {
        QFile f(path);
        // A failed read gives a marker that no ini content here holds, so a comparison fails
        // visibly instead of two empty reads matching.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
    }

    static const QByteArray &original()
    {
        // CRLF breaks, a comment before any section and a blank line before [Two], so the edits
        // must keep the file's own breaks and lines.
        static const QByteArray bytes = "; kept\r\n[One]\r\nA=1\r\nb=two words\r\n\r\n[Two]\r\nC=3\r\n";
        return bytes;
    }

    // The same edits through either interface.
    template <class Ini> static void edit(Ini &ini)
    {
        // Section "one" and key "B" find [One] and b regardless of case, and the stored spelling b
        // is kept.
        ini.writeString(QStringLiteral("one"), QStringLiteral("B"), QStringLiteral("changed"));
        ini.writeInteger(QStringLiteral("One"), QStringLiteral("New"), -12);
        // Two is erased before C is written into it, so C lands in a new [Two] at the end; its
        // line break is stored as a space, as the last read in batchGivesWhatKeyByKeyWritesGive
        // shows.
        ini.eraseSection(QStringLiteral("Two"));
        ini.writeBool(QStringLiteral("Three"), QStringLiteral("Flag"), true);
        ini.writeString(QStringLiteral("Two"), QStringLiteral("C"), QStringLiteral("line\nbreak"));
        ini.deleteKey(QStringLiteral("One"), QStringLiteral("A"));
        ini.ensureSection(QStringLiteral("Four"));
    }

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void textReadsAsTheFileDoes()
    {
        // IniText over the same bytes answers as a file would: names match regardless of case, 1
        // reads as true, and bytes() returns its input untouched while nothing is written.
        const IniText text(original());
        QCOMPARE(text.readString(QStringLiteral("ONE"), QStringLiteral("b")), QStringLiteral("two words"));
        QCOMPARE(text.readInteger(QStringLiteral("Two"), QStringLiteral("C"), 0), 3);
        QCOMPARE(text.readBool(QStringLiteral("One"), QStringLiteral("A"), false), true);
        QCOMPARE(text.sections(), QStringList({QStringLiteral("One"), QStringLiteral("Two")}));
        QCOMPARE(text.keys(QStringLiteral("one")), QStringList({QStringLiteral("A"), QStringLiteral("b")}));
        QVERIFY(text.valueExists(QStringLiteral("two"), QStringLiteral("c")));
        QVERIFY(!text.sectionExists(QStringLiteral("Three")));
        QCOMPARE(text.bytes(), original());
    }

    void batchGivesWhatKeyByKeyWritesGive()
    {
        const QString single = freshPath();
        const QString batch = freshPath();
        QVERIFY(writeBytes(single, original()));
        QVERIFY(writeBytes(batch, original()));
        IniFile one(single);
        edit(one);
        IniFile many(batch);
        QVERIFY(many.writeBatch([](IniText &ini) {
            edit(ini);
            return true;
        }));
        QVERIFY(many.errorString().isEmpty());
        QCOMPARE(readBytes(batch), readBytes(single));
        IniText text(original());
        edit(text);
        // Editing an IniText in memory gives the same bytes as the key-by-key file, so all three
        // routes agree.
        QCOMPARE(text.bytes(), readBytes(single));
        // [One] has lost A=1, kept b with its new value, and gained New=-12 right after it.
        QVERIFY(readBytes(batch).startsWith("; kept\r\n[One]\r\nb=changed\r\nNew=-12\r\n"));
        // Reads through the file see the batch at once.
        QCOMPARE(many.readString(QStringLiteral("Two"), QStringLiteral("C")), QStringLiteral("line break"));
    }

    // Writes into earlier and later sections, new keys, changed ones and new sections, as
    // a menu file is saved: the text reads at every step as its bytes read afresh.
    void writesKeyByKeyReadAsTheirBytes()
    {
        IniText text(original());
        const QStringList sections = {QStringLiteral("One"), QStringLiteral("two"), QStringLiteral("Three")};
        // Sixty rounds cycle through three sections, one spelled in a different case from the
        // file, and seven key names, so keys are both added and overwritten; at i = 9, 19 and so
        // on an empty section is added.
        for (int i = 0; i < 60; ++i) {
            const QString section = sections.at(i % 3);
            QVERIFY(text.writeInteger(section, QStringLiteral("Key%1").arg(i % 7), i));
            QVERIFY(text.writeString(section, QStringLiteral("Name%1").arg(i), QStringLiteral("v%1").arg(i)));
            if (i % 10 == 9)
                QVERIFY(text.ensureSection(QStringLiteral("Extra%1").arg(i)));
            // Reparsing the current bytes must give the same sections, keys and values as the
            // edited text.
            const IniText again(text.bytes());
            QCOMPARE(text.sections(), again.sections());
            for (const QString &name : again.sections()) {
                QCOMPARE(text.keys(name), again.keys(name));
                for (const QString &key : again.keys(name))
                    QCOMPARE(text.readString(name, key), again.readString(name, key));
            }
        }
        // Key3 in One is written when i % 3 == 0 and i % 7 == 3, at i = 3, 24 and 45, so 45
        // remains.
        QCOMPARE(text.readInteger(QStringLiteral("one"), QStringLiteral("key3"), -1), 45);
        // Key0 is written at i = 0, 21 and 42 and Name0 only at 0; both follow b in [One].
        QVERIFY(text.bytes().startsWith("; kept\r\n[One]\r\nA=1\r\nb=two words\r\nKey0=42\r\nName0=v0\r\n"));
    }

    void batchOnAMissingFileCreatesIt()
    {
        const QString path = freshPath();
        IniFile ini(path);
        QVERIFY(ini.writeBatch([](IniText &text) {
            return text.writeString(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("v"));
        }));
        // A file created by a batch uses bare LF line breaks.
        QCOMPARE(readBytes(path), QByteArray("[S]\nK=v\n"));
    }

    void refusedBatchChangesNothing()
    {
        const QString path = freshPath();
        QVERIFY(writeBytes(path, original()));
        IniFile ini(path);
        // The first write succeeds in memory, but the function returns the refused second write's
        // false.
        QVERIFY(!ini.writeBatch([](IniText &text) {
            text.writeString(QStringLiteral("One"), QStringLiteral("A"), QStringLiteral("9"));
            // A key that cannot be stored refuses the whole batch.
            return text.writeString(QStringLiteral("One"), QStringLiteral("bad=key"), QStringLiteral("x"));
        }));
        QVERIFY(!ini.errorString().isEmpty());
        QCOMPARE(readBytes(path), original());
        // A read through the file still gives 1, so the in-memory change to 9 was dropped with the
        // rest.
        QCOMPARE(ini.readInteger(QStringLiteral("One"), QStringLiteral("A"), 0), 1);
    }

    // Over the file-size limit the batch fails whole: the file keeps its old bytes rather
    // than the first part of the changes.
    void batchTooLargeForTheLimitLeavesTheOldFile()
    {
        const QString path = freshPath();
        QVERIFY(writeBytes(path, original()));
        // The lambda's report comes back as bytes; 200 keys at eight or more bytes a line come to
        // well over 1024 bytes.
        const QByteArray reported = inChildWithFileSizeLimit(1024, [&] {
            IniFile ini(path);
            const bool ok = ini.writeBatch([](IniText &text) {
                for (int i = 0; i < 200; ++i)
                    text.writeInteger(QStringLiteral("Many"), QStringLiteral("Key%1").arg(i), i);
                return true;
            });
            return QByteArray(ok ? "written" : "failed: ") + ini.errorString().toUtf8();
        });
        // QVERIFY2 prints the report on failure, so an unexpected success shows as written.
        QVERIFY2(reported.startsWith("failed: "), reported.constData());
        QCOMPARE(readBytes(path), original());
    }
};

TESSALINE_TEST_MAIN(TestIniBatch, QCoreApplication)
#include "tst_inibatch.moc"
