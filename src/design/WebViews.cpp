#include "design/WebViews.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QOpenGLContext>

// Qt's global share context, which WebEngine draws through; Qt makes it at start only
// when asked before the application object exists, and that start-up work (loading the
// OpenGL driver) is what the module is loaded late to avoid.
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext *context);

namespace
{

const WebViews *&registered()
{
    static const WebViews *views = nullptr;
    return views;
}

void prepareSharedContext()
{
    if (QOpenGLContext::globalShareContext() || !QCoreApplication::instance())
        return;
    // Set even when it cannot be made (no OpenGL on this display): WebEngine reads the
    // context without checking for null, and draws in software when it is not valid.
    auto *context = new QOpenGLContext(QCoreApplication::instance());
    context->create();
    qt_gl_set_global_share_context(context);
}

QStringList moduleCandidates()
{
    const QString name = QStringLiteral("tessaline-web.so");
    QStringList candidates{QDir(QCoreApplication::applicationDirPath()).filePath(name)};
#ifdef TESSALINE_INSTALL_MODULE_DIR
    candidates += QDir(QStringLiteral(TESSALINE_INSTALL_MODULE_DIR)).filePath(name);
#endif
    return candidates;
}

} // namespace

void RegisterWebViews(const WebViews *views)
{
    registered() = views;
}

const WebViews *LoadWebViews(QString *error)
{
    if (registered())
        return registered();
    prepareSharedContext();
    QString reasons;
    for (const QString &candidate : moduleCandidates()) {
        if (!QFileInfo::exists(candidate))
            continue;
        // Every symbol is bound at once, so a module that does not fit this program is
        // refused here rather than failing in the middle of some later call.
        QLibrary module(candidate);
        module.setLoadHints(QLibrary::ResolveAllSymbolsHint);
        if (module.load() && registered())
            return registered(); // never unloaded: its views live until the program ends
        reasons += module.errorString() + QLatin1Char('\n');
    }
    if (error)
        *error =
            reasons.isEmpty() ? QStringLiteral("The web module (tessaline-web.so) was not found.") : reasons.trimmed();
    return nullptr;
}
