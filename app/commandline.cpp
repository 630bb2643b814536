// Kelmora: the command line, read with the toolkit's parser.
#include "app/commandline.h"

#include <QCommandLineParser>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <span>
#include <system_error>
#include <type_traits>

#include "core/batdocument.h"
#include "core/batgen.h"
#include "core/batrules.h"
#include "core/batsave.h"
#include "core/fileerror.h"
#include "core/gammatext.h"
#include "core/optiontables.h"
#include "projectinfo.h"
#include "ui/platform/systemtext.h"

namespace {

using kelmora::tweakset;

// The SET line a member's rule writes, with `value` standing for what it sets.
QString setline(auto tweakset::*member, std::string_view value = {})
{
    const auto rule = std::ranges::find_if(kelmora::batrules, [member](const kelmora::batrule& row) {
        if constexpr (std::is_same_v<decltype(member), bool tweakset::*>)
            return row.box == member;
        else if constexpr (std::is_same_v<decltype(member), int tweakset::*>)
            return row.index == member;
        else
            return row.text == member;
    });
    return "SET " + QString::fromLatin1(rule->name) + '=' + QString::fromLatin1(value.empty() ? rule->onvalue : value);
}

// The values a list option takes, as the user types them: "50 51 53".
QString valuesof(std::span<const kelmora::option> table)
{
    QStringList values;
    for (const kelmora::option& row : table)
        values << QString::fromLatin1(row.value).trimmed();
    return values.join(' ');
}

// What the clock list says of its entries: the first is the card's own, and the list warns above the last one it
// does not mark.
QString clockwarning()
{
    const auto unmarked = std::find_if(kelmora::clocktab.rbegin(), kelmora::clocktab.rend(),
        [](const kelmora::option& row) { return !row.text.ends_with("Warning"); });
    return QString("%1 is the card's own, above %2 the list warns")
        .arg(QString::fromLatin1(kelmora::clocktab.front().value), QString::fromLatin1(unmarked->value));
}

// The entry of `table` a typed value names; nothing for any other value.
std::optional<int> entryof(std::span<const kelmora::option> table, const QString& value)
{
    const std::optional<int> entry = kelmora::listentry(table, value.toStdString());
    if (!entry || *entry < 0)
        return std::nullopt;
    return entry;
}

// A box the options tick, and what ticking it does to the game.
struct switchoption {
    const char* name;
    bool tweakset::*box;
    const char* caption;
    const char* does;
};
const std::array<switchoption, 8> switches{{
    {"no-logo", &tweakset::spinnchk, "Spinning 3Dfx logo", "Switch the spinning 3Dfx logo off at the start of a game"},
    {"no-textures", &tweakset::textchk, "Disable textures", "Draw without textures"},
    {"fast-memory", &tweakset::memchk, "Fast memory", "Use fast memory timing"},
    {"fast-pci-read", &tweakset::pcichk, "Fast PCI read", "Use fast reads over the PCI bus"},
    {"blurry-screen", &tweakset::blurchk, "Blurry screen", "Smooth the picture with the video filter, which blurs it"},
    {"light-effects", &tweakset::lightchk, "Light effects", "Set the video back porch to 1"},
    {"no-vsync", &tweakset::vsyncchk, "Disable VSync",
        "Do not wait for the vertical sync: faster, but the picture may tear"},
    {"24bpp", &tweakset::bppchk, "Enable 24bpp", "Send the picture to the screen at 24 bits per pixel"},
}};

struct gammaoption {
    const char* name;
    bool tweakset::*box;
    std::string tweakset::*text;
    const char* caption;
    const char* does;
};
const std::array<gammaoption, 4> gammas{{
    {"gamma", &tweakset::gchk, &tweakset::gtxt, "Set Gamma", "Set the overall gamma to V"},
    {"red-gamma", &tweakset::redgchk, &tweakset::redgtxt, "Red Gamma", "Set the gamma of red to V"},
    {"green-gamma", &tweakset::greengchk, &tweakset::greengtxt, "Green Gamma", "Set the gamma of green to V"},
    {"blue-gamma", &tweakset::bluegchk, &tweakset::bluegtxt, "Blue Gamma", "Set the gamma of blue to V"},
}};

QString helpline(const QString& does, const char* control, const char* caption, const QString& line)
{
    return QString("%1 (the %2 \"%3\": %4).").arg(does, control, caption, line);
}

// The parser and its options, each held so that it is asked directly.
struct options {
    QCommandLineParser parser;
    QCommandLineOption print{
        {"p", "print"}, "Write the batch file's bytes, exactly as a save would, to standard output; no window."};
    QCommandLineOption output{{"o", "output"},
        "Save the batch file to PATH with the same writer and rules as the Save window; no window.", "PATH"};
    std::vector<QCommandLineOption> ticks;
    QCommandLineOption clock{"clock",
        helpline("Run the graphics clock at MHZ, one of " + valuesof(kelmora::clocktab) + "; " + clockwarning(), "list",
            "Overklock the card", setline(&tweakset::clockcmb, "MHZ")),
        "MHZ"};
    std::vector<QCommandLineOption> gammavalues;
    QCommandLineOption refresh{"refresh",
        helpline("Fix the screen refresh rate at HZ, one of " + valuesof(kelmora::refreshtab), "box",
            "Video refresh rate", setline(&tweakset::refreshcmb, "HZ")),
        "HZ"};
    QCommandLineOption help{{"h", "help"}, "Show this help and end."};
    QCommandLineOption version{{"v", "version"}, "Show Kelmora's version and end."};

