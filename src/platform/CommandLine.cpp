/*
 * Splits the command line in one pass into arguments for Qt and file names. Each argument's
 * leading dashes are stripped and the rest is compared with three fixed tables: options that take
 * the next argument as their value, switches that stand alone, and prefixes ending in "=" that
 * carry their value joined. Anything else, including an unknown dash argument, becomes a file
 * name, and a "--" sends every later argument to the file names.
 */
#include "platform/CommandLine.h"

#include <QLatin1StringView>

#include <array>

namespace
{

// The options Qt's application objects and the X11 platform take out of the
// command line. Qt accepts each with one or two leading dashes.
constexpr std::array<QLatin1StringView, 16> OptionsWithValue{QLatin1StringView("platform"),
                                                             QLatin1StringView("platformpluginpath"),
                                                             QLatin1StringView("platformtheme"),
                                                             QLatin1StringView("plugin"),
                                                             QLatin1StringView("qwindowgeometry"),
                                                             QLatin1StringView("qwindowtitle"),
                                                             QLatin1StringView("qwindowicon"),
                                                             QLatin1StringView("geometry"),
                                                             QLatin1StringView("title"),
                                                             QLatin1StringView("icon"),
                                                             QLatin1StringView("session"),
                                                             QLatin1StringView("style"),
                                                             QLatin1StringView("stylesheet"),
                                                             QLatin1StringView("display"),
                                                             QLatin1StringView("name"),
                                                             QLatin1StringView("visual")};

// Switches take no value; the argument alone goes to Qt.
constexpr std::array<QLatin1StringView, 5> Switches{QLatin1StringView("reverse"), QLatin1StringView("widgetcount"),
                                                    QLatin1StringView("testability"), QLatin1StringView("nograb"),
                                                    QLatin1StringView("dograb")};

// Options that carry their value after "=".
constexpr std::array<QLatin1StringView, 3> OptionsWithJoinedValue{
    QLatin1StringView("qmljsdebugger="), QLatin1StringView("style="), QLatin1StringView("stylesheet=")};

// The option's name without its dashes, or empty when the argument is no option form.
QString optionName(const QString &argument)
{
    // "--" is tested first, so "--style" gives "style" and not "-style"; a bare "-" gives an empty
    // name and stays a file name.
    if (argument.startsWith(QLatin1String("--")))
        return argument.mid(2);
    if (argument.startsWith(QLatin1Char('-')))
        return argument.mid(1);
    return {};
}

// Exact, case-sensitive comparison: "Style" matches nothing and becomes a file name.
template <std::size_t N> bool isOneOf(const QString &name, const std::array<QLatin1StringView, N> &names)
{
    for (const QLatin1StringView &candidate : names) {
        if (name == candidate)
            return true;
    }
    return false;
}

// A prefix match, so "style=fusion" matches "style="; the value after "=" is not checked.
template <std::size_t N> bool startsWithOneOf(const QString &name, const std::array<QLatin1StringView, N> &prefixes)
{
    for (const QLatin1StringView &prefix : prefixes) {
        if (name.startsWith(prefix))
            return true;
    }
    return false;
}

} // namespace

namespace CommandLine
{

Arguments split(const QStringList &arguments)
{
    Arguments result;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        // Only an argument that is exactly "--" ends the options; everything after it is copied as
        // is, even "-style".
        if (argument == QLatin1String("--")) {
            result.fileNames += arguments.mid(i + 1);
            break;
        }
        const QString name = optionName(argument);
        // An option that wants a value but comes last is no option: Qt leaves it
        // too, so it stays a file name.
        if (!name.isEmpty() && isOneOf(name, OptionsWithValue) && i + 1 < arguments.size()) {
            // The value is taken unchecked, so "-style -reverse" hands "-reverse" to Qt as the
            // style name, not as a switch.
            result.qtOptions << argument << arguments.at(i + 1);
            ++i;
        } else if (!name.isEmpty() && (isOneOf(name, Switches) || startsWithOneOf(name, OptionsWithJoinedValue))) {
            result.qtOptions << argument;
        } else {
            // An unknown option such as "-x" stays a file name, as given.
            result.fileNames << argument;
        }
    }
    return result;
}

} // namespace CommandLine
