// Kelmora benchmarks: a program of Qt's core alone that does what `kelmora --print`, `--output` and `--version`
// do, to measure the real program's command line against: the same options parsed, the same bytes written.
#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>
#include <fstream>
#include <string>

int main(int argc, char* argv[])
{
    const QCoreApplication application(argc, argv);
    QCommandLineParser parser;
    const QCommandLineOption print{{"p", "print"}, "Print."};
    const QCommandLineOption output{{"o", "output"}, "Save.", "PATH"};
    const QCommandLineOption version{{"v", "version"}, "Version."};
    parser.addOptions({print, output, version});
    for (const char* name : {"no-logo", "no-textures", "fast-memory", "fast-pci-read", "blurry-screen", "light-effects",
             "no-vsync", "24bpp", "help"})
        parser.addOption({name, name});
    for (const char* name : {"clock", "gamma", "red-gamma", "green-gamma", "blue-gamma", "refresh"})
        parser.addOption({name, name, "V"});
    parser.addPositionalArgument("FILE", "A batch file.");
    parser.process(application);
    if (parser.isSet(version)) {
        std::fputs("kelmora\n", stdout);
        return 0;
    }
    const std::string bytes = "\r\nSET SST_GRXCLK=50\r\n";
    if (parser.isSet(output))
        std::ofstream(parser.value(output).toStdString(), std::ios::binary) << bytes;
    if (parser.isSet(print))
        std::fwrite(bytes.data(), 1, bytes.size(), stdout);
    return 0;
}
