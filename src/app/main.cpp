#include "app/WebViewFactories.h"
#include "app/frmSplash.h"
#include "app/tsEditorForm.h"
#include "platform/CommandLine.h"
#include "platform/InstanceManager.h"
#include "shell/EditorStartup.h"
#include "shell/VisualEditorRepair.h"
#include "shell/WidgetPrompts.h"
#include "shell/tsEditorConst.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFile>

#include <cstdio>
#include <memory>
#include <vector>

namespace
{

// With this set, the program reports on standard output when its main window is
// first drawn and what later starts hand over, so that scripts can follow a
// running instance.
const char ReportVariable[] = "TESSALINE_REPORT_STARTUP";

void report(const QString &line)
{
    std::fputs(qPrintable(line + QLatin1Char('\n')), stdout);
    std::fflush(stdout);
}

class FirstPaintReporter : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            report(QStringLiteral("shown"));
        }
        return false;
    }
};

} // namespace

int main(int argc, char **argv)
{
    // A later start hands its command line to the running instance and ends
    // before it opens a display, shows anything or reads any settings.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments += QFile::decodeName(argv[i]);
    const CommandLine::Arguments commandLine = CommandLine::split(arguments);
    const QStringList fileNames = InstanceBlock::resolveFileNames(commandLine.fileNames, QDir::currentPath());
    auto guard = std::make_unique<InstanceManager>();
    switch (guard->start(fileNames)) {
    case InstanceManager::Outcome::HandedOver:
        return 0;
    case InstanceManager::Outcome::NotAnswering: {
        // There is no window to say it in, and opening a second editor on the
        // same files behind the frozen one's back would make two owners.
        QString text =
            QStringLiteral("The running Tessaline HTML Editor does not answer; no second editor was started.\n");
        if (!fileNames.isEmpty())
            text += QStringLiteral("It opens %1 when it answers again.\n").arg(fileNames.constFirst());
        std::fputs(qPrintable(text), stderr);
        return 1;
    }
    case InstanceManager::Outcome::FirstInstance:
        break;
    }

    // Qt sees only its own options, so it can never take a file name for one.
    std::vector<QByteArray> qtArgumentBytes{QByteArray(argv[0])};
    for (const QString &option : commandLine.qtOptions)
        qtArgumentBytes.push_back(QFile::encodeName(option));
    std::vector<char *> qtArgv;
    for (QByteArray &bytes : qtArgumentBytes)
        qtArgv.push_back(bytes.data());
    qtArgv.push_back(nullptr);
    int qtArgc = int(qtArgumentBytes.size());
    QApplication app(qtArgc, qtArgv.data());
    Q_INIT_RESOURCE(resources);
    guard->listen();

    WidgetPrompts::install();
    InitEditorStartup();

    SavedDHTMLEditServer = FixDHTMLEditRegistration();
    if (SavedDHTMLEditServer.isEmpty() && CheckDHTMLEditUpdate()) {
        VisualEditorDisabled = true;
        StartDesignMode = false;
    }

    try {
        ShowSplashScreen();
    } catch (...) {
    }

    int result = 0;
    {
        TfrmTSEditor window(guard.get(), fileNames, WebViewFactories());
        FirstPaintReporter reporter;
        if (!window.codeEditorCreated()) {
            result = 1; // the user has been told why
        } else {
            if (qEnvironmentVariableIsSet(ReportVariable)) {
                window.installEventFilter(&reporter);
                InstanceManager *instances = guard.get();
                instances->setInstanceCallback([&window, instances] {
                    report(QStringLiteral("received: ") + instances->ReceivedParameter());
                    window.OpenInstanceFile();
                });
            }
            window.show();
            result = app.exec();
        }
    }
    // The socket goes while the application object still exists.
    guard.reset();
    return result;
}
