// Measures the one-call ini helpers the way the settings use them: every read
// and every write names the file again. Generates a settings-sized file of
// 12 sections x 40 keys in a temporary folder, then times reads and writes.
// Then ini text written key by key in memory, as a menu design is saved: items
// of six keys in two sections, for 250, 500 and 1000 items (the time per item
// stays flat when writing is linear in the text's size).

#include "platform/IniFile.h"
#include "platform/Ini_Unit.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString path = dir.filePath("bench.ini");
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            return 1;
        QTextStream out(&f);
        for (int s = 0; s < 12; ++s) {
            out << "; section comment " << s << "\r\n[Section" << s << "]\r\n";
            for (int k = 0; k < 40; ++k)
                out << "Key" << k << "=value " << s << '.' << k << "\r\n";
        }
    }

    const int reads = 100000;
    QElapsedTimer t;
    t.start();
    qint64 sum = 0;
    for (int i = 0; i < reads; ++i)
        sum += IniReadString(path, QString("section%1").arg(i % 12), QString("KEY%1").arg(i % 40), QString()).size();
    const double readUs = t.nsecsElapsed() / 1000.0 / reads;

    const int writes = 500;
    t.restart();
    for (int i = 0; i < writes; ++i)
        IniWriteInteger(path, QString("Section%1").arg(i % 12), QString("Key%1").arg(i % 40), i);
    const double writeUs = t.nsecsElapsed() / 1000.0 / writes;

    // Loading and saving the whole settings (about 110 keys) once each.
    t.restart();
    for (int k = 0; k < 110; ++k)
        sum += IniReadInteger(path, QString("Section%1").arg(k % 12), QString("Key%1").arg(k % 40), 0);
    const double loadMs = t.nsecsElapsed() / 1e6;
    t.restart();
    for (int k = 0; k < 110; ++k)
        IniWriteInteger(path, QString("Section%1").arg(k % 12), QString("Key%1").arg(k % 40), k + 1);
    const double saveMs = t.nsecsElapsed() / 1e6;

    QString menuTimes;
    for (const int items : {250, 500, 1000}) {
        t.restart();
        IniText menu(QByteArray("[Options]\r\nMenuFont=Arial\r\n"));
        menu.writeInteger(QStringLiteral("Menus"), QStringLiteral("MenuCount"), items);
        for (int i = 1; i <= items; ++i) {
            const QString n = QString::number(i);
            menu.writeString(QStringLiteral("Menus"), QStringLiteral("Menu_") + n, QStringLiteral("1.") + n);
            menu.writeString(QStringLiteral("MenuData"), QStringLiteral("MenuName_") + n, QStringLiteral("Item ") + n);
            menu.writeString(QStringLiteral("MenuData"), QStringLiteral("MenuText_") + n, QStringLiteral("Text ") + n);
            menu.writeString(QStringLiteral("MenuData"), QStringLiteral("MenuLink_") + n, QStringLiteral("page.html"));
            menu.writeInteger(QStringLiteral("MenuData"), QStringLiteral("MenuHeight") + n, 20);
            menu.writeInteger(QStringLiteral("MenuData"), QStringLiteral("MenuWidth") + n, 120);
        }
        sum += menu.bytes().size();
        menuTimes += QStringLiteral("  %1 items: %2 ms\n").arg(items).arg(t.nsecsElapsed() / 1e6);
    }

    QTextStream(stdout) << "ini file: " << QFile(path).size() << " bytes, 480 keys\n"
                        << "read one key:   " << readUs << " us\n"
                        << "write one key:  " << writeUs << " us\n"
                        << "load 110 keys:  " << loadMs << " ms\n"
                        << "save 110 keys:  " << saveMs << " ms (each key written through)\n"
                        << "menu design written key by key in memory:\n"
                        << menuTimes << "(checksum " << sum << ")\n";
    return 0;
}
