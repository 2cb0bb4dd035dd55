#pragma once
// Shared by the fuzz targets: a failed property ends the run with a message,
// so libFuzzer keeps the input and the replay test fails.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>

namespace Fuzz
{

[[noreturn]] void fail(const char *file, int line, const char *condition, const QString &detail);

// Once per process: a QCoreApplication (some readers need one) and a private
// settings home, so a target never touches the user's files.
void setUp();

// The program's private folder made by setUp() (TESSALINE_HOME).
QString homeFolder();

// Writes the input to a file the reader under test then opens (plainly: the
// program's own write routine is what some targets check).
void writeFile(const QString &path, const QByteArray &bytes);

// Whether lines are the lines of text, whole and in order: each line stands where the
// previous one's line break ended and is followed by a line break (a character isBreak
// accepts; CR LF counts as one) or, when it is the last and not empty, by the text's end.
// No line holds a break character; a final line break starts no new line.
bool linesCoverText(const QStringList &lines, const QString &text, bool (*isBreak)(QChar));

inline QByteArray bytes(const uint8_t *data, size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
}

} // namespace Fuzz

#define FUZZ_CHECK(condition, detail)                                                                                  \
    do {                                                                                                               \
        if (!(condition))                                                                                              \
            Fuzz::fail(__FILE__, __LINE__, #condition, (detail));                                                      \
    } while (false)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);
