#pragma once
// File dialog filters are kept in the "Label|masks|Label|masks" form the program's
// routines build; the desktop's file dialog wants "Label (*.a *.b);;Label (*.c)".

#include <QString>
#include <QStringList>

QString QtFileDialogFilter(const QString &filter);
// The mask list ("*.a;*.b") of each entry QtFileDialogFilter keeps, in its order, so the
// entry a dialog reports as chosen can be found again.
QStringList FileDialogFilterMasks(const QString &filter);
