/*
 * prompts() always hands out the counting wrapper, which forwards each box to the service
 * installed through setPrompts(). While none is installed, the wrapper forwards to a
 * non-interactive service that logs the question. Each forwarded box holds a PromptOpenScope, so
 * PromptActivity's count covers nested boxes and allClosed fires only when the count falls back to
 * zero. The installed pointer is swapped with one atomic exchange that returns the service it
 * replaces. The free helpers give the Enter and Esc answers of a button set, and ScriptedPrompts
 * answers from queues while recording each request.
 */
#include "platform/Prompts.h"

#include <QDebug>

#include <atomic>

namespace
{

class NonInteractivePrompts : public PromptService
{
public:
    PromptAnswer messageBox(const MessageRequest &request) override
    {
        qWarning().noquote() << "[prompt]" << request.caption << "-" << request.text;
        return defaultAnswer(request);
    }
    InputAnswer inputBox(const InputRequest &request) override
    {
        qWarning().noquote() << "[input]" << request.caption << "-" << request.prompt;
        // The input box is refused, and its text is the initial text, as the interface describes
        // for a box that is not accepted.
        return {false, request.initialText};
    }
};

NonInteractivePrompts nonInteractive;
// Null means that nothing is installed, and installed() then falls back to nonInteractive.
std::atomic<PromptService *> installedService{nullptr};

PromptService &installed()
{
    PromptService *service = installedService.load();
    return service ? *service : nonInteractive;
}

} // namespace

// Counts a box as open for as long as it is asked.
class PromptOpenScope
{
public:
    // The count rises before the box is asked and falls in the destructor, so it also falls when
    // the call ends by an exception. Example: an outer box makes it 1 and a nested one 2; when the
    // nested box closes the count is 1 and nothing is emitted; when the outer box closes the count
    // is 0 and allClosed is emitted.
    PromptOpenScope() { ++PromptActivity::instance()->m_open; }
    ~PromptOpenScope()
    {
        PromptActivity *activity = PromptActivity::instance();
        if (--activity->m_open == 0)
            emit activity->allClosed();
    }
    PromptOpenScope(const PromptOpenScope &) = delete;
    PromptOpenScope &operator=(const PromptOpenScope &) = delete;
};

namespace
{

// What prompts() hands out: the installed service, with each box counted.
class CountingPrompts : public PromptService
{
public:
    PromptAnswer messageBox(const MessageRequest &request) override
    {
        // The scope covers the installed service's whole call, including anything that runs while
        // that service keeps the box open.
        PromptOpenScope open;
        return installed().messageBox(request);
    }
    InputAnswer inputBox(const InputRequest &request) override
    {
        PromptOpenScope open;
        return installed().inputBox(request);
    }
};

CountingPrompts counting;

} // namespace

PromptActivity *PromptActivity::instance()
{
    // A function-local static, built on the first call and shared by every later one.
    static PromptActivity activity;
    return &activity;
}

PromptAnswer firstButton(PromptButtons buttons)
{
    switch (buttons) {
    case PromptButtons::Ok:
    case PromptButtons::OkCancel:
        return PromptAnswer::Ok;
    case PromptButtons::YesNo:
    case PromptButtons::YesNoCancel:
        return PromptAnswer::Yes;
    case PromptButtons::RetryCancel:
        return PromptAnswer::Retry;
    case PromptButtons::AbortRetryIgnore:
        return PromptAnswer::Abort;
    }
    // Reached only for a value outside the enumerators.
    return PromptAnswer::Ok;
}

PromptAnswer defaultAnswer(const MessageRequest &request)
{
    // Example: YesNoCancel with defaultButton None gives firstButton, which is Yes; a named
    // default such as No is returned as it is.
    return request.defaultButton == PromptAnswer::None ? firstButton(request.buttons) : request.defaultButton;
}

PromptAnswer escapeAnswer(PromptButtons buttons)
{
    switch (buttons) {
    case PromptButtons::Ok:
        return PromptAnswer::Ok;
    case PromptButtons::YesNo:
        return PromptAnswer::No;
    case PromptButtons::AbortRetryIgnore:
        return PromptAnswer::Abort;
    default:
        // OkCancel, YesNoCancel and RetryCancel land here.
        return PromptAnswer::Cancel;
    }
}

PromptAnswer PromptService::message(const QString &caption, const QString &text, PromptIcon icon, PromptButtons buttons,
                                    QObject *owner)
{
    MessageRequest r;
    r.caption = caption;
    r.text = text;
    r.icon = icon;
    r.buttons = buttons;
    r.owner = owner;
    return messageBox(r);
}

InputAnswer PromptService::input(const QString &caption, const QString &prompt, const QString &initialText,
                                 QObject *owner)
{
    InputRequest r;
    r.caption = caption;
    r.prompt = prompt;
    r.initialText = initialText;
    r.owner = owner;
    return inputBox(r);
}

PromptService &prompts()
{
    // Callers get the wrapper, not the installed service, so a reference they hold follows later
    // calls to setPrompts().
    return counting;
}

PromptService *setPrompts(PromptService *service)
{
    // The previous service is returned so that ScopedPrompts can put it back.
    return installedService.exchange(service);
}

PromptAnswer ScriptedPrompts::messageBox(const MessageRequest &request)
{
    m_messages.append(request);
    // The hook runs after the request is recorded, so messages() already contains the request
    // while the hook runs.
    if (m_whileOpen)
        m_whileOpen(request);
    if (m_answers.isEmpty())
        return defaultAnswer(request);
    // Queued answers are used in the order they were queued, one per box.
    return m_answers.takeFirst();
}

InputAnswer ScriptedPrompts::inputBox(const InputRequest &request)
{
    m_askedInputs.append(request);
    if (m_inputs.isEmpty())
        return {true, request.initialText};
    return m_inputs.takeFirst();
}

void ScriptedPrompts::clear()
{
    m_answers.clear();
    m_inputs.clear();
    m_messages.clear();
    m_askedInputs.clear();
    // The while-open hook is dropped too, so a later test does not inherit it.
    m_whileOpen = {};
}
