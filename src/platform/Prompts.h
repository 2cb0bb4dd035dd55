#pragma once
// The one way the program asks the user something or tells them something in a
// small modal box: message boxes (caption, text, icon, buttons -> answer) and
// one-line input boxes. The desktop implementation lives in the shell
// (WidgetPrompts); tests install a ScriptedPrompts that answers from a queue and
// records every question, so texts and captions can be checked word for word.

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

enum class PromptIcon { None, Information, Warning, Question, Error };
enum class PromptButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore };
enum class PromptAnswer { None, Ok, Cancel, Yes, No, Retry, Abort, Ignore };

struct MessageRequest {
    QString caption;
    QString text;
    PromptIcon icon = PromptIcon::None;
    PromptButtons buttons = PromptButtons::Ok;
    // The button that Enter presses; None means the first button.
    PromptAnswer defaultButton = PromptAnswer::None;
    // The window that owns the box (a QWidget in the desktop implementation); may be null.
    QPointer<QObject> owner;
};

struct InputRequest {
    QString caption;
    QString prompt;
    QString initialText;
    QPointer<QObject> owner;
    // The typed text is masked (a password).
    bool secret = false;
};

struct InputAnswer {
    bool accepted = false;
    QString text;
};

// The first button of a set, which answers when no default is named.
PromptAnswer firstButton(PromptButtons buttons);
// The answer a box gives when Enter is pressed at once.
PromptAnswer defaultAnswer(const MessageRequest &request);
// The answer closing the box (Esc) gives: Cancel, No or Ok, as the set allows.
PromptAnswer escapeAnswer(PromptButtons buttons);

class PromptService
{
public:
    virtual ~PromptService() = default;
    virtual PromptAnswer messageBox(const MessageRequest &request) = 0;
    // Accepted with the text typed, or not accepted (text then is the initial text).
    virtual InputAnswer inputBox(const InputRequest &request) = 0;

    // Shorthands for the common shapes.
    PromptAnswer message(const QString &caption, const QString &text, PromptIcon icon,
                         PromptButtons buttons = PromptButtons::Ok, QObject *owner = nullptr);
    InputAnswer input(const QString &caption, const QString &prompt, const QString &initialText = QString(),
                      QObject *owner = nullptr);
};

// The process-wide service. Before any is installed, a non-interactive one
// answers every box as Enter would and logs it (a program without a display
// must not hang on a question nobody sees). Every box asked through it is
// counted while it is open (see PromptActivity).
PromptService &prompts();
// Installs a service (not owned) and returns the one it replaces; null restores
// the non-interactive one.
PromptService *setPrompts(PromptService *service);

// Whether a box asked through prompts() is open. Work that must not open a box
// inside another (a file handed over by a later start) waits for allClosed.
class PromptActivity : public QObject
{
    Q_OBJECT
public:
    static PromptActivity *instance();
    // Boxes open now, nested ones included.
    int openCount() const { return m_open; }

signals:
    // The last open box has closed; emitted on the thread that asked it.
    void allClosed();

private:
    friend class PromptOpenScope;
    int m_open = 0;
};

// Answers from a queue and records every request, for tests. An empty queue
// answers as Enter would.
class ScriptedPrompts : public PromptService
{
public:
    PromptAnswer messageBox(const MessageRequest &request) override;
    InputAnswer inputBox(const InputRequest &request) override;

    void queueAnswer(PromptAnswer answer) { m_answers.append(answer); }
    // Runs inside each message box before it answers, as a user who leaves the
    // box standing while other things happen (the event loop may run in it).
    void setWhileOpen(std::function<void(const MessageRequest &)> whileOpen) { m_whileOpen = std::move(whileOpen); }
    void queueInput(bool accepted, const QString &text) { m_inputs.append({accepted, text}); }

    const QList<MessageRequest> &messages() const { return m_messages; }
    const QList<InputRequest> &inputs() const { return m_askedInputs; }
    int pendingAnswers() const { return int(m_answers.size() + m_inputs.size()); }
    void clear();

private:
    QList<PromptAnswer> m_answers;
    QList<InputAnswer> m_inputs;
    QList<MessageRequest> m_messages;
    QList<InputRequest> m_askedInputs;
    std::function<void(const MessageRequest &)> m_whileOpen;
};

// Installs a service for the life of the object, then puts back the previous one.
class ScopedPrompts
{
public:
    explicit ScopedPrompts(PromptService *service) : m_previous(setPrompts(service)) {}
    ~ScopedPrompts() { setPrompts(m_previous); }
    ScopedPrompts(const ScopedPrompts &) = delete;
    ScopedPrompts &operator=(const ScopedPrompts &) = delete;

private:
    PromptService *m_previous;
};
