#pragma once
// What several benchmark programs share: the median of their runs, and measuring
// on a private X server.

#include <QByteArray>
#include <QFileInfo>
#include <QString>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <unistd.h>

namespace BenchSupport
{

inline double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Runs inner on a private X server (no window manager, nothing else drawing): the program
// starts itself again under xvfb-run, marked by innerVariable. Without xvfb-run it measures
// on the current display.
inline int runOnPrivateXServer(int argc, char **argv, const char *innerVariable, int (*inner)(int, char **))
{
    if (!qEnvironmentVariableIsSet(innerVariable)) {
        setenv(innerVariable, "1", 1);
        std::vector<char *> command{const_cast<char *>("xvfb-run"), const_cast<char *>("-a"), const_cast<char *>("-s"),
                                    const_cast<char *>("-screen 0 1280x1024x24")};
        const QByteArray self = QFileInfo(QString::fromLocal8Bit(argv[0])).absoluteFilePath().toLocal8Bit();
        command.push_back(const_cast<char *>(self.constData()));
        for (int i = 1; i < argc; ++i)
            command.push_back(argv[i]);
        command.push_back(nullptr);
        execvp("xvfb-run", command.data());
        std::fprintf(stderr, "xvfb-run not available; measuring on DISPLAY=%s\n", getenv("DISPLAY"));
    }
    return inner(argc, argv);
}

} // namespace BenchSupport
