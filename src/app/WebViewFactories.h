#pragma once
// The program's views on the web engine: the visual editor, the preview, the help pages and
// the split live preview. Each is made when its page is first shown.

#include "app/tsEditorForm.h"

EditorViewFactories WebViewFactories();
