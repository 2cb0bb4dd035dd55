/*
 * Turns QtKeychain's asynchronous jobs into blocking calls. read, write and remove each build a
 * job for one entry filed under serviceName() and pass it to run(). run() starts the job, waits in
 * a local event loop until the job finishes or TimeoutMs passes, and maps the job's error onto
 * Status. Without keychain support, each of the three calls returns Unavailable with a fixed
 * message.
 */
#include "platform/Keyring.h"

#include <QEventLoop>
#include <QTimer>

#ifdef TESSALINE_HAVE_KEYCHAIN
#include <qt6keychain/keychain.h>
#endif

namespace Keyring
{
namespace
{

// A keyring that is locked asks the user; that may take a while, but not forever.
constexpr int TimeoutMs = 60000;

#ifdef TESSALINE_HAVE_KEYCHAIN
Result run(QKeychain::Job &job)
{
    // The job lives on the caller's stack, so it must not delete itself. Turning off the insecure
    // fallback keeps a secret from being stored outside the keyring when no keyring is available.
    job.setAutoDelete(false);
    job.setInsecureFallback(false);
    QEventLoop loop;
    // The flag is checked before exec because the job may finish while start() is still running. A
    // quit() sent before the loop runs would be lost, and the wait would last until the time-out.
    bool finished = false;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, [&] {
        finished = true;
        loop.quit();
    });
    // When the timer fires first, finished stays false and the result keeps its default status,
    // Unavailable.
    QTimer::singleShot(TimeoutMs, &loop, &QEventLoop::quit);
    job.start();
    if (!finished)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    Result result;
    if (!finished) {
        result.message = QStringLiteral("The keyring did not answer.");
        return result;
    }
    switch (job.error()) {
    case QKeychain::NoError:
        result.status = Status::Ok;
        break;
    case QKeychain::EntryNotFound:
        result.status = Status::NotFound;
        break;
    default:
        result.status = Status::Unavailable;
        result.message = job.errorString();
        break;
    }
    return result;
}
#endif

} // namespace

QString serviceName()
{
    return QStringLiteral("Tessaline HTML Editor server profiles");
}

Result read(const QString &key)
{
#ifdef TESSALINE_HAVE_KEYCHAIN
    QKeychain::ReadPasswordJob job(serviceName());
    job.setKey(key);
    Result result = run(job);
    // The secret is taken only on Ok; on NotFound or a failure it stays empty.
    if (result.status == Status::Ok)
        result.secret = job.textData();
    return result;
#else
    Q_UNUSED(key);
    return {Status::Unavailable, {}, QStringLiteral("This program was built without keyring support.")};
#endif
}

Result write(const QString &key, const QString &secret)
{
#ifdef TESSALINE_HAVE_KEYCHAIN
    QKeychain::WritePasswordJob job(serviceName());
    job.setKey(key);
    job.setTextData(secret);
    return run(job);
#else
    Q_UNUSED(key);
    Q_UNUSED(secret);
    return {Status::Unavailable, {}, QStringLiteral("This program was built without keyring support.")};
#endif
}

Result remove(const QString &key)
{
#ifdef TESSALINE_HAVE_KEYCHAIN
    QKeychain::DeletePasswordJob job(serviceName());
    job.setKey(key);
    return run(job);
#else
    Q_UNUSED(key);
    return {Status::Unavailable, {}, QStringLiteral("This program was built without keyring support.")};
#endif
}

} // namespace Keyring
