// The single-instance guard over real local sockets in a private folder.

#include "platform/InstanceManager.h"

#include "TestSupport.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QThread>

#include <memory>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{

// Every manager in these cases uses this one name, so they all compete for the same socket and
// lock files inside the case's temporary folder.
const QString GuardName = QStringLiteral("guard");

// Filled in on the worker thread and read only after that thread has finished. It is held by
// shared_ptr so the lambda's copy stays valid whatever the test does meanwhile.
struct SecondStart {
    InstanceManager::Outcome outcome = InstanceManager::Outcome::FirstInstance;
    bool isSecondInstance = false;
};

// A later start runs on its own thread, as another process would, so that the
// first instance's event loop here can answer it.
std::unique_ptr<QThread> startSecond(const QString &folder, const QStringList &parameters,
                                     std::shared_ptr<SecondStart> result, int waitMs = 5000)
{
    // The lambda captures by value, so nothing on the caller's stack is touched after return. The
    // second manager is built on the worker thread itself, so its connection runs there and not on
    // the test thread.
    std::unique_ptr<QThread> thread(QThread::create([=] {
        InstanceManager second(folder, GuardName);
        result->outcome = second.start(parameters, waitMs);
        result->isSecondInstance = second.IsSecondInstance();
    }));
    thread->start();
    // The caller must keep the thread object until isFinished(); the tests wait for that with
    // QTRY_VERIFY, which also spins this thread's event loop so the first instance can answer.
    return thread;
}

// Leaves a socket file behind with nobody listening, as a crashed instance does.
bool leaveDeadSocket(const QString &path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0)
        return false;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray native = QFile::encodeName(path);
    // Uses >= and not > so the zero-initialised address still ends in a NUL after the memcpy; a
    // path that leaves no room for it is refused.
    if (native.size() >= qsizetype(sizeof(address.sun_path))) {
        ::close(fd);
        return false;
    }
    memcpy(address.sun_path, native.constData(), native.size());
    // bind creates the socket file and close does not unlink it, so the file stays on disk while
    // connecting to it fails.
    const bool bound = ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)) == 0 && ::listen(fd, 1) == 0;
    ::close(fd);
    // Also checks the file, so the caller knows a stale entry is really there.
    return bound && QFileInfo(path).exists();
}

// Leaves the start-up lock behind, taken by a process that has since died.
bool leaveDeadLock(const QString &path)
{
    // The child takes the lock and leaves through _exit, which skips the QLockFile destructor that
    // would otherwise remove the lock. The file is left naming a process that no longer exists.
    const pid_t child = ::fork();
    if (child == 0) {
        QLockFile lock(path);
        _exit(lock.tryLock(0) ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // Succeeds only if the child exited normally with 0, that is, tryLock(0) worked, and the lock
    // file is still there.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 && QFileInfo::exists(path);
}

} // namespace

class TestInstanceManager : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void secondStartHandsOverFirstParameter_data();
    void secondStartHandsOverFirstParameter();
    void handOverBeforeCallbackIsOnlyStored();
    void socketIsClosedToOthers();
    void staleSocketAndLockDoNotStopNextStart();
    void silentInstanceIsReplaced();
    void busyInstanceKeepsItsName();
    void busyStartingInstanceIsNotReplaced();
    void brokenSenderIsIgnored_data();
    void brokenSenderIsIgnored();
    void privateFolderRefusesOpenRuntimeDir();
    void closingRemovesSocket();

private:
    // Replaced in init() for each case, which drops the previous folder, so files left by one case
    // never reach the next.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestInstanceManager::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    // A failed check here fails the case before its body runs.
    QVERIFY(m_dir->isValid());
}

void TestInstanceManager::secondStartHandsOverFirstParameter_data()
{
    // The rows show that only the first parameter crosses over: three names give "a.html", and an
    // empty list gives a null QString.
    QTest::addColumn<QStringList>("parameters");
    QTest::addColumn<QString>("received");

    QTest::newRow("one name") << QStringList{"a.html"} << QStringLiteral("a.html");
    QTest::newRow("three names") << QStringList{"a.html", "b.html", "c.html"} << QStringLiteral("a.html");
    QTest::newRow("no parameters") << QStringList() << QString();
    QTest::newRow("path with blanks") << QStringList{"/home/u/my site/index page.html"}
                                      << QStringLiteral("/home/u/my site/index page.html");
}

