#include "app/MainWindowStandIn.h"
#include "app/frmSplash.h"
#include "platform/InstanceManager.h"
#include "shell/EditorStartup.h"
#include "shell/VisualEditorRepair.h"
#include "shell/WidgetPrompts.h"
#include "shell/tsEditorConst.h"

#include <QApplication>
#include <QFile>

#include <memory>

int main(int argc, char **argv)
{
    // A later start hands its command line to the running instance and ends
    // before it opens a display, shows anything or reads any settings.
    QStringList parameters;
    for (int i = 1; i < argc; ++i)
        parameters += QFile::decodeName(argv[i]);
    auto guard = std::make_unique<InstanceManager>();
    if (guard->start(parameters) == InstanceManager::Outcome::HandedOver)
        return 0;

    QApplication app(argc, argv);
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
        MainWindowStandIn window(guard.get());
        window.show();
        result = app.exec();
    }
    // The socket goes while the application object still exists.
    guard.reset();
    return result;
}
