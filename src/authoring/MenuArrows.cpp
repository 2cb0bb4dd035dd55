/*
 * Draws the menu arrows in code and writes them as GIF files. image checks the name against
 * MenuArrowFiles(), reads the shade and direction from it, then fills a triangle; writeAll runs
 * image for each listed name and passes each result to GifWriter.
 */
#include "authoring/MenuArrows.h"

#include "authoring/DHTMLMenuScript.h"
#include "authoring/GifWriter.h"

#include <QColor>
#include <QDir>

namespace MenuArrows
{

QImage image(const QString &fileName)
{
    QString base = fileName;
    if (!MenuArrowFiles().contains(base))
        return QImage();
    base.chop(4); // ".gif"
    const bool dark = base.startsWith(QLatin1String("tridark"));
    const QString direction = base.mid(dark ? 7 : 3); // "", "down" or "left"
    const QColor ink = dark ? QColor(0x00, 0x00, 0x00) : QColor(0xFF, 0xFF, 0xFF);

    // A right-pointing triangle: column x covers rows x .. 9 - x, so the tip is two
    // pixels high in the last column.
    constexpr int Length = 10;
    constexpr int Depth = Length / 2;
    const bool down = direction == QLatin1String("down");
    // A down arrow is 10 wide and 5 high; the right and left arrows are 5 wide and 10 high.
    QImage picture(down ? Length : Depth, down ? Depth : Length, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    for (int x = 0; x < Depth; ++x) {
        for (int y = x; y < Length - x; ++y) {
            // Down swaps the axes so the base lies along the top row; left mirrors the columns so
            // the base sits in column 4 and the tip in column 0.
            if (down)
                picture.setPixelColor(y, x, ink);
            else if (direction == QLatin1String("left"))
                picture.setPixelColor(Depth - 1 - x, y, ink);
            else
                picture.setPixelColor(x, y, ink);
        }
    }
    return picture;
}

bool writeAll(const QString &folder, QString *error)
{
    for (const QString &name : MenuArrowFiles()) {
        // Stops at the first failure; files already written stay in the folder.
        if (!GifWriter::write(image(name), QDir(folder).filePath(name), error))
            return false;
    }
    return true;
}

} // namespace MenuArrows
