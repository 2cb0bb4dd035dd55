#include "app/MainWindowStandIn.h"
#include "app/frmSplash.h"
#include "platform/InstanceManager.h"
#include "shell/EditorStartup.h"
#include "shell/VisualEditorRepair.h"
#include "shell/WidgetPrompts.h"
#include "shell/tsEditorConst.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);

    // A later start hands its command line to the running instance and ends
    // before it shows anything or reads any settings.
    const QStringList parameters = app.arguments().mid(1);
    InstanceManager guard;
    if (guard.start(parameters) == InstanceManager::Outcome::HandedOver)
        return 0;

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

    MainWindowStandIn window(&guard);
    window.show();
    return app.exec();
}
