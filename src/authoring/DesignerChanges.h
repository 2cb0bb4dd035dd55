#pragma once
// The question a designer asks before a design with unsaved changes goes: on closing it
// (Esc, Cancel, Exit, the close box), on opening another design and on starting a new one.

#include <functional>

class QWidget;

namespace DesignerChanges
{

// Asks "The current file has changed. Do you want to save the changes?" with Yes, No and
// Cancel. Yes runs save, the designer's own save routine (which may ask for a name) and
// returns whether the design is saved now. True when the caller may go on: after No, or
// after Yes once the design was saved; false after Cancel or a save that did not happen.
bool confirmDiscard(QWidget *owner, const std::function<bool()> &save);

} // namespace DesignerChanges
