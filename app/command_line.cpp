/*
 * Turns the argument list into a CommandLine: the action, the text to print for it, and the launch
 * options. The help text comes from the kOptions table, while the parser also knows the unlisted
 * start-up probe. A parse failure is checked first, then a stray positional argument. After that,
 * help wins over version, and an --app-folder with an empty value is checked last.
 */
#include "app/command_line.h"

#include <QCommandLineParser>

namespace km::ui {

namespace {

// One help entry: each spelling of the option, the placeholder for its value, and its help line.
struct OptionText {
    QStringList names;
    const char* value; // null: a switch
    const char* help;
};

// The options shown by --help; the start-up probe is for the benchmarks and stays unlisted.
const OptionText kOptions[] = {
    {{QStringLiteral("app-folder")},
     "文件夹",
     "使用指定的应用程序文件夹（图库、画像库和用户文件夹所在处），不使用安装的文件夹"},
    {{QStringLiteral("h"), QStringLiteral("help")}, nullptr, "显示本帮助并退出"},
    {{QStringLiteral("v"), QStringLiteral("version")}, nullptr, "显示版本并退出"},
};

// One-letter names get one dash and longer names two, then the placeholder follows. For example,
// {"h", "help"} gives "-h, --help", and app-folder gives "--app-folder <placeholder>".
QString optionSpelling(const OptionText& o) {
    QStringList parts;
    for (const QString& n : o.names)
        parts << (n.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + n;
    QString s = parts.join(QStringLiteral(", "));
    if (o.value)
        s += QStringLiteral(" <%1>").arg(QString::fromUtf8(o.value));
    return s;
}

} // namespace

QString commandLineHelp() {
    QString text = QStringLiteral("用法：kesmori [选项]\n"
                                  "Kesmori 模拟画像系统：按目击者的描述组合、修饰、保存和打印"
                                  "模拟画像。\n\n"
                                  "安装后第一次启动时，程序把安装的应用程序文件夹复制到"
                                  " ~/.local/share/kesmori/（或 $XDG_DATA_HOME/kesmori/），"
                                  "以后在这个副本中工作；新版本的图库会合并进来，"
                                  "用户的 user/、hx/ 和 ziyuan/qelvix.ini 保持不变。\n\n"
                                  "选项：\n");
    // The description on a line of its own: Chinese text has no fixed column width.
    for (const OptionText& o : kOptions)
        text +=
            QStringLiteral("  %1\n      %2\n").arg(optionSpelling(o), QString::fromUtf8(o.help));
    return text;
}

CommandLine parseCommandLine(const QStringList& args) {
    QCommandLineParser parser;
    // A single dash may start a long name here, so -help and -app-folder are read like their
    // double-dash forms.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption appFolder(QStringLiteral("app-folder"), {}, QStringLiteral("dir"));
    const QCommandLineOption probe(QStringLiteral("startup-probe"));
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption version(QStringList{QStringLiteral("v"), QStringLiteral("version")});
    parser.addOptions({appFolder, probe, help, version});

    CommandLine cl;
    if (!parser.parse(args)) {
        cl.action = CommandLine::Action::Error;
        const QStringList unknown = parser.unknownOptionNames();
        // With no unknown name, the failure is reported as the missing folder, since app-folder is
        // the only option that takes a value. An unknown name gets its dash back by the same rule
        // optionSpelling uses.
        cl.text = unknown.isEmpty() ? QStringLiteral("选项 --app-folder 需要一个文件夹")
                                    : QStringLiteral("未知的选项：%1%2")
                                          .arg(unknown.first().size() == 1 ? QStringLiteral("-")
                                                                           : QStringLiteral("--"),
                                               unknown.first());
    } else if (!parser.positionalArguments().isEmpty()) {
        cl.action = CommandLine::Action::Error;
        cl.text = QStringLiteral("多余的参数：%1").arg(parser.positionalArguments().first());
    } else if (parser.isSet(help)) {
        cl.action = CommandLine::Action::Help;
        cl.text = commandLineHelp();
    } else if (parser.isSet(version)) {
        cl.action = CommandLine::Action::Version;
        cl.text = QStringLiteral("kesmori %1\n").arg(QStringLiteral(KESMORI_VERSION));
    } else if (parser.isSet(appFolder) && parser.value(appFolder).isEmpty()) {
        cl.action = CommandLine::Action::Error;
        cl.text = QStringLiteral("选项 --app-folder 需要一个文件夹");
    }
    if (cl.action == CommandLine::Action::Error)
        cl.text += QStringLiteral("\n（kesmori --help 列出全部选项）");
    // The options are filled on every outcome, errors included. appFolder stays empty when the
    // option was not given.
    cl.options.appFolder = parser.value(appFolder).toStdString();
    cl.options.startupProbe = parser.isSet(probe);
    return cl;
}

} // namespace km::ui
