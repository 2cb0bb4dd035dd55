#pragma once
// The program takes no options of its own: every argument is a file name, even
// one that starts with "-", except Qt's own options (-style fusion, -platform
// offscreen, ...) given before a "--". A "--" ends Qt's options; it is not a
// file name itself, and everything after it is a file name.
//
// The split is made before the application object exists, because a later start
// hands its file names over and ends without one.

#include <QStringList>

namespace CommandLine
{

struct Arguments {
    QStringList qtOptions; // for the application object, in their order, values included
    QStringList fileNames; // as given, not yet resolved
};

// arguments: the command line without the program's own name.
Arguments split(const QStringList &arguments);

} // namespace CommandLine
