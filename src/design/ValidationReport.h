#pragma once
// The validation service's answer page, shown in a window of ours: no script of the
// answer runs, it reaches no local file (it loads from a private copy of its own, so an
// answer of any size shows), and its links open in the desktop browser (http and https
// only).

#include <QUrl>
#include <QWidget>

#include <functional>

class QWebEnginePage;
class QWebEngineView;

class ValidationReport : public QWidget
{
    Q_OBJECT
public:
    // The answer's bytes as the service sent them; base resolves its relative links.
    ValidationReport(const QByteArray &answer, const QUrl &base, QWidget *owner = nullptr);
    ~ValidationReport() override;
    QWebEngineView *view() const { return m_view; }

    // Where links are opened (the desktop browser unless a test sets otherwise).
    static void setLinkOpener(std::function<void(const QUrl &)> opener);

private:
    QWebEngineView *m_view = nullptr;
    QWebEnginePage *m_page = nullptr;
    QString m_file; // the private copy the page loads, removed with the window
};

// Reads the kept answer file and shows it in a new report window (deleted when closed).
// Null when the file cannot be read.
ValidationReport *ShowValidationReport(const QString &answerFile, const QUrl &base, QWidget *owner);