    options()
    {
        parser.setApplicationDescription(
            "Writes Glide driver tweaks for 3dfx Voodoo Graphics cards as a DOS batch file of SET lines.\n"
            "The choices start at Kelmora's start state, then take FILE's, then the options'. Without --print or "
            "--output, Kelmora opens its windows on them.\n"
            "Exit status: 0 when done; 1 when FILE cannot be read, PATH cannot be saved, standard output takes "
            "nothing or the windows find no display; 2 for a usage error.");
        parser.addPositionalArgument("FILE",
            "A batch file (AUTOEXEC.BAT, a game's launcher) or a DOSBox configuration, whose choices Kelmora "
            "starts from. A save writes it back with only Kelmora's SET lines changed, in a DOSBox configuration "
            "those of [autoexec].",
            "[FILE]");
        parser.addOptions({print, output});
        for (const switchoption& option : switches)
            ticks.emplace_back(option.name, helpline(option.does, "box", option.caption, setline(option.box)));
        for (const gammaoption& option : gammas)
            gammavalues.emplace_back(
                QStringList{option.name}, helpline(option.does, "box", option.caption, setline(option.text, "V")), "V");
        parser.addOptions({ticks.begin(), ticks.end()});
        parser.addOption(clock);
        parser.addOptions({gammavalues.begin(), gammavalues.end()});
        parser.addOptions({refresh, help, version});
    }
};

// Qt's own errors are sentences that quote what was typed ("Unknown option 'x'."); ours read alike.
QString invalidvalue(const QString& option, const QString& value, const QString& rule)
{
    return QString("Invalid value '%1' for '--%2': %3.").arg(value, option, rule);
}

std::variant<request, usageerror> readrequest(const options& line)
{
    const QCommandLineParser& parser = line.parser;
    request asked;
    const QStringList files = parser.positionalArguments();
    if (files.size() > 1)
        return usageerror{QString("Unexpected argument '%1': Kelmora takes one batch file at most.").arg(files[1])};
    if (!files.isEmpty())
        asked.file = files.front();
    asked.print = parser.isSet(line.print);
    if (parser.isSet(line.output))
        asked.output = parser.value(line.output);
    for (std::size_t at = 0; at < switches.size(); ++at) {
        if (parser.isSet(line.ticks[at]))
            asked.ticked.push_back(switches[at].box);
    }
    if (parser.isSet(line.clock)) {
        asked.clock = entryof(kelmora::clocktab, parser.value(line.clock));
        if (!asked.clock)
            return usageerror{invalidvalue(
                "clock", parser.value(line.clock), "the clock in MHz is one of " + valuesof(kelmora::clocktab))};
    }
    for (std::size_t at = 0; at < gammas.size(); ++at) {
        if (!parser.isSet(line.gammavalues[at]))
            continue;
        const QString value = parser.value(line.gammavalues[at]);
        if (std::ranges::any_of(value, [](QChar c) { return kelmora::gammarefuses(c.unicode()); }))
            return usageerror{invalidvalue(gammas[at].name, value, QString::fromLatin1(kelmora::gammarule))};
        asked.gammas.push_back({gammas[at].box, gammas[at].text, tocodepage(value)});
    }
    if (parser.isSet(line.refresh)) {
        asked.refresh = entryof(kelmora::refreshtab, parser.value(line.refresh));
        if (!asked.refresh)
            return usageerror{invalidvalue("refresh", parser.value(line.refresh),
                "the refresh rate in Hz is one of " + valuesof(kelmora::refreshtab))};
    }
    return asked;
}

void writeerror(const std::string& line)
{
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fputc('\n', stderr);
}

// Writes `bytes` to standard output; false, with the reason on standard error, when they did not all arrive.
bool printed(const std::string& bytes)
{
    errno = 0;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size();
    const int writeerrno = errno;
    if (written && std::fflush(stdout) == 0)
        return true;
    const int cause = written ? errno : writeerrno;
    writeerror(std::string("kelmora: standard output: ") + std::strerror(cause != 0 ? cause : EIO));
    return false;
}

// What goes to the streams comes before the save, and the save is the last thing done: a run that
// could not show what it was asked to (the batch file's bytes, the lines of FILE named) saves
// nothing and ends with status 1, and a save that succeeded ends the run with status 0.
int run(const request& asked)
{
    std::string bytes;
    try {
        const startchoices read = readchoices(asked);
        // The lines named are written unbuffered: a stream that took none of them says so.
        if (!read.unshown.empty() && std::ferror(stderr))
            return 1;
        bytes = kelmora::savedbytes(read.file ? &*read.file : nullptr, read.choices);
    } catch (const std::system_error& error) {
        complain(error.what());
        return 1;
    }
    if (asked.print && !printed(bytes)) {
        if (asked.output)
            complain(
                tocodepage(*asked.output) + ": not saved, as the batch file's bytes did not reach standard output");
        return 1;
    }
    if (asked.output) {
        try {
            kelmora::batwrite(tocodepage(*asked.output), bytes);
        } catch (const std::system_error& error) {
            complain(error.what());
            return 1;
        }
    }
    return 0;
}

} // namespace

