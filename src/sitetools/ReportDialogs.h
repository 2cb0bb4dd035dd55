#pragma once
// What the two page reports' dialogs share: their Close button and how they are shown.

class QDialog;
class QHBoxLayout;
class QPushButton;

// A default "Close" button at the end of the row (Enter and Escape close the dialog).
QPushButton *addReportCloseButton(QDialog *dialog, QHBoxLayout *row);

// Shows the report modally; when its page could not be read (loaded false) the user is
// told first, and the dialog shows what it has.
void runReport(QDialog &form, bool loaded);
