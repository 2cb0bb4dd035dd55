#include "app/WebViewFactories.h"
#include "app/frmSplash.h"
#include "app/tsEditorForm.h"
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
    QStringList parameters;
    for (int i = 1; i < argc; ++i)
        parameters += QFile::decodeName(argv[i]);
    auto guard = std::make_unique<InstanceManager>();
    const QStringList handOver = InstanceBlock::resolveFileNames(parameters, QDir::currentPath());
    if (guard->start(handOver) == InstanceManager::Outcome::HandedOver)
        return 0;

    QApplication app(argc, argv);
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
        TfrmTSEditor window(guard.get(), parameters, WebViewFactories());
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
