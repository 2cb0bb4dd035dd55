#include "core/CharacterEntities.h"

#include <QFile>

namespace
{

// Length in UTF-16 units of the line's first code point.
qsizetype firstCodePointLength(const QString &line)
{
    if (line.isEmpty())
        return 0;
    return line.size() > 1 && line.at(0).isHighSurrogate() && line.at(1).isLowSurrogate() ? 2 : 1;
}

} // namespace

QString EntityOfLine(const QString &line)
{
    const qsizetype separator = line.indexOf(QLatin1Char(';'), firstCodePointLength(line));
    if (separator < 0)
        return {};
    const qsizetype end = line.indexOf(QLatin1Char(';'), separator + 1);
    if (end < 0)
        return {};
    return line.mid(separator + 1, end - separator);
}

SpecialCharRow ParseSpecialCharRow(const QString &line)
{
    return {line.left(firstCodePointLength(line)), EntityOfLine(line)};
}

QList<SpecialCharRow> ReadSpecialCharRows(const QString &path, int maxRows)
{
    QList<SpecialCharRow> rows;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return rows;
    QString text = QString::fromUtf8(file.readAll());
    text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = text.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.constLast().isEmpty())
        lines.removeLast(); // the final line break ends the last row
    for (const QString &line : std::as_const(lines)) {
        if (maxRows >= 0 && rows.size() >= maxRows)
            break;
        rows.append(ParseSpecialCharRow(line));
    }
    return rows;
}
