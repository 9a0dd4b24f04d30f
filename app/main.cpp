// The program: the splash window is the entry point.
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <cstdio>

#include "app/artwork.h"
#include "app/frmsplash.h"
#include "app/frmzjm.h"
#include "app/launch_options.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("Kesmori"));
    app.setWindowIcon(km::ui::art::appIcon());
    app.setFont(km::ui::art::captionFont(13));

    std::vector<std::string> args;
    const QStringList qargs = QCoreApplication::arguments();
    for (int i = 1; i < qargs.size(); ++i)
        args.push_back(qargs[i].toStdString());
    const km::LaunchOptions options =
        km::parseLaunchOptions(args, QCoreApplication::applicationDirPath().toStdString());
    if (!options.error.empty()) {
        std::fprintf(stderr, "kesmori: %s\n", options.error.c_str());
        QMessageBox::critical(nullptr, QStringLiteral("Kesmori"),
                              QStringLiteral("无法启动：") + QString::fromStdString(options.error));
        return 2;
    }

    auto* splash = new km::ui::frmSplash(km::AppFolder(options.appFolder));
    if (options.startupProbe) {
        QObject::connect(splash, &km::ui::frmSplash::started, [](km::ui::Frmzjm* main) {
            // Measured once the first show has loaded the thumbnails and the initial template
            // and the window's first frame is on its way.
            QTimer::singleShot(0, main, [] {
                std::printf("main window shown after %.1f ms\n",
                            km::millisecondsSinceProcessStart());
                std::fflush(stdout);
                QCoreApplication::exit(0);
            });
        });
        QTimer::singleShot(0, splash, &km::ui::frmSplash::Command1_Click);
    }
    splash->show();
    return app.exec();
}
