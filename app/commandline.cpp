// Kelmora: the command line, read with the toolkit's parser.
#include "app/commandline.h"

#include <QDir>
#include <QFileInfo>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <span>
#include <system_error>

#include "core/batgen.h"
#include "core/batsave.h"
#include "core/gammatext.h"
#include "core/optiontables.h"
#include "projectinfo.h"
#include "ui/platform/systemtext.h"

namespace {

using kelmora::tweakset;

// Each option says what the window's caption means, and the line it writes.
struct switchoption {
    const char* name;
    bool tweakset::*box;
    const char* help;
};
const std::array<switchoption, 8> switches{{
    {"no-logo", &tweakset::spinnchk,
        "Switch the spinning 3Dfx logo off at the start of a game (the box \"Spinning 3Dfx logo\": "
        "SET FX_GLIDE_NO_SPLASH=1)."},
    {"no-textures", &tweakset::textchk,
        "Draw without textures (the box \"Disable textures\": SET SST_TEXMAP_DISABLE=1)."},
    {"fast-memory", &tweakset::memchk, "Use fast memory timing (the box \"Fast memory\": SET SST_FASTMEM=1)."},
    {"fast-pci-read", &tweakset::pcichk,
        "Use fast reads over the PCI bus (the box \"Fast PCI read\": SET SST_FASTPCIRD=1)."},
    {"blurry-screen", &tweakset::blurchk,
        "Smooth the picture with the video filter, which blurs it (the box \"Blurry screen\": "
        "SET SST_VIDEO_FILTER_THRESHOLD=65535)."},
    {"light-effects", &tweakset::lightchk,
        "Set the video back porch to 1 (the box \"Light effects\": SET SST_BACKPORCH=1)."},
    {"no-vsync", &tweakset::vsyncchk,
        "Do not wait for the vertical sync: faster, but the picture may tear (the box \"Disable VSync\": "
        "SET SST_VSYNC=0)."},
    {"24bpp", &tweakset::bppchk,
        "Send the picture to the screen at 24 bits per pixel (the box \"Enable 24bpp\": SET SST_VIDEO_24BPP=1)."},
}};

struct gammaoption {
    const char* name;
    bool tweakset::*box;
    std::string tweakset::*text;
    const char* help;
};
const std::array<gammaoption, 4> gammas{{
    {"gamma", &tweakset::gchk, &tweakset::gtxt, "Set the overall gamma to V (the box \"Set Gamma\": SET SST_GAMMA=V)."},
    {"red-gamma", &tweakset::redgchk, &tweakset::redgtxt,
        "Set the gamma of red to V (the box \"Red Gamma\": SET SST_RGAMMA=V)."},
    {"green-gamma", &tweakset::greengchk, &tweakset::greengtxt,
        "Set the gamma of green to V (the box \"Green Gamma\": SET SST_GGAMMA=V)."},
    {"blue-gamma", &tweakset::bluegchk, &tweakset::bluegtxt,
        "Set the gamma of blue to V (the box \"Blue Gamma\": SET SST_BGAMMA=V)."},
}};

QString latin1(std::string_view text)
{
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

// The values a list option takes, as the user types them: "50 51 53".
QString valuesof(std::span<const kelmora::option> table)
{
    QStringList values;
    for (const kelmora::option& row : table)
        values << latin1(row.value).trimmed();
    return values.join(' ');
}

// The entry of `table` a typed value names; nothing for any other value.
std::optional<int> entryof(std::span<const kelmora::option> table, const QString& value)
{
    const std::optional<int> entry = kelmora::listentry(table, value.toStdString());
    if (!entry || *entry < 0)
        return std::nullopt;
    return entry;
}

void writeerror(const std::string& line)
{
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fputc('\n', stderr);
}

void writeerror(const QString& line)
{
    writeerror(tocodepage(line));
}

// The folder and name the Save window would pass for `path`: the folder as
// typed ("." when there is none) and the name after the last separator, so the
// writer's path and messages are the path as typed.
std::pair<std::string, std::string> savetarget(const QString& path)
{
    const QString qtform = QDir::fromNativeSeparators(path);
    const qsizetype cut = qtform.lastIndexOf('/');
    const QString folder = cut < 0 ? QStringLiteral(".") : qtform.left(cut);
    return {tocodepage(QDir::toNativeSeparators(folder)), tocodepage(QDir::toNativeSeparators(qtform.mid(cut + 1)))};
}

} // namespace

commandline::commandline(const QStringList& arguments)
{
    parser_.setApplicationDescription(
        "Writes Glide driver tweaks for 3dfx Voodoo Graphics cards as a DOS batch file of SET lines.\n"
        "The choices start at Kelmora's start state, then take FILE's, then the options'. Without --print or "
        "--output, Kelmora opens its windows on them.");
    parser_.addPositionalArgument("FILE", "A batch file whose choices Kelmora starts from.", "[FILE]");
    parser_.addOption({{"p", "print"},
        "Write the batch file's bytes, exactly as a save would, to standard output; "
        "no window."});
    parser_.addOption({{"o", "output"},
        "Save the batch file to PATH with the same writer and rules as the Save window; no window.", "PATH"});
    for (const switchoption& option : switches)
        parser_.addOption({option.name, option.help});
    parser_.addOption({"clock",
        "Run the graphics clock at MHZ, one of " + valuesof(kelmora::clocktab)
            + "; 50 is the card's own, above 57 the list warns (the list \"Overklock the card\": SET SST_GRXCLK=MHZ).",
        "MHZ"});
    for (const gammaoption& option : gammas)
        parser_.addOption({option.name, option.help, "V"});
    parser_.addOption({"refresh",
        "Fix the screen refresh rate at HZ, one of " + valuesof(kelmora::refreshtab)
            + " (the box \"Video refresh rate\": SET SST_SCREENREFRESH=HZ).",
        "HZ"});
    parser_.addOption({{"h", "help"}, "Show this help and end."});
    parser_.addOption({{"v", "version"}, "Show Kelmora's version and end."});
    usageerror_ = parser_.parse(arguments) ? check() : parser_.errorText();
}

QString commandline::check() const
{
    if (parser_.positionalArguments().size() > 1)
        return "one batch file at most, not " + parser_.positionalArguments().join(' ');
    if (parser_.isSet("clock") && !entryof(kelmora::clocktab, parser_.value("clock")))
        return "--clock " + parser_.value("clock") + ": the clock in MHz is one of " + valuesof(kelmora::clocktab);
    if (parser_.isSet("refresh") && !entryof(kelmora::refreshtab, parser_.value("refresh")))
        return "--refresh " + parser_.value("refresh") + ": the refresh rate in Hz is one of "
            + valuesof(kelmora::refreshtab);
    for (const gammaoption& option : gammas) {
        const QString value = parser_.value(option.name);
        for (const QChar c : value) {
            if (kelmora::gammarefuses(c.unicode()))
                return QString("--%1 %2: a gamma value holds no line break, no control character and none of "
                               "< > | & ^ %, which would make the SET line do more than set the gamma")
                    .arg(option.name, value);
        }
    }
    return {};
}

bool commandline::wantswindows() const
{
    return usageerror_.isEmpty() && !parser_.isSet("help") && !parser_.isSet("version") && !parser_.isSet("print")
        && !parser_.isSet("output");
}

QString commandline::file() const
{
    const QStringList files = parser_.positionalArguments();
    return files.isEmpty() ? QString() : QFileInfo(files.front()).absoluteFilePath();
}

void commandline::applyoptions(tweakset& choices) const
{
    for (const switchoption& option : switches) {
        if (parser_.isSet(option.name))
            choices.*option.box = true;
    }
    if (parser_.isSet("clock"))
        choices.clockcmb = *entryof(kelmora::clocktab, parser_.value("clock"));
    for (const gammaoption& option : gammas) {
        if (parser_.isSet(option.name)) {
            choices.*option.box = true;
            choices.*option.text = tocodepage(parser_.value(option.name));
        }
    }
    if (parser_.isSet("refresh")) {
        choices.refreshchk = true;
        choices.refreshcmb = *entryof(kelmora::refreshtab, parser_.value("refresh"));
    }
}

bool commandline::readchoices()
{
    choices_ = kelmora::startstate();
    unkept_.clear();
    const QStringList files = parser_.positionalArguments();
    if (!files.isEmpty()) {
        const std::string path = tocodepage(files.front());
        try {
            kelmora::batchchoices read = kelmora::batread(kelmora::batload(path));
            choices_ = read.choices;
            unkept_ = std::move(read.unkept);
        } catch (const std::system_error& error) {
            writeerror(std::string("kelmora: ") + error.what());
            readfailure_ = fromcodepage(error.what());
            return false;
        }
        for (const kelmora::unkeptline& line : unkept_)
            writeerror(path + ':' + std::to_string(line.number) + ": not kept: " + line.text);
    }
    applyoptions(choices_);
    return true;
}

int commandline::save(const std::string& text) const
{
    const auto [folder, name] = savetarget(parser_.value("output"));
    try {
        kelmora::batsave(folder, name, text);
    } catch (const std::system_error& error) {
        writeerror(std::string("kelmora: ") + error.what());
        return 1;
    }
    return 0;
}

int commandline::run()
{
    if (!usageerror_.isEmpty()) {
        writeerror("kelmora: " + usageerror_);
        writeerror(QString("Run \"kelmora --help\" to see the options."));
        return 2;
    }
    if (parser_.isSet("help")) {
        std::fputs(parser_.helpText().toLocal8Bit().constData(), stdout);
        return 0;
    }
    if (parser_.isSet("version")) {
        std::fputs("kelmora " KELMORA_VERSION "\n", stdout);
        return 0;
    }
    if (!readchoices())
        return 1;
    const std::string text = kelmora::batgen(choices_);
    if (parser_.isSet("output") && save(text) != 0)
        return 1;
    if (parser_.isSet("print")) {
        const std::string bytes = text + "\r\n";
        std::fwrite(bytes.data(), 1, bytes.size(), stdout);
        if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
            writeerror(std::string("kelmora: standard output: ") + std::strerror(errno));
            return 1;
        }
    }
    return 0;
}
