// The starter pages: seeded into the user's templates folder once, never over the
// user's own files, and each one a page that HTML Tidy reads without a warning.

#include "TestSupport.h"

#include "shell/Templates.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QXmlStreamReader>

// Slots run in declaration order, and each test first calls TemplatesFolder(), which does the
// seeding; later slots rely on the folder that call leaves behind.
class TestTemplates : public QObject
{
    Q_OBJECT

private:
    // Lists the plain files directly under TESSALINE_DATA_DIR/Templates, sorted by name; every
    // test here measures the seeded folder and Tidy's input against this list.
    static QStringList shipped()
    {
        return QDir(QString::fromLocal8Bit(qgetenv("TESSALINE_DATA_DIR")) + QStringLiteral("/Templates"))
            .entryList(QDir::Files, QDir::Name);
    }

private slots:
    void seededIntoProgramFolder()
    {
        const QString folder = TemplatesFolder();
        QVERIFY(folder.endsWith(QLatin1Char('/')));
        // Canonical paths resolve symbolic links and "..", so two spellings of the same folder
        // compare equal.
        QCOMPARE(
            QDir(folder).canonicalPath(),
            QDir(QString::fromLocal8Bit(qgetenv("TESSALINE_HOME")) + QStringLiteral("/Templates")).canonicalPath());
        // At least five pages, so constFirst() and constLast() below name two different files.
        QVERIFY(shipped().size() >= 5);
        // The folder holds exactly the shipped files after seeding: none missing and none extra.
        QCOMPARE(QDir(folder).entryList(QDir::Files, QDir::Name), shipped());
    }

    void userFilesAreKept()
    {
        const QString folder = TemplatesFolder();
        const QString mine = folder + shipped().constFirst();
        {
            // The inner scope closes the file, so its bytes are on disk before TemplatesFolder()
            // runs again.
            QFile f(mine);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write("<p>mine</p>\n");
        }
        QVERIFY(QFile::remove(folder + shipped().constLast()));
        // Called only for its seeding; it must neither overwrite the edited first page nor bring
        // back the deleted last one.
        TemplatesFolder();
        QFile f(mine);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("<p>mine</p>\n"));
        // The folder is the user's: a page removed on purpose does not come back.
        QVERIFY(!QFile::exists(folder + shipped().constLast()));
    }

    void pagesAreClean_data()
    {
        QTest::addColumn<QString>("file");
        // One data row per shipped page, named after its file.
        for (const QString &name : shipped())
            QTest::newRow(qPrintable(name)) << name;
    }
    void pagesAreClean()
    {
        QFETCH(QString, file);
        const QString tidy = QStandardPaths::findExecutable(QStringLiteral("tidy"));
        if (tidy.isEmpty())
            QSKIP("tidy is not installed");
        const QString path =
            QString::fromLocal8Bit(qgetenv("TESSALINE_DATA_DIR")) + QStringLiteral("/Templates/") + file;
        QProcess run;
        // -q keeps Tidy quiet and -e reports problems without writing a cleaned page; exit code 0
        // means neither warnings nor errors.
        run.start(tidy, {QStringLiteral("-q"), QStringLiteral("-e"), path});
        QVERIFY(run.waitForFinished(30000));
        QCOMPARE(run.exitStatus(), QProcess::NormalExit);
        // On failure, Tidy's report on standard error becomes the test message.
        QVERIFY2(run.exitCode() == 0, run.readAllStandardError().constData());

        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        // The pages use line feeds only.
        QVERIFY(!bytes.contains('\r'));
        // A page that mentions XHTML must also parse as well-formed XML; reading to the end
        // surfaces the first error.
        if (bytes.contains("XHTML")) {
            QXmlStreamReader xml(bytes);
            while (!xml.atEnd())
                xml.readNext();
            QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
        }
    }
};

TESSALINE_TEST_MAIN(TestTemplates, QCoreApplication)
#include "tst_templates.moc"
