/*
 * Checks the general helpers against fixed inputs: untitled-title detection, text between
 * parentheses, file-name characters, trailing folder slashes, path resolution through a symbolic
 * link, reading and writing text files, quiet deletion and sorted folder listings. The tests that
 * touch the disk share one QTemporaryDir, m_dir, which lives as long as the test object, so each
 * of them uses its own file or folder name inside it. writeFile creates the missing parent folders
 * before writing.
 */
#include "TestSupport.h"

#include "core/GeneralHelpers.h"
#include "core/PathNames.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

class TestGeneralHelpers : public QObject
{
    Q_OBJECT

private:
    // Scratch folder shared by every disk test; it is removed together with the test object.
    QTemporaryDir m_dir;

    // QVERIFY inside this helper returns only from the helper. QTest still records the failure,
    // but the calling test goes on.
    static void writeFile(const QString &path, const QByteArray &bytes)
    {
        // Creates the parents first so that nested paths such as "real/file.txt" or "list/b.html"
        // can be written.
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }

private slots:
    void customTitles_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("custom");
        // A title is not custom when it starts with "untitled" in any case, or when it is empty. A
        // blank before the word, or the word later in the title, makes it custom.
        QTest::newRow("empty") << "" << false;
        QTest::newRow("untitled") << "Untitled1" << false;
        QTest::newRow("upper") << "UNTITLED page" << false;
        QTest::newRow("mixed") << "unTitled" << false;
        QTest::newRow("own title") << "My page" << true;
        QTest::newRow("word later") << "Page untitled" << true;
        QTest::newRow("blank first") << " untitled" << true;
    }
    void customTitles()
    {
        QFETCH(QString, title);
        QFETCH(bool, custom);
        QCOMPARE(IsCustomTitle(title), custom);
    }

    void parentheses_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << "Images (*.gif)" << "*.gif";
        // The expected results take the text after the first "(" up to the last ")". "a (b (c))"
        // keeps "b (c)". Without a "(", a final ")" still goes. Without a ")", everything after
        // the "(" is kept.
        QTest::newRow("nested keeps inner") << "a (b (c))" << "b (c)";
        QTest::newRow("no paren, final close removed") << "abc)" << "abc";
        QTest::newRow("no paren") << "abc" << "abc";
        QTest::newRow("unclosed") << "a (b" << "b";
    }
    void parentheses()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(TextInParentheses(text), expected);
    }

    void invalidFileNameChars()
    {
        QVERIFY(HasInvalidFileNameChars("a\"b"));
        QVERIFY(HasInvalidFileNameChars("a|b"));
        QVERIFY(!HasInvalidFileNameChars("a b-c_d.e"));
        QString name = "My \"Scheme\": a/b\\c*d?e<f>g|h";
        QString replaced = name;
        StripInvalidFileNameChars(name);
        QCOMPARE(name, QString("My Scheme abcdefgh"));
        ReplaceInvalidFileNameChars(replaced, "_");
        QCOMPARE(replaced, QString("My _Scheme__ a_b_c_d_e_f_g_h"));
        QCOMPARE(BoolToInt(true), 1);
        QCOMPARE(BoolToInt(false), 0);
    }

    // The folder names the program hands on: working, page, home, data, parser, help,
    // upload, site map and picture folders, canonical or as typed.
    void folderSlash_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("included"); // IncludeBackslash: nothing stays nothing
        QTest::addColumn<QString>("appended"); // AppendSlash: nothing becomes the root
        // The only row where the two helpers differ: an empty folder stays empty for
        // IncludeBackslash but becomes "/" for AppendSlash.
        QTest::newRow("nothing") << ""
                                 << ""
                                 << "/";
        QTest::newRow("root") << "/"
                              << "/"
                              << "/";
        QTest::newRow("home") << "/home/ann"
                              << "/home/ann/"
                              << "/home/ann/";
        QTest::newRow("with slash") << "/home/ann/site/"
                                    << "/home/ann/site/"
                                    << "/home/ann/site/";
        QTest::newRow("blanks and accents") << "/srv/Mon Site/Übung"
                                            << "/srv/Mon Site/Übung/"
                                            << "/srv/Mon Site/Übung/";
        QTest::newRow("relative") << "site/img"
                                  << "site/img/"
                                  << "site/img/";
        QTest::newRow("one letter") << "a"
                                    << "a/"
                                    << "a/";
        // A slash is added only when the name does not already end in one, and doubled slashes are
        // left as they are.
        QTest::newRow("two slashes kept") << "/data//"
                                          << "/data//"
                                          << "/data//";
        // A backslash is an ordinary name character here, so a slash is still added after it.
        QTest::newRow("backslash is a name") << "/data\\"
                                             << "/data\\/"
                                             << "/data\\/";
    }
    void folderSlash()
    {
        QFETCH(QString, folder);
        QFETCH(QString, included);
        QFETCH(QString, appended);
        QCOMPARE(IncludeBackslash(folder), included);
        QCOMPARE(AppendSlash(folder), appended);
    }

    void pathHelpers()
    {
        // The canonical path makes the expected strings match resolved results, even when the
        // temporary folder itself lies behind a link.
        const QString folder = QDir(m_dir.path()).canonicalPath();
        writeFile(folder + "/real/file.txt", "x");
        // "link" points at "real", so a resolved path through "link" must come out naming "real".
        QVERIFY(QFile::link(folder + "/real", folder + "/link"));
        // Both "." and ".." are gone from the result, and it names the real folder, not the link.
        QCOMPARE(ExpandLongPath(folder + "/link/../real/./file.txt"), folder + "/real/file.txt");
        QCOMPARE(ExpandLongPath(folder + "/link/"), folder + "/real");
        QCOMPARE(ExpandLongPath("/"), QString("/"));
        // A path through a folder that does not exist still resolves: "missing/.." cancels out and
        // the trailing slash goes.
        QCOMPARE(ExpandLongPath(folder + "/missing/../x/"), folder + "/x");
        QCOMPARE(LongComponentName(folder + "/real/file.txt"), QString("file.txt"));
        // For a file that does not exist, LongComponentName gives back the whole path unchanged,
        // not just its last part.
        QCOMPARE(LongComponentName(folder + "/real/none.txt"), folder + "/real/none.txt");
        QCOMPARE(ShortPathName(folder + "/real"), folder + "/real");
        QCOMPARE(TrueFileName(folder + "/real/./file.txt"), folder + "/real/file.txt");
        QCOMPARE(TrueFileName(folder + "/real/File.TXT"), QString()); // names are case-sensitive here
        QCOMPARE(TrueFileName(""), QString());
    }

    void fileRoundTrip()
    {
        const QString path = m_dir.filePath("text.txt");
        // CRLF, a lone LF and characters outside ASCII must all survive the round trip unchanged.
        const QString text = QStringLiteral("line 1\r\nlíne 2 €\n");
        QVERIFY(StringToFile(text, path));
        QString back;
        QVERIFY(FileToString(path, back));
        QCOMPARE(back, text);
        // Bytes that are not UTF-8 are read as Windows-1252.
        writeFile(path, "caf\xe9 \x80");
        QVERIFY(FileToString(path, back));
        QCOMPARE(back, QStringLiteral("café €"));
        QString error;
        // On failure the optional error text is filled in.
        QVERIFY(!FileToString(m_dir.filePath("missing.txt"), back, &error));
        QVERIFY(!error.isEmpty());
        // A missing parent folder is not created, so the write fails.
        QVERIFY(!StringToFile("x", m_dir.filePath("no/such/folder/f.txt"), &error));
    }

    void deleteQuietAndHidden()
    {
        const QString path = m_dir.filePath("gone.txt");
        writeFile(path, "x");
        // SetHiddenAttr reports success on an existing file yet leaves it under the same path.
        QVERIFY(SetHiddenAttr(path));
        QVERIFY(QFile::exists(path)); // nothing renamed
        DeleteFileQuiet(path);
        QVERIFY(!QFile::exists(path));
        DeleteFileQuiet(path); // a second time is no error
        // On a file that is gone, SetHiddenAttr reports failure.
        QVERIFY(!SetHiddenAttr(path));
    }

    void listingsAreSorted()
    {
        const QString folder = m_dir.filePath("list");
        for (const char *name : {"b.html", "a.txt", ".hidden", "C.css"})
            writeFile(folder + "/" + name, "x");
        for (const char *name : {"zeta", "alpha", ".git"})
            QDir().mkpath(folder + "/" + name);
        // Only files are listed, hidden ones included, in code-point order: "." before upper case
        // before lower case. A trailing slash on the folder is accepted.
        QCOMPARE(ListFolderFiles(folder + "/"), QStringList({".hidden", "C.css", "a.txt", "b.html"}));
        QCOMPARE(ListSubfolders(folder), QStringList({".git", "alpha", "zeta"}));
        // A folder that does not exist gives an empty list, not an error.
        QVERIFY(ListFolderFiles(m_dir.filePath("missing")).isEmpty());
    }
};

TESSALINE_TEST_MAIN(TestGeneralHelpers, QCoreApplication)
#include "tst_generalhelpers.moc"
