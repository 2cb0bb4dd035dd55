/*
 * Fills a tree widget with entity and character pairs: six fixed rows, then the rows
 * ReadSpecialCharRows returns from the table file with a limit of 64.
 */
#include "shell/CharactersList.h"

#include "core/CharacterEntities.h"

#include <QTreeWidget>

namespace
{
const char LoadedProperty[] = "specialCharsLoaded";
}

void LoadSpecialCharacters(QTreeWidget *list, const QString &tableFile)
{
    if (!list || list->property(LoadedProperty).toBool())
        return;
    // The flag lives on the widget itself and is set before any row goes in, so each list widget
    // is filled at most once, whatever the file holds.
    list->setProperty(LoadedProperty, true);
    const auto add = [list](const QString &entity, const QString &character) {
        new QTreeWidgetItem(list, {entity, character});
    };
    add(QStringLiteral("&lt;"), QStringLiteral("<"));
    add(QStringLiteral("&gt;"), QStringLiteral(">"));
    add(QStringLiteral("&amp;"), QStringLiteral("&"));
    add(QStringLiteral("&quot;"), QStringLiteral("\""));
    add(QStringLiteral("&nbsp;"), QStringLiteral("(space)"));
    // The em dash by its code point: the Windows-1252 number 151 is a C1 control in HTML.
    add(QStringLiteral("&#8212;"), QString(QChar(0x2014)));
    const QList<SpecialCharRow> rows = ReadSpecialCharRows(tableFile, 64);
    for (const SpecialCharRow &row : rows)
        add(row.entity, row.character);
}
