/*
 * Builds the help window: a text browser above a row with a back button and a close button, the
 * back button enabled only while the browser has history to go back to. showPage loads a local
 * HTML file with its own folder as the search path for its pictures, or, when the path is not a
 * file, shows an inline message page instead and returns false.
 */
#include "app/help_window.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include "app/artwork.h"

namespace km::ui {

HelpWindow::HelpWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("FrmBangzhu"));
    setWindowTitle(QStringLiteral("Kesmori 使用帮助"));
    setWindowIcon(art::appIcon());
    browser_ = new QTextBrowser(this);
    browser_->setObjectName(QStringLiteral("helpBrowser"));
    // Links to the web go to the desktop's browser; pages of the help stay here.
    browser_->setOpenExternalLinks(true);
    auto* back = new QPushButton(QStringLiteral("后退"), this);
    back->setObjectName(QStringLiteral("helpBack"));
    back->setEnabled(false);
    connect(back, &QPushButton::clicked, browser_, &QTextBrowser::backward);
    // The back button starts disabled and follows the browser's history from then on, so it turns
    // on after the first followed link.
    connect(browser_, &QTextBrowser::backwardAvailable, back, &QPushButton::setEnabled);
    auto* close = new QPushButton(QStringLiteral("关闭"), this);
    close->setObjectName(QStringLiteral("helpClose"));
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(back);
    buttons->addStretch();
    buttons->addWidget(close);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(browser_);
    lay->addLayout(buttons);
    // A readable page, but never larger than the screen.
    QSize size(780, 680);
    if (const QScreen* s = QGuiApplication::primaryScreen())
        size = size.boundedTo(s->availableSize() * 9 / 10);
    resize(size);
}

bool HelpWindow::showPage(const QString& path) {
    // isFile is false both for a missing path and for a folder, so both get the message page.
    if (QFileInfo(path).isFile()) {
        // Pictures of the page are found beside it.
        browser_->setSearchPaths({QFileInfo(path).absolutePath()});
        browser_->setSource(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
        return true;
    }
    browser_->setHtml(
        QStringLiteral("<h2>没有找到帮助文件</h2>"
                       "<p>应用程序文件夹中缺少帮助文件 hx.html，所以无法显示使用帮助。</p>"
                       "<p>请重新安装 Kesmori；使用自己的应用程序文件夹时，可从安装的文件夹"
                       "（/usr/share/kesmori/）复制 hx.html 过来。画像工作不受影响。</p>"));
    return false;
}

} // namespace km::ui