void TestInstanceManager::secondStartHandsOverFirstParameter()
{
    QFETCH(QStringList, parameters);
    QFETCH(QString, received);

    InstanceManager first(m_dir->path(), GuardName);
    QCOMPARE(first.start({"own.html"}), InstanceManager::Outcome::FirstInstance);
    QVERIFY(first.isListening());
    // The start-up lock is given up once listening, or a later start would treat this instance as
    // still starting.
    QVERIFY(!QFileInfo::exists(first.lockPath())); // later starts are let in
    QVERIFY(!first.IsSecondInstance());
    QCOMPARE(InstanceManager::current(), &first);

    int calls = 0;
    QString seenInCallback = QStringLiteral("<not called>");
    // The callback reads ReceivedParameter(), which shows the parameter is stored before the
    // callback runs.
    first.setInstanceCallback([&] {
        ++calls;
        seenInCallback = first.ReceivedParameter();
    });

    auto result = std::make_shared<SecondStart>();
    auto thread = startSecond(m_dir->path(), parameters, result);
    QTRY_VERIFY(thread->isFinished());
    QCOMPARE(result->outcome, InstanceManager::Outcome::HandedOver);
    QVERIFY(result->isSecondInstance);
    // QTRY because the callback may run after the worker has finished. The count must be exactly 1
    // for one hand-over.
    QTRY_COMPARE(calls, 1);
    QCOMPARE(seenInCallback, received);
    QCOMPARE(first.ReceivedParameter(), received);
    QCOMPARE(first.ReceivedData(), 0u);
}

void TestInstanceManager::handOverBeforeCallbackIsOnlyStored()
{
    InstanceManager first(m_dir->path(), GuardName);
    QCOMPARE(first.start({}), InstanceManager::Outcome::FirstInstance);

    auto early = std::make_shared<SecondStart>();
    // The hand-over comes before any callback is set, so it can only be stored.
    auto thread = startSecond(m_dir->path(), {"early.html"}, early);
    QTRY_VERIFY(thread->isFinished());
    QCOMPARE(early->outcome, InstanceManager::Outcome::HandedOver);
    QCOMPARE(first.ReceivedParameter(), QStringLiteral("early.html"));

    QStringList opened;
    first.setInstanceCallback([&] { opened += first.ReceivedParameter(); });
    // Setting the callback does not replay the stored hand-over; only the next one calls it.
    QVERIFY(opened.isEmpty());

    auto later = std::make_shared<SecondStart>();
    thread = startSecond(m_dir->path(), {"later.html"}, later);
    QTRY_VERIFY(thread->isFinished());
    QTRY_COMPARE(opened, QStringList{"later.html"});
}

void TestInstanceManager::socketIsClosedToOthers()
{
    InstanceManager first(m_dir->path(), GuardName);
    QCOMPARE(first.start({}), InstanceManager::Outcome::FirstInstance);
    struct stat info {
    };
    // lstat and not stat, so the entry itself is checked. The mask 077 keeps the group and other
    // bits, which must all be clear.
    QCOMPARE(::lstat(QFile::encodeName(first.socketPath()).constData(), &info), 0);
    QVERIFY(S_ISSOCK(info.st_mode));
    QCOMPARE(info.st_uid, ::getuid());
    QCOMPARE(int(info.st_mode & 077), 0);
}

void TestInstanceManager::staleSocketAndLockDoNotStopNextStart()
{
    // Used only for its paths and never started; the constructor alone takes no lock, which
    // leaveDeadLock's tryLock below confirms.
    InstanceManager probe(m_dir->path(), GuardName);
    QVERIFY(leaveDeadSocket(probe.socketPath()));
    QVERIFY(leaveDeadLock(probe.lockPath()));
    // The instance that served the name died holding it.
    QVERIFY(leaveDeadLock(probe.ownerLockPath()));

    InstanceManager next(m_dir->path(), GuardName);
    // Waits up to 2000 ms for an answer. It still ends as the first instance, past the dead socket
    // and both dead locks.
    QCOMPARE(next.start({"a.html"}, 2000), InstanceManager::Outcome::FirstInstance);
    QVERIFY(next.isListening());

    // And it serves the start after it.
    auto result = std::make_shared<SecondStart>();
    auto thread = startSecond(m_dir->path(), {"b.html"}, result);
    QTRY_VERIFY(thread->isFinished());
    QCOMPARE(result->outcome, InstanceManager::Outcome::HandedOver);
    QTRY_COMPARE(next.ReceivedParameter(), QStringLiteral("b.html"));
}

