#pragma once
// Shared by the fuzz targets: a failed property ends the run with a message,
// so libFuzzer keeps the input and the replay test fails.

#include <QByteArray>
#include <QString>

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
