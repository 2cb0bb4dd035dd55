#include "app/frmSplash.h"

#include "shell/tsEditorConst.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QShowEvent>
#include <QSvgRenderer>
#include <QTimer>

namespace {

QPointer<TfrmSplash> s_splash;

const QString SplashPicture = QStringLiteral(":/splash/SPLASH_S2.svg");
const QSize SplashSize(501, 203);

QPixmap splashPixmap(qreal ratio)
{
    QPixmap pixmap(SplashSize * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::black);
    QSvgRenderer renderer(SplashPicture);
    if (renderer.isValid()) {
        QPainter painter(&pixmap);
        renderer.render(&painter, QRectF(QPointF(0, 0), SplashSize));
    }
    return pixmap;
}

} // namespace

// The picture lives in the program's resources, which sit in a static library.
static void initResources()
{
    Q_INIT_RESOURCE(resources);
}

TfrmSplash::TfrmSplash(QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmSplash"));
    setWindowTitle(QStringLiteral("Splash"));
    setAttribute(Qt::WA_DeleteOnClose);
    // The splash alone must not keep the program running once the main window
    // has closed.
    setAttribute(Qt::WA_QuitOnClose, false);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    setAutoFillBackground(true);

    imgSplash = new QLabel(this);
    imgSplash->setObjectName(QStringLiteral("imgSplash"));
    tmMainTimer = new QTimer(this);
    tmMainTimer->setObjectName(QStringLiteral("tmMainTimer"));
    tmMainTimer->setSingleShot(true);
    tmMainTimer->setInterval(DisplayMs);
    connect(tmMainTimer, &QTimer::timeout, this, &TfrmSplash::tmMainTimerTimer);

    FormCreate();
}

TfrmSplash::~TfrmSplash() = default;

TfrmSplash *TfrmSplash::current()
{
    return s_splash.data();
}

void TfrmSplash::FormCreate()
{
    initResources();
    const QScreen *screen = QGuiApplication::primaryScreen();
    imgSplash->setPixmap(splashPixmap(screen ? screen->devicePixelRatio() : 1.0));
    imgSplash->setGeometry(QRect(QPoint(0, 0), SplashSize));
    setFixedSize(SplashSize);
    if (screen)
        move(screen->availableGeometry().center() - rect().center());
}

void TfrmSplash::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The splash's time runs from when it appeared, not from its creation.
    if (!tmMainTimer->isActive() && !event->spontaneous())
        tmMainTimer->start();
}

void TfrmSplash::tmMainTimerTimer()
{
    tmMainTimer->stop();
    hide();
    close();
    if (s_splash == this)
        s_splash.clear();
}

void ShowSplashForm()
{
    if (!s_splash) {
        s_splash = new TfrmSplash;
        // A splash still up when the program ends goes with it.
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, qApp, [] { delete s_splash.data(); });
    }
    s_splash->show();
}

void ShowSplashScreen()
{
    AppTitle = QString::fromLatin1(DefaultAppTitle);
    QGuiApplication::setApplicationDisplayName(AppTitle);
    try {
        ShowSplashForm();
    } catch (...) {
    }
    // Draw it now: the main window is built next, before the event loop runs.
    if (TfrmSplash *splash = TfrmSplash::current()) {
        splash->repaint();
        QCoreApplication::processEvents();
    }
}