void TestInstanceManager::silentInstanceIsReplaced()
{
    // Something holds the name and takes connections but never answers.
    InstanceManager names(m_dir->path(), GuardName);
    // A bare QLocalServer holds no owner lock. That is what separates this case from
    // busyInstanceKeepsItsName, where a live owner keeps the name.
    QLocalServer silent;
    QVERIFY(silent.listen(names.socketPath()));

    InstanceManager next(m_dir->path(), GuardName);
    // Waits only 300 ms for an answer, then takes the name over and listens itself.
    QCOMPARE(next.start({"a.html"}, 300), InstanceManager::Outcome::FirstInstance);
    QVERIFY(!next.IsSecondInstance());
    QVERIFY(next.isListening());

    auto result = std::make_shared<SecondStart>();
    auto thread = startSecond(m_dir->path(), {"b.html"}, result);
    QTRY_VERIFY(thread->isFinished());
    QCOMPARE(result->outcome, InstanceManager::Outcome::HandedOver);
    QTRY_COMPARE(next.ReceivedParameter(), QStringLiteral("b.html"));
}

void TestInstanceManager::busyInstanceKeepsItsName()
{
    auto busy = std::make_unique<InstanceManager>(m_dir->path(), GuardName);
    QCOMPARE(busy->start({}), InstanceManager::Outcome::FirstInstance);
    struct stat before {
    };
    // The inode is recorded so that a socket file removed and made again under the same path would
    // show up below.
    QCOMPARE(::lstat(QFile::encodeName(busy->socketPath()).constData(), &before), 0);

    // This thread does not get back to its event loop, so the first instance
    // cannot answer; it is alive, so the next start must not take its name.
    InstanceManager next(m_dir->path(), GuardName);
    // IsSecondInstance() is true even though nothing was confirmed; the name stays with busy.
    QCOMPARE(next.start({"a.html"}, 300), InstanceManager::Outcome::NotAnswering);
    QVERIFY(next.IsSecondInstance());
    QVERIFY(!next.isListening());
    QVERIFY(busy->isListening());
    struct stat after {
    };
    QCOMPARE(::lstat(QFile::encodeName(busy->socketPath()).constData(), &after), 0);
    QCOMPARE(after.st_ino, before.st_ino);

    // What the start sent waits for the busy instance, which reads it once it
    // gets back to its event loop.
    QTRY_COMPARE(busy->ReceivedParameter(), QStringLiteral("a.html"));
    auto result = std::make_shared<SecondStart>();
    auto thread = startSecond(m_dir->path(), {"b.html"}, result);
    QTRY_VERIFY(thread->isFinished());
    QCOMPARE(result->outcome, InstanceManager::Outcome::HandedOver);
    QTRY_COMPARE(busy->ReceivedParameter(), QStringLiteral("b.html"));
}

void TestInstanceManager::busyStartingInstanceIsNotReplaced()
{
    // A first instance still starting (it holds the start-up lock and has not
    // listened yet, and is slow about it) is alive too.
    InstanceManager starting(m_dir->path(), GuardName);
    // Both locks are held in this process and nothing listens. To the next start this looks like a
    // first instance still starting.
    QLockFile startUp(starting.lockPath());
    QVERIFY(startUp.tryLock(0));
    QLockFile owner(starting.ownerLockPath());
    QVERIFY(owner.tryLock(0));

    InstanceManager next(m_dir->path(), GuardName);
    QCOMPARE(next.start({"a.html"}, 300), InstanceManager::Outcome::NotAnswering);
    QVERIFY(!next.isListening());
    // Not even a socket file is made, so the slow first instance can still take its name.
    QVERIFY(!QFileInfo::exists(next.socketPath()));
}

void TestInstanceManager::brokenSenderIsIgnored_data()
{
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<bool>("senderLeaves");

    // Every row is built from this well-formed block, each broken in one way.
    const QByteArray good = InstanceBlock::encodeMessage({"bad.html"});
    QByteArray noFinalNul = good;
    noFinalNul.chop(1);
    // After dropping the last byte, byte 4 is rewritten to the shortened body size, so the size
    // there matches and only the missing NUL is wrong.
    noFinalNul[4] = char(noFinalNul.size() - InstanceBlock::HeaderSize);
    QByteArray oversized = good;
    // Bytes 4 to 7, where the row above writes its size, are overwritten with a value far beyond
    // what the manager accepts.
    oversized[4] = char(0xff);
    oversized[5] = char(0xff);
    oversized[6] = char(0xff);
    oversized[7] = char(0x7f);

    QTest::newRow("block without final NUL") << noFinalNul << false;
    QTest::newRow("length beyond the limit") << oversized << false;
    QTest::newRow("trailing bytes") << good + QByteArray("junk") << false;
    // Only in this row does the sender hang up. In the others the connection stays open, so the
    // manager itself has to close it.
    QTest::newRow("truncated, then gone") << good.left(good.size() - 2) << true;
}

