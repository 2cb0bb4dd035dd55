#pragma once
// The splash window shown while the main window is being built.

#include <QWidget>

class QLabel;
class QTimer;

class TfrmSplash : public QWidget
{
    Q_OBJECT
public:
    // How long the splash stays once it has appeared.
    static constexpr int DisplayMs = 5000;

    explicit TfrmSplash(QWidget *parent = nullptr);
    ~TfrmSplash() override;

    // The one splash on screen, or null when none is shown.
    static TfrmSplash *current();

    QLabel *imgSplash = nullptr;
    QTimer *tmMainTimer = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormCreate();
    void tmMainTimerTimer();
};

// Sets the application title and shows the splash at once.
void ShowSplashScreen();
// Creates the splash when there is none and shows it.
void ShowSplashForm();
