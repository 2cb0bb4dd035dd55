// Replace All in an open document: a 5 MB page with 10,000 occurrences,
// replaced through the Extended Find and Replace dialog in the code editor.
// Prints the time of the Replace All click (median of a few runs) and checks
// that every occurrence was replaced.
//
// Usage: bench_replaceall [--runs N]   (runs offscreen)

#include "platform/Prompts.h"
#include "shell/DocumentList.h"
#include "shell/SynMemo.h"
#include "sitetools/ReplaceExForm.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QPushButton>

#include <algorithm>
#include <cstdio>
#include <vector>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    int runs = 3;
    const QStringList args = app.arguments();
    const qsizetype at = args.indexOf(QStringLiteral("--runs"));
    if (at >= 0 && at + 1 < args.size())
        runs = qMax(1, args.at(at + 1).toInt());

    // 10,000 lines of about 500 characters, one occurrence in each: about 5 MB.
    const QString filler = QStringLiteral("<p>").append(QString(480, QLatin1Char('x'))).append(QStringLiteral("</p>"));
    QString page;
    for (int i = 0; i < 10000; ++i)
        page += filler + QStringLiteral(" needle\r\n");

    ScriptedPrompts prompts;
    ScopedPrompts scope(&prompts);
    std::vector<double> times;
    bool allReplaced = true;
    for (int r = 0; r < runs; ++r) {
        QWidget window;
        auto *memo = new TSynMemo(&window);
        DocumentList documents(memo, nullptr, &window);
        documents.DocumentNew(false, false, page);
        memo->setText(page);
        TfrmReplaceEx form(&documents, memo, &window);
        form.txtFindText->setPlainText(QStringLiteral("needle"));
        form.txtReplace->setPlainText(QStringLiteral("thread"));
        QElapsedTimer timer;
        timer.start();
        form.btnReplaceAll->click();
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
        const QString text = memo->Text();
        if (text.count(QStringLiteral("needle")) != 0 || text.count(QStringLiteral(" thread")) != 10000) {
            std::printf("left: %lld needle, %lld thread, size %lld\n",
                        static_cast<long long>(text.count(QStringLiteral("needle"))),
                        static_cast<long long>(text.count(QStringLiteral(" thread"))),
                        static_cast<long long>(text.size()));
            allReplaced = false;
        }
    }
    std::sort(times.begin(), times.end());
    std::printf("Replace All of 10,000 occurrences in a %.1f MB page: median %.1f ms over %d runs; %s\n",
                double(page.size()) / 1e6, times[times.size() / 2], runs,
                allReplaced ? "all replaced" : "NOT all replaced");
    return allReplaced ? 0 : 1;
}
