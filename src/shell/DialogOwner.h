#pragma once
// Who owns a modal dialog. A window deletes its children with it, so a dialog run with
// exec() must belong to a window that outlives the run: the modal dialog that opened it,
// else the main window. Never the active window as such: that may be a menu, a tool tip
// or a dialog on its way out, which would take the running dialog with it.

#include <QPointer>

class QWidget;

namespace DialogOwner
{

// The window that owns the dialogs no other dialog opened (the program's main window).
// Held weakly: once it is gone, dialogs have no owner.
void setMainWindow(QWidget *window);
QWidget *mainWindow();

// The owner for a modal dialog about to run: the innermost modal dialog now running,
// else the main window, else none (a top-level dialog of its own).
QWidget *owner();

} // namespace DialogOwner

// Holds a window for one run and frees it at the end of the scope, unless something else
// destroyed it meanwhile (then it is neither freed twice nor used: get() is null).
template <class Form> class FormHolder
{
public:
    explicit FormHolder(Form *form) : m_form(form) {}
    ~FormHolder() { delete m_form.data(); }
    FormHolder(const FormHolder &) = delete;
    FormHolder &operator=(const FormHolder &) = delete;

    // Frees the window now.
    void reset()
    {
        delete m_form.data();
        m_form.clear();
    }
    Form *get() const { return m_form.data(); }
    Form *operator->() const { return m_form.data(); }
    Form &operator*() const { return *m_form; }
    explicit operator bool() const { return !m_form.isNull(); }

private:
    QPointer<Form> m_form;
};
