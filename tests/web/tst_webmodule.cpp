// Runs the built program: a start that shows no web page does not load Qt WebEngine;
// the first web view loads the web module, and the web engine runs from it.

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <memory>

class TestWebModule : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void codeViewStartLoadsNoWebEngine();
    void visualViewStartLoadsTheModule();

private:
    // Starts the program on a fresh program folder holding these settings.
    QProcess *launch(const QByteArray &settings, const QStringList &arguments, const QString &name);
    // The files the process has mapped, from /proc.
    static QByteArray mappedFiles(qint64 pid);
    // Whether a process in the program's tree runs the web engine's helper.
    static bool webEngineHelperRuns(qint64 pid);

    QString m_binary;
    std::unique_ptr<QTemporaryDir> m_folder;
    std::vector<std::unique_ptr<QProcess>> m_running;
    QHash<QProcess *, QByteArray> m_output;
};

void TestWebModule::initTestCase()
{
    m_binary = qEnvironmentVariable("TESSALINE_BINARY");
    QVERIFY2(QFileInfo(m_binary).isExecutable(), "TESSALINE_BINARY must name the built program");
    QVERIFY2(QFileInfo::exists(QFileInfo(m_binary).dir().filePath(QStringLiteral("tessaline-web.so"))),
             "the web module must be built beside the program");
}

void TestWebModule::init()
{
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
}

void TestWebModule::cleanup()
{
    for (auto &process : m_running) {
        process->kill();
        process->waitForFinished(5000);
    }
    m_running.clear();
    m_output.clear();
}

QProcess *TestWebModule::launch(const QByteArray &settings, const QStringList &arguments, const QString &name)
{
    const QString home = m_folder->filePath(name);
    QDir().mkpath(home);
    QFile ini(home + QStringLiteral("/mallow.ini"));
    if (!ini.open(QIODevice::WriteOnly) || ini.write(settings) != settings.size())
        return nullptr;
    ini.close();
    // The program keeps its instance socket only in a runtime folder closed to others;
    // in any other it falls back to the one shared folder of the user, where it would
    // hand over to whatever instance runs there (another test's, a developer's editor).
    const QString runtime = m_folder->filePath(QStringLiteral("runtime"));
    QDir().mkpath(runtime);
    if (!QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner))
        return nullptr;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TESSALINE_HOME"), home);
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    env.insert(QStringLiteral("TESSALINE_REPORT_STARTUP"), QStringLiteral("1"));
    auto process = std::make_unique<QProcess>();
    process->setProcessEnvironment(env);
    process->setWorkingDirectory(home);
    QProcess *raw = process.get();
    connect(raw, &QProcess::readyReadStandardOutput, this,
            [this, raw] { m_output[raw] += raw->readAllStandardOutput(); });
    process->start(m_binary, arguments);
    m_running.push_back(std::move(process));
    return raw;
}

QByteArray TestWebModule::mappedFiles(qint64 pid)
{
    QFile maps(QStringLiteral("/proc/%1/maps").arg(pid));
    return maps.open(QIODevice::ReadOnly) ? maps.readAll() : QByteArray();
}

bool TestWebModule::webEngineHelperRuns(qint64 pid)
{
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(entry));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray line = stat.readAll();
        const qsizetype close = line.lastIndexOf(')');
        const QList<QByteArray> fields = close < 0 ? QList<QByteArray>() : line.mid(close + 2).split(' ');
        if (fields.size() > 1 && fields[1].toLongLong() == pid &&
            QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(entry))
                .contains(QLatin1String("QtWebEngineProcess")))
            return true;
    }
    return false;
}

void TestWebModule::codeViewStartLoadsNoWebEngine()
{
    QProcess *program = launch("[General]\r\nShowTipOfTheDay=0\r\n", {}, QStringLiteral("code"));
    QVERIFY(program && program->waitForStarted(10000));
    QTRY_VERIFY_WITH_TIMEOUT(m_output[program].contains("shown\n"), 30000);

    // A second start hands a page over; once the running program has taken it, the
    // start with its page in the code view is done.
    const QString page = m_folder->filePath(QStringLiteral("code/page.html"));
    QFile file(page);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QVERIFY(file.write("<p>text</p>\n") > 0);
    file.close();
    QProcess *second = launch("[General]\r\nShowTipOfTheDay=0\r\n", {page}, QStringLiteral("second"));
    QVERIFY(second && second->waitForFinished(10000));
    QTRY_VERIFY_WITH_TIMEOUT(m_output[program].contains("received: "), 10000);

    const QByteArray maps = mappedFiles(program->processId());
    QVERIFY(maps.contains("libQt6Widgets"));
    QVERIFY2(!maps.contains("tessaline-web.so"), "the web module was loaded");
    QVERIFY2(!maps.contains("libQt6WebEngineCore"), "Qt WebEngine was loaded");
    QCOMPARE(program->state(), QProcess::Running);
}

void TestWebModule::visualViewStartLoadsTheModule()
{
    // New documents start in the visual view: the visual editor is made with the window.
    QProcess *program = launch("[General]\r\nShowTipOfTheDay=0\r\nStartDesignMode=1\r\n", {}, QStringLiteral("visual"));
    QVERIFY(program && program->waitForStarted(10000));
    QTRY_VERIFY_WITH_TIMEOUT(m_output[program].contains("shown\n"), 30000);
    QTRY_VERIFY_WITH_TIMEOUT(mappedFiles(program->processId()).contains("tessaline-web.so"), 30000);
    QVERIFY(mappedFiles(program->processId()).contains("libQt6WebEngineCore"));
    // The engine itself runs: its helper process starts for the visual editor's page.
    QTRY_VERIFY_WITH_TIMEOUT(webEngineHelperRuns(program->processId()), 30000);
    QCOMPARE(program->state(), QProcess::Running);
}

TESSALINE_TEST_MAIN(TestWebModule, QCoreApplication)
#include "tst_webmodule.moc"
