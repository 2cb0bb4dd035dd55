#pragma once
// Shared set-up for every test executable: headless, isolated from the real
// home, and with the shipped data folder of the source tree.

#include <QCoreApplication>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest/QtTest>

// Whether the tests are built with AddressSanitizer, decided here only: GCC says so with a
// macro, clang through __has_feature.
#if defined(__SANITIZE_ADDRESS__)
#define TESSALINE_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TESSALINE_ADDRESS_SANITIZER 1
#endif
#endif
#ifndef TESSALINE_ADDRESS_SANITIZER
#define TESSALINE_ADDRESS_SANITIZER 0
#endif

namespace TestSupport {

// A bound for waits on something the program does in the background (a file-system
// change reaching a list, a picture read for a preview, an animation): a few milliseconds
// here, but seconds on a machine five times slower under a sanitizer and other builds.
// Waits end as soon as the thing happens.
inline constexpr int SlowMachineWaitMs = 30000;

// Points TESSALINE_HOME at a fresh temporary folder for the life of the process.
inline QString isolateHome()
{
    static QTemporaryDir home;
    qputenv("TESSALINE_HOME", home.path().toLocal8Bit());
    QStandardPaths::setTestModeEnabled(true);
    return home.path();
}

} // namespace TestSupport

// Like QTEST_MAIN/QTEST_GUILESS_MAIN, but isolates the program folder first.
#define TESSALINE_TEST_MAIN(TestObject, AppClass)                                                  \
    int main(int argc, char **argv)                                                                \
    {                                                                                              \
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))                                        \
            qputenv("QT_QPA_PLATFORM", "offscreen");                                               \
        TestSupport::isolateHome();                                                                \
        AppClass app(argc, argv);                                                                  \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                   \
        TestObject tc;                                                                             \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        return QTest::qExec(&tc, argc, argv);                                                      \
    }
