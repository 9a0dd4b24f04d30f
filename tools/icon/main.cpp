// kesmori-icon: writes the program icon, drawn by the program's own artwork code, as PNG files
// in the layout of the hicolor icon theme.
//   kesmori-icon OUTPUT_FOLDER   (writes OUTPUT_FOLDER/NxN/apps/kesmori.png)
#include <QDir>
#include <QGuiApplication>
#include <QPixmap>
#include <cstdio>
#include <cstring>

#include "app/artwork.h"

int main(int argc, char** argv) {
    if (argc != 2 || argv[1][0] == '-') {
        std::fprintf(stderr, "用法：kesmori-icon 输出文件夹\n");
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QString root = QString::fromLocal8Bit(argv[1]);
    for (int size : {16, 24, 32, 48, 64, 128, 256}) {
        const QString dir = QStringLiteral("%1/%2x%2/apps").arg(root).arg(size);
        const QString file = dir + QStringLiteral("/kesmori.png");
        if (!QDir().mkpath(dir) || !km::ui::art::appIconPixmap(size).save(file, "PNG")) {
            std::fprintf(stderr, "kesmori-icon: 无法写入 %s\n", qPrintable(file));
            return 1;
        }
    }
    return 0;
}
