// The ini reader and writer: a value written reads back as written, the lines
// the write does not touch stay as they were, and a write that fails leaves
// the file alone.

#include "FuzzSupport.h"

#include "platform/IniFile.h"

#include <QDir>
#include <QFile>

namespace
{

QList<QByteArray> linesOf(const QByteArray &bytes)
{
    QList<QByteArray> lines = bytes.split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (QByteArray &line : lines)
        if (line.endsWith('\r'))
            line.chop(1);
    return lines;
}

bool isSubsequence(const QList<QByteArray> &part, const QList<QByteArray> &whole)
{
    qsizetype at = 0;
    for (const QByteArray &line : whole)
        if (at < part.size() && part.at(at) == line)
            ++at;
    return at == part.size();
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input = Fuzz::bytes(data, size);
    const QString path = QDir(Fuzz::homeFolder()).filePath(QStringLiteral("fuzz.ini"));
    Fuzz::writeFile(path, input);
    IniFile::clearCache();
    IniFile ini(path);

    // Every key the reader lists can be read, and its section exists.
    const QStringList sections = ini.sections();
    for (const QString &section : sections) {
        FUZZ_CHECK(ini.sectionExists(section), section);
        for (const QString &key : ini.keys(section))
            FUZZ_CHECK(ini.valueExists(section, key), section + QLatin1Char('/') + key);
    }

    // A value of printable characters taken from the input.
    QString value;
    for (const char c : input.left(24))
        if (c > ' ' && c < 127)
            value += QLatin1Char(c);
    const QString section = sections.isEmpty() ? QStringLiteral("Fuzz") : sections.first();
    const QString key = QStringLiteral("FuzzKey");
    const bool existed = ini.valueExists(section, key);
    if (!ini.writeString(section, key, value)) {
        FUZZ_CHECK(fileBytes(path) == input, QStringLiteral("a failed write changed the file"));
        return 0;
    }
    IniFile::clearCache();
    IniFile again(path);
    FUZZ_CHECK(again.readString(section, key, QStringLiteral("(missing)")) == value,
               QStringLiteral("wrote \"%1\", read \"%2\"").arg(value, again.readString(section, key)));
    if (!existed)
        FUZZ_CHECK(isSubsequence(linesOf(input), linesOf(fileBytes(path))),
                   QStringLiteral("a line the write did not touch was lost or changed"));
    for (const QString &other : sections)
        FUZZ_CHECK(again.sectionExists(other), other);
    return 0;
}
