#include "app/MainWindowStandIn.h"

#include "platform/InstanceManager.h"
#include "shell/EditorSettings.h"
#include "shell/EditorStartup.h"
#include "shell/RecentFiles.h"
#include "shell/tsEditorConst.h"

#include <QCloseEvent>
#include <QLabel>
#include <QStatusBar>

#include <cstdio>

namespace
{

// With this set, the window reports on standard output when it is first drawn
// and what later starts hand over, so that scripts can follow a running
// instance.
const char ReportVariable[] = "TESSALINE_REPORT_STARTUP";

void report(const QString &line)
{
    std::fputs(qPrintable(line + QLatin1Char('\n')), stdout);
    std::fflush(stdout);
}

} // namespace

MainWindowStandIn::MainWindowStandIn(InstanceManager *guard, QWidget *parent)
    : QMainWindow(parent), m_guard(guard), m_report(qEnvironmentVariableIsSet(ReportVariable))
{
    setObjectName(QStringLiteral("frmTSEditor"));
    resize(1000, 700);
    m_received = new QLabel(this);
    m_received->setAlignment(Qt::AlignCenter);
    setCentralWidget(m_received);
    statusBar();
    if (m_guard)
        m_guard->setInstanceCallback([this] { OpenInstanceFile(); });
}

MainWindowStandIn::~MainWindowStandIn()
{
    if (m_guard)
        m_guard->setInstanceCallback({});
    SaveRecentFiles();
    // Destroying the settings object writes the general options.
    delete AppSettings;
    AppSettings = nullptr;
}

void MainWindowStandIn::OpenInstanceFile()
{
    if (isMinimized())
        showNormal();
    m_lastReceived = m_guard->ReceivedParameter();
    m_received->setText(m_lastReceived);
    statusBar()->showMessage(m_lastReceived);
    if (m_report)
        report(QStringLiteral("received: ") + m_lastReceived);
}

void MainWindowStandIn::paintEvent(QPaintEvent *event)
{
    QMainWindow::paintEvent(event);
    if (!m_shown) {
        m_shown = true;
        if (m_report)
            report(QStringLiteral("shown"));
    }
}

void MainWindowStandIn::closeEvent(QCloseEvent *event)
{
    SaveStartupSettings();
    QMainWindow::closeEvent(event);
}
