// Writes the menu script's six arrow pictures into a folder (the sources' data/ when
// they change):  make_menu_arrows <folder>

#include "authoring/MenuArrows.h"

#include <QGuiApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_menu_arrows <folder>\n");
        return 2;
    }
    QGuiApplication app(argc, argv);
    QString error;
    if (!MenuArrows::writeAll(QString::fromLocal8Bit(argv[1]), &error)) {
        std::fprintf(stderr, "make_menu_arrows: %s\n", qPrintable(error));
        return 1;
    }
    return 0;
}
