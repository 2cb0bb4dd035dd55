#pragma once
// The byte range of the document lines a source editor shows now: the per-view passes
// (spelling marks, embedded style colouring) work on this range only, so their cost does
// not grow with the document.

class QsciScintilla;

struct VisibleRange {
    long firstLine = 0;
    long lastLine = 0;
    long from = 0; // first byte of the first line in view
    long to = 0;   // end of the last line in view, its line break included
};

VisibleRange visibleByteRange(QsciScintilla *control);
