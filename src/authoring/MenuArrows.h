#pragma once
// The six small arrows the menu script puts on items that open a sub-menu: pointing
// right (tri.gif, 5 x 10), down (tridown.gif, 10 x 5) and left (trileft.gif, 5 x 10),
// light for dark menus and dark (the tridark ones) for light menus, on a transparent
// ground. The program ships them in its data folder; make_menu_arrows writes them.

#include <QImage>
#include <QString>
#include <QStringList>

namespace MenuArrows
{

// The picture for one of the six file names; a null image for any other name.
QImage image(const QString &fileName);

// Writes the six GIF files into the folder; false with the reason on the first failure.
bool writeAll(const QString &folder, QString *error = nullptr);

} // namespace MenuArrows
