#pragma once
// File dialog filters are kept in the "Label|masks|Label|masks" form the program's
// routines build; the desktop's file dialog wants "Label (*.a *.b);;Label (*.c)".

#include <QString>

QString QtFileDialogFilter(const QString &filter);
