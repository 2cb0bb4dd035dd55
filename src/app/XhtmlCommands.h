#pragma once
// The Document menu's conversion to XHTML and its result panes: libtidy's messages on the
// Messages page, the converted page on the Conversion Output page, and the button that
// copies it into the document it came from.

class TfrmTSEditor;

void RegisterXhtmlCommands(TfrmTSEditor &window);
