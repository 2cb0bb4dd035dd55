// Writes the window library's default pictures, closebox.gif and resize_blue.gif, into the
// folder given (data/Samples/img in the sources).

#include "authoring/DWindowImages.h"
#include "authoring/GifWriter.h"

#include <QCoreApplication>
#include <QDir>
#include <QTextStream>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    QTextStream err(stderr);
    // Exactly one argument, the target folder, is accepted. Anything else prints usage and exits
    // with 2, which keeps it apart from the 1 returned when a write fails.
    if (args.size() != 2) {
        err << "usage: make_dwindow_images <folder>\n";
        return 2;
    }
    const QDir folder(args.at(1));
    const struct {
        const char *name;
        QImage image;
    } pictures[] = {{"closebox.gif", DWindowImages::closeBox()}, {"resize_blue.gif", DWindowImages::resizeBox()}};
    // The loop stops at the first failed write, so a failed closebox.gif leaves resize_blue.gif
    // unwritten; the path and the writer's error go to stderr.
    for (const auto &picture : pictures) {
        QString error;
        const QString path = folder.filePath(QString::fromLatin1(picture.name));
        if (!GifWriter::write(picture.image, path, &error)) {
            err << path << ": " << error << "\n";
            return 1;
        }
    }
    return 0;
}
