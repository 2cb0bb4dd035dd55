#pragma once
// The Characters page of the side panel: the entities of the markup characters, then the
// rows of the shipped special-characters table.

#include <QString>

class QTreeWidget;

// Fills the list once per run (later calls do nothing): six fixed rows, then the first
// 64 rows of the table file. Columns: entity, character.
void LoadSpecialCharacters(QTreeWidget *list, const QString &tableFile);
