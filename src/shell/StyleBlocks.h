#pragma once
// Finding the HTML <style> blocks around a position of the source editor's text.
// Scintilla's HTML lexer leaves a style sheet's content as plain text, so the
// spelling and the style-sheet colours look for the tags themselves.

class QsciScintilla;

namespace StyleBlocks
{

// The style Scintilla's HTML lexer gives a tag.
constexpr int htmlTagStyle = 1;

// How far back the tags are looked for; a style block that opens further up than
// this is not seen.
constexpr long searchLimit = 1024 * 1024;

// Has the lexer style the text up to pos, from where its styling ends; styled text
// is not styled again (SCI_COLOURISE alone would re-style all of the range it is
// given).
void ensureStyledTo(QsciScintilla *control, long pos);

// Position of the nearest opening "<style" tag before pos, or -1. The tag must be
// styled as a tag by the HTML lexer (not inside a comment or a script).
long openingTagBefore(QsciScintilla *control, long pos);
// Whether pos lies inside a <style> block.
bool inside(QsciScintilla *control, long pos);

} // namespace StyleBlocks
