#pragma once
// The program's views on the web engine: the visual editor, the preview, the help pages and
// the split live preview. Each is made when its page is first shown, by the web module,
// which is loaded then (see design/WebViews.h).

#include "app/tsEditorForm.h"

EditorViewFactories WebViewFactories();

// What stands in a web view's place when the web module cannot be loaded: a line that
// says why.
QWidget *WebViewUnavailable(const QString &error, QWidget *parent);
