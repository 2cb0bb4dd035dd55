#pragma once
// The markup of the style sheet wizard, the style prompt, the page transition wizard and
// the comment dialog, as plain functions of the dialogs' values: the forms only fill the
// structs below, so what they write is tested without a window.

#include <QColor>
#include <QString>

#include <array>
#include <optional>

// An editable drop-down list: an entry picked from the list, or text typed into it.
struct ListChoice {
    bool entrySelected = false;
    QString text; // the entry's text when one is selected, else what was typed

    static ListChoice entry(const QString &text) { return {true, text}; }
    static ListChoice typed(const QString &text) { return {false, text}; }
};

// The value an editable list gives: the selected entry, else the typed text when it is not
// blank (kept untrimmed), else none (the property is left out).
std::optional<QString> ListValue(const ListChoice &choice);

// A font family name as CSS takes it: names that are valid unquoted (words of letters,
// digits and hyphens, none starting with a digit) stay as they are, others are quoted
// with the quote given (the quote and backslashes escaped).
QString CssFontFamilyName(const QString &name, QChar quote = QLatin1Char('"'));

// A location for url(): as typed, unless it holds characters an unquoted url() cannot
// (blanks, quotes, parentheses, backslashes); then quoted with the quote given.
QString CssUrlText(const QString &location, QChar quote = QLatin1Char('"'));

struct CssChoices {
    // Font
    QString font1; // empty: the list's empty entry
    QString font2;
    QString generic; // as typed or chosen
    enum class SizeMode { Absolute, Relative, Pixels, Percentage } sizeMode = SizeMode::Absolute;
    QString absoluteSize; // the list's text, written unchanged when not empty
    QString relativeSize;
    ListChoice pixelSize;
    ListChoice percentSize;
    ListChoice weight; // a selected entry gives its first three characters ("700")
    ListChoice style;
    ListChoice decoration;
    ListChoice transform;
    ListChoice variant;

    // Colour and background
    std::optional<QColor> foreColor; // none: "None"
    std::optional<QColor> backColor;
    QString image; // as typed; empty after trimming leaves the whole image block out
    ListChoice repeat;
    ListChoice attachment;
    enum class PositionMode { Default, Percentage, Absolute, Keyword } positionMode = PositionMode::Default;
    int positionX = 0;
    int positionY = 0;
    QString keywordX = QStringLiteral("center");
    QString keywordY = QStringLiteral("center");

    // Alignment
    enum class IndentMode { Default, Length, Percentage } indentMode = IndentMode::Default;
    int indent = 0;
    enum class LineHeightMode { Default, Multiplier, Length, Percentage } lineHeightMode = LineHeightMode::Default;
    int lineHeight = 0;
    bool vertical = false;
    bool verticalPercentage = false; // else the keyword
    QString verticalKeyword = QStringLiteral("middle");
    int verticalPercent = 0;
    ListChoice horizontal;
    bool wordSpacingOn = false;
    int wordSpacing = 0;
    bool letterSpacingOn = false;
    int letterSpacing = 0;
    ListChoice floatSide;
    ListChoice clear;

    // Margins (left, right, top, bottom, width, height) and padding (left, right, top, bottom)
    enum class LengthMode { Absolute, Percentage, Auto };
    struct LengthGroup {
        bool on = false;
        LengthMode mode = LengthMode::Absolute;
        int value = 0;
    };
    std::array<LengthGroup, 6> margins;
    std::array<LengthGroup, 4> paddings;

    // Borders (left, right, top, bottom)
    enum class BorderWidthMode { Absolute, Percentage, Fixed };
    struct BorderGroup {
        bool on = false;
        BorderWidthMode widthMode = BorderWidthMode::Absolute;
        int width = 0;
        QString fixedWidth; // "none", "thin", "medium", "thick"; empty when none is chosen
        QString style;      // empty when none is chosen
        std::optional<QColor> color;
    };
    std::array<BorderGroup, 4> borders;
};

// Where the declarations go: a rule of a style sheet, or the value of a double-quoted
// style attribute (CSS strings then take single quotes and the text is escaped for the
// attribute, so that the tag stays whole).
enum class CssPlace { StyleSheet, StyleAttribute };

// The declarations of every page in order (font, colour and background, alignment,
// margins, padding, borders), each prefix + name + ": " + value + ";", with nothing
// between them.
QString BuildCssDeclarations(const CssChoices &choices, const QString &prefix = QString(),
                             CssPlace place = CssPlace::StyleSheet);

// The selector of the style prompt: "." and the class name, or the tag in lower case.
QString StyleRuleSelector(bool isClass, const QString &classOrTag);

// The page transition meta tag. effect is one of TransitionEffects(); direction one of
// TransitionDirections(effect) (ignored for the effects without directions).
QString BuildTransitionTag(const QString &event, const QString &duration, const QString &effect,
                           const QString &direction);
QStringList TransitionEffects();
QStringList TransitionDirections(const QString &effect);
// The revealTrans transition number; -1 for "Blend" and unknown pairs.
int TransitionNumber(const QString &effect, const QString &direction);

// An HTML comment around the text, trailing line breaks removed.
QString BuildComment(const QString &text);
// Whether the text would end the comment early.
bool CommentTextEndsComment(const QString &text);
