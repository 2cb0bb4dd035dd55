/*
 * Writes and reads the bar layout text and lists the layouts saved in a folder. BarLayoutText
 * writes a [Layout] section with the Base64 dock state and the bar order, then one "[Bar name]"
 * section per bar. ParseBarLayout reads that back line by line, collecting each bar's items and
 * visibility in hashes, and only at the end builds the bars in the order the Bars key gives.
 * ReadBarLayout bounds the file size before parsing.
 */
#include "shell/BarLayouts.h"

#include <QCollator>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <algorithm>

namespace
{
const QByteArray LayoutSection = "[Layout]";
const QString BarSectionPrefix = QStringLiteral("Bar ");
} // namespace

QByteArray BarLayoutText(const BarLayoutFile &layout)
{
    QStringList names;
    for (const BarLayoutFile::Bar &bar : layout.bars)
        names << bar.name;
    QByteArray text = LayoutSection + "\nVersion=1\nState=" + layout.state.toBase64() +
                      "\nBars=" + names.join(QLatin1Char(',')).toUtf8() + '\n';
    for (const BarLayoutFile::Bar &bar : layout.bars)
        text += "[Bar " + bar.name.toUtf8() + "]\nItems=" + bar.items.join(QLatin1Char(',')).toUtf8() +
                "\nVisible=" + (bar.visible ? "1" : "0") + '\n';
    return text;
}

std::optional<BarLayoutFile> ParseBarLayout(const QByteArray &bytes, QString *error)
{
    BarLayoutFile layout;
    // The test is made on trimmed bytes, so leading blank lines or spaces still count as a layout
    // text.
    if (!bytes.trimmed().startsWith(LayoutSection)) {
        // A raw dock state from an earlier version: QMainWindow checks it when it is applied.
        if (bytes.isEmpty()) {
            if (error)
                *error = QStringLiteral("The file is empty.");
            return std::nullopt;
        }
        layout.state = bytes;
        return layout;
    }
    QString section;
    QStringList barOrder;
    QHash<QString, QStringList> items;
    QHash<QString, bool> visible;
    bool stateSeen = false;
    // Section names and keys compare without letter case; lines starting with ";" are comments,
    // and a line with no "=" or with "=" first is skipped.
    for (const QByteArray &raw : bytes.split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            // "[Bar Main]" gives the section "Bar Main"; the lines after it belong to it until the
            // next header.
            section = line.mid(1, line.size() - 2).trimmed();
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals <= 0)
            continue;
        const QString key = line.left(equals).trimmed();
        const QString value = line.mid(equals + 1).trimmed();
        if (section.compare(QLatin1String("Layout"), Qt::CaseInsensitive) == 0) {
            if (key.compare(QLatin1String("State"), Qt::CaseInsensitive) == 0) {
                // A State value that is not valid Base64 is passed over; the last valid State line
                // wins.
                const auto decoded =
                    QByteArray::fromBase64Encoding(value.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
                if (decoded) {
                    layout.state = *decoded;
                    stateSeen = true;
                }
            } else if (key.compare(QLatin1String("Bars"), Qt::CaseInsensitive) == 0) {
                barOrder = value.split(QLatin1Char(','), Qt::SkipEmptyParts);
            }
        } else if (section.startsWith(BarSectionPrefix, Qt::CaseInsensitive) &&
                   key.compare(QLatin1String("Visible"), Qt::CaseInsensitive) == 0) {
            // Any value other than "0" counts as shown.
            visible.insert(section.mid(BarSectionPrefix.size()).trimmed(), value != QLatin1String("0"));
        } else if (section.startsWith(BarSectionPrefix, Qt::CaseInsensitive) &&
                   key.compare(QLatin1String("Items"), Qt::CaseInsensitive) == 0) {
            QStringList list = value.split(QLatin1Char(','), Qt::SkipEmptyParts);
            for (QString &item : list)
                item = item.trimmed();
            // An item of blanks alone names nothing (and would not survive a save).
            list.removeAll(QString());
            // A bar listing 500 items keeps its first 400.
            if (list.size() > BarLayoutMaxItems)
                list = list.mid(0, BarLayoutMaxItems);
            items.insert(section.mid(BarSectionPrefix.size()).trimmed(), list);
        }
    }
    // A text with the [Layout] header but neither a valid State nor any Items section is refused.
    if (!stateSeen && items.isEmpty()) {
        if (error)
            *error = QStringLiteral("The file holds no bar layout.");
        return std::nullopt;
    }
    // Only bars named in Bars that also have an Items section are kept; a bar with no Visible key
    // is shown.
    for (const QString &name : std::as_const(barOrder))
        if (items.contains(name.trimmed()))
            layout.bars.append({name.trimmed(), items.value(name.trimmed()), visible.value(name.trimmed(), true)});
    return layout;
}

std::optional<BarLayoutFile> ReadBarLayout(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return std::nullopt;
    }
    if (file.size() > BarLayoutMaxBytes) {
        if (error)
            *error = QStringLiteral("The file is too large to be a bar layout.");
        return std::nullopt;
    }
    const QByteArray bytes = file.read(BarLayoutMaxBytes + 1);
    // Checked again on what was read, which covers a file that grew after size() was taken.
    if (bytes.size() > BarLayoutMaxBytes) {
        if (error)
            *error = QStringLiteral("The file is too large to be a bar layout.");
        return std::nullopt;
    }
    return ParseBarLayout(bytes, error);
}

QList<BarLayoutEntry> BarLayoutEntries(const QString &folder)
{
    QList<BarLayoutEntry> entries;
    const QFileInfoList files = QDir(folder).entryInfoList({QStringLiteral("*.tb")}, QDir::Files | QDir::Hidden);
    for (const QFileInfo &file : files) {
        const QString fileName = file.fileName();
        // Checked again because the name filter may match letter case differently by platform; the
        // length test drops a file named just ".tb", which would give an empty name.
        if (fileName.size() > 3 && fileName.endsWith(QLatin1String(".tb"), Qt::CaseInsensitive))
            entries.append({fileName.left(fileName.size() - 3), fileName});
    }
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Locale-aware and without letter case; the stable sort keeps directory order among names the
    // collator calls equal, such as "A.tb" and "a.TB".
    std::stable_sort(entries.begin(), entries.end(), [&collator](const BarLayoutEntry &a, const BarLayoutEntry &b) {
        return collator.compare(a.name, b.name) < 0;
    });
    return entries;
}

QStringList BarLayoutNames(const QString &folder)
{
    QStringList names;
    for (const BarLayoutEntry &entry : BarLayoutEntries(folder))
        names << entry.name;
    return names;
}

QString BarLayoutNameProblem(const QString &name)
{
    if (name.trimmed().isEmpty())
        return QStringLiteral("Please type a name for the toolbar layout.");
    // A NUL character gets the same message as "/".
    if (name.contains(QLatin1Char('/')) || name.contains(QChar(0)))
        return QStringLiteral("A toolbar layout name cannot contain \"/\".");
    if (name.startsWith(QLatin1Char('.')))
        return QStringLiteral("A toolbar layout name cannot start with \".\".");
    return QString();
}
