#include "shell/FileDialogFilter.h"

namespace
{

struct FilterEntry {
    QString label;
    QStringList masks;
};

// The entries that have masks, each mask trimmed.
QList<FilterEntry> filterEntries(const QString &filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QList<FilterEntry> entries;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        FilterEntry entry;
        entry.label = parts.at(i).trimmed();
        // The label's own mask list is replaced by the one the entry really uses; other
        // words in brackets ("JPEG (JPG)") are the label's.
        const qsizetype open = entry.label.lastIndexOf(QLatin1Char('('));
        if (open >= 0 && entry.label.indexOf(QLatin1Char('*'), open) >= 0)
            entry.label = entry.label.left(open).trimmed();
        for (const QString &mask : parts.at(i + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts))
            if (!mask.trimmed().isEmpty())
                entry.masks << mask.trimmed();
        if (!entry.masks.isEmpty())
            entries << entry;
    }
    return entries;
}

} // namespace

QString QtFileDialogFilter(const QString &filter)
{
    QStringList entries;
    for (const FilterEntry &entry : filterEntries(filter)) {
        QStringList masks;
        for (const QString &mask : entry.masks)
            // "*.*" meant every file; here it would hide names without a dot.
            masks << (mask == QLatin1String("*.*") ? QStringLiteral("*") : mask);
        entries << entry.label + QStringLiteral(" (") + masks.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    return entries.join(QStringLiteral(";;"));
}

QStringList FileDialogFilterMasks(const QString &filter)
{
    QStringList masks;
    for (const FilterEntry &entry : filterEntries(filter))
        masks << entry.masks.join(QLatin1Char(';'));
    return masks;
}
