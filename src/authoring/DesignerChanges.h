#pragma once
// The question a designer asks before a design with unsaved changes goes: on closing it
// (Esc, Cancel, Exit, the close box), on opening another design and on starting a new one.

#include <functional>

class QWidget;

namespace DesignerChanges
{

// While changed() holds, asks "The current file has changed. Do you want to save the changes?"
// with Yes, No and Cancel. Yes runs save, the designer's own save routine (which may ask for a
// name). True when the caller may go on: nothing was changed, the answer was No, or it was Yes
// and the design is saved now; false after Cancel or a save that did not happen.
bool confirmDiscard(QWidget *owner, const std::function<bool()> &changed, const std::function<void()> &save);

} // namespace DesignerChanges
