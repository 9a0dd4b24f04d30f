// The program: the splash window is the entry point.
#include <QApplication>
#include <QEvent>
#include <QMessageBox>
#include <QTimer>
#include <cstdio>

#include "app/artwork.h"
#include "app/frmsplash.h"
#include "app/frmzjm.h"
#include "app/launch_options.h"

namespace {

// Reports the first paint of the main window: the moment it is on the screen.
class FirstPaintProbe : public QObject {
  public:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::Paint && !done_) {
            done_ = true;
            std::printf("main window shown after %.1f ms\n", km::millisecondsSinceProcessStart());
            std::fflush(stdout);
            QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
        }
        return QObject::eventFilter(watched, e);
    }

  private:
    bool done_ = false;
};

} // namespace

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
        // On a screen the operator gets a message too; headless runs only the line above.
        const QString platform = QGuiApplication::platformName();
        if (platform != QLatin1String("offscreen") && platform != QLatin1String("minimal"))
            QMessageBox::critical(nullptr, QStringLiteral("Kesmori"),
                                  QStringLiteral("无法启动：") +
                                      QString::fromStdString(options.error));
        return 2;
    }

    auto* splash = new km::ui::frmSplash(km::AppFolder(options.appFolder));
    if (options.startupProbe) {
        // Start at once and end at the main window's first paint, after its first-show
        // handler loaded the thumbnails and the initial template.
        auto* probe = new FirstPaintProbe;
        splash->mainWindow()->installEventFilter(probe);
        QTimer::singleShot(0, splash, &km::ui::frmSplash::Command1_Click);
    }
    splash->show();
    return app.exec();
}
