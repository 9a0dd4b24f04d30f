// The program: the splash window is the entry point.
#include <QApplication>
#include <QEvent>
#include <QMessageBox>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

#include "app/artwork.h"
#include "app/command_line.h"
#include "app/frmsplash.h"
#include "app/frmzjm.h"
#include "app/launch_options.h"
#include "app/user_folder.h"
#include "platform/memory_tuning.h"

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
    km::keepFreedPictureMemory();
    // Read before any window exists: --help and --version need no display.
    QStringList cliArgs;
    for (int i = 0; i < argc; ++i)
        cliArgs << QString::fromLocal8Bit(argv[i]);
    const km::ui::CommandLine cl = km::ui::parseCommandLine(cliArgs);
    if (cl.action != km::ui::CommandLine::Action::Run) {
        const bool failed = cl.action == km::ui::CommandLine::Action::Error;
        std::fputs(qPrintable((failed ? QStringLiteral("kesmori: ") : QString()) + cl.text +
                              (failed ? QStringLiteral("\n") : QString())),
                   failed ? stderr : stdout);
        return failed ? 2 : 0;
    }

    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("Kesmori"));
    app.setApplicationVersion(QStringLiteral(KESMORI_VERSION));
    app.setDesktopFileName(QStringLiteral("kesmori"));
    app.setWindowIcon(km::ui::art::appIcon());
    app.setFont(km::ui::art::captionFont(13));

    const km::LaunchOptions options =
        km::resolveAppFolder(cl.options, QCoreApplication::applicationDirPath().toStdString(),
                             km::userDataFolder(std::getenv("XDG_DATA_HOME"), std::getenv("HOME")));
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
    if (!options.notice.empty())
        splash->mainWindow()->showStatus(QString::fromStdString(options.notice));
    splash->show();
    return app.exec();
}