void TestInstanceManager::brokenSenderIsIgnored()
{
    QFETCH(QByteArray, message);
    QFETCH(bool, senderLeaves);

    InstanceManager first(m_dir->path(), GuardName);
    QCOMPARE(first.start({}), InstanceManager::Outcome::FirstInstance);
    int calls = 0;
    first.setInstanceCallback([&] { ++calls; });

    QLocalSocket sender;
    sender.connectToServer(first.socketPath());
    QVERIFY(sender.waitForConnected(2000));
    sender.write(message);
    QVERIFY(sender.waitForBytesWritten(2000));
    QByteArray reply;
    // Collects whatever the manager sends before it closes, to show below that it was not the
    // answer a good hand-over gets.
    connect(&sender, &QLocalSocket::readyRead, this, [&] { reply += sender.readAll(); });
    if (senderLeaves)
        sender.disconnectFromServer();
    // Where the sender does not disconnect, reaching UnconnectedState proves the manager closed
    // the connection.
    QTRY_COMPARE(sender.state(), QLocalSocket::UnconnectedState);
    QVERIFY(reply != InstanceBlock::answer());
    QCOMPARE(calls, 0);
    // A broken block stores nothing and calls nothing.
    QCOMPARE(first.ReceivedParameter(), QString());

    // The guard still serves a proper start afterwards.
    auto result = std::make_shared<SecondStart>();
    auto thread = startSecond(m_dir->path(), {"good.html"}, result);
    QTRY_VERIFY(thread->isFinished());
    QCOMPARE(result->outcome, InstanceManager::Outcome::HandedOver);
    QTRY_COMPARE(calls, 1);
    QCOMPARE(first.ReceivedParameter(), QStringLiteral("good.html"));
}

void TestInstanceManager::privateFolderRefusesOpenRuntimeDir()
{
    const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
    // The guard restores the variable even when a QVERIFY below returns early.
    auto restore = qScopeGuard([&] { qputenv("XDG_RUNTIME_DIR", saved); });

    // With owner-only rwx the folder is taken as it is.
    QVERIFY(QFile::setPermissions(m_dir->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_dir->path()));
    QCOMPARE(InstanceManager::privateFolder(), m_dir->path());

    // Adding read and execute for others makes privateFolder() refuse the folder and make a
    // fallback: a directory owned by the user with no group or other bits.
    QVERIFY(QFile::setPermissions(m_dir->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                     QFile::ReadOther | QFile::ExeOther));
    const QString fallback = InstanceManager::privateFolder();
    QVERIFY(fallback != m_dir->path());
    QVERIFY(!fallback.isEmpty());
    struct stat info {
    };
    QCOMPARE(::lstat(QFile::encodeName(fallback).constData(), &info), 0);
    QVERIFY(S_ISDIR(info.st_mode));
    QCOMPARE(int(info.st_mode & 077), 0);
    QCOMPARE(info.st_uid, ::getuid());
}

void TestInstanceManager::closingRemovesSocket()
{
    QString path;
    QString ownerPath;
    {
        // The scope ends the manager's life, so its destructor runs before the checks below.
        InstanceManager first(m_dir->path(), GuardName);
        QCOMPARE(first.start({}), InstanceManager::Outcome::FirstInstance);
        path = first.socketPath();
        ownerPath = first.ownerLockPath();
        QVERIFY(QFileInfo::exists(path));
        QVERIFY(QFileInfo::exists(ownerPath));
    }
    QVERIFY(!QFileInfo::exists(path));
    QVERIFY(!QFileInfo::exists(ownerPath));
    // current() is cleared on destruction and must not point at the dead manager.
    QCOMPARE(InstanceManager::current(), nullptr);
}

// QCoreApplication is enough, as nothing here uses widgets.
TESSALINE_TEST_MAIN(TestInstanceManager, QCoreApplication)
#include "tst_instancemanager.moc"
