#include "FuzzSupport.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <memory>

// libtidy 5.6 leaks a few bytes on a page that ends inside "<?xml" (a fault of the
// library, not of the program, which releases every document it makes); the leak
// checker of the sanitizer builds is told to pass over what libtidy allocates.
extern "C" const char *__lsan_default_suppressions();
extern "C" const char *__lsan_default_suppressions()
{
    return "leak:libtidy.so\n";
}

namespace Fuzz
{

namespace
{
std::unique_ptr<QTemporaryDir> s_home;
}

void fail(const char *file, int line, const char *condition, const QString &detail)
{
    std::fprintf(stderr, "%s:%d: property failed: %s\n  %s\n", file, line, condition, qPrintable(detail));
    std::fflush(stderr);
    std::abort();
}

void setUp()
{
    if (s_home)
        return;
    static int argc = 1;
    static char name[] = "fuzz";
    static char *argv[] = {name, nullptr};
    if (!QCoreApplication::instance())
        new QCoreApplication(argc, argv);
    s_home = std::make_unique<QTemporaryDir>();
    if (!s_home->isValid()) {
        std::fprintf(stderr, "fuzz: cannot make a temporary folder\n");
        std::abort();
    }
    qputenv("TESSALINE_HOME", QFile::encodeName(s_home->path()));
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        fail(__FILE__, __LINE__, "writeFile", QStringLiteral("cannot write ") + path);
}

QString homeFolder()
{
    setUp();
    return s_home->path();
}

bool linesCoverText(const QStringList &lines, const QString &text, bool (*isBreak)(QChar))
{
    qsizetype at = 0;
    for (const QString &line : lines) {
        for (const QChar c : line)
            if (isBreak(c))
                return false;
        if (QStringView(text).mid(at, line.size()) != line)
            return false;
        at += line.size();
        if (at == text.size()) // a line ended by the text's end is the last and not empty
            return &line == &lines.last() && !line.isEmpty();
        if (!isBreak(text.at(at)))
            return false;
        const bool crLf = text.at(at) == QLatin1Char('\r') && at + 1 < text.size() && text.at(at + 1) == QLatin1Char('\n');
        at += crLf ? 2 : 1;
    }
    return at == text.size();
}

} // namespace Fuzz