commandline parsecommandline(const QStringList& arguments)
{
    options line;
    if (!line.parser.parse(arguments))
        return usageerror{line.parser.errorText()};
    if (line.parser.isSet(line.help))
        return helprequest{};
    if (line.parser.isSet(line.version))
        return versionrequest{};
    return std::visit([](auto&& read) -> commandline { return std::move(read); }, readrequest(line));
}

tweakset applyoptions(const request& asked, tweakset choices)
{
    for (bool tweakset::*box : asked.ticked)
        choices.*box = true;
    if (asked.clock)
        choices.clockcmb = *asked.clock;
    for (const gammachoice& gamma : asked.gammas) {
        choices.*gamma.box = true;
        choices.*gamma.text = gamma.value;
    }
    if (asked.refresh) {
        choices.refreshchk = true;
        choices.refreshcmb = *asked.refresh;
    }
    return choices;
}

startchoices readchoices(const request& asked)
{
    startchoices read{kelmora::startstate(), {}, {}};
    if (!asked.file.isEmpty()) {
        const std::string path = tocodepage(asked.file);
        read.file = kelmora::opendocument(kelmora::batload(path));
        read.choices = read.file->read.choices;
    }
    read.choices = applyoptions(asked, read.choices);
    if (read.file) {
        read.unshown = kelmora::unshown(*read.file, read.choices);
        for (const kelmora::unshownline& line : read.unshown)
            writeerror(kelmora::filemessage(
                tocodepage(asked.file) + ':' + std::to_string(line.number), line.text + ": " + kelmora::instead(line)));
    }
    return read;
}

// Spelt out here, as the values and names a usage error quotes are the user's.
void complain(const std::string& message)
{
    writeerror("kelmora: " + kelmora::spelt(message));
}

int runwithoutwindows(const commandline& line)
{
    if (const auto* error = std::get_if<usageerror>(&line)) {
        complain(tocodepage(error->message));
        writeerror("Run \"kelmora --help\" to see the options.");
        return 2;
    }
    // Asked of the parser now, with the application alive: the help names the program from it.
    if (std::holds_alternative<helprequest>(line))
        return printed(options().parser.helpText().toLocal8Bit().toStdString()) ? 0 : 1;
    if (std::holds_alternative<versionrequest>(line))
        return printed("kelmora " KELMORA_VERSION "\n") ? 0 : 1;
    return run(std::get<request>(line));
}
