#pragma once
// A deliberately small main window that holds the program's place until the
// real editor window exists: it takes hand-overs from later starts, shows what
// it received, and stores the settings when it closes.

#include <QMainWindow>

class InstanceManager;
class QLabel;

class MainWindowStandIn : public QMainWindow
{
    Q_OBJECT
public:
    explicit MainWindowStandIn(InstanceManager *guard, QWidget *parent = nullptr);
    ~MainWindowStandIn() override;

    // The file name the last later start handed over.
    QString lastReceived() const { return m_lastReceived; }

protected:
    void closeEvent(QCloseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void OpenInstanceFile();

    InstanceManager *m_guard = nullptr;
    QLabel *m_received = nullptr;
    QString m_lastReceived;
    bool m_report = false;
    bool m_shown = false;
};
