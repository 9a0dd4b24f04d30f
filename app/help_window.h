#pragma once
// The help window: the application folder's hx.html with its pictures, in the program's own
// text browser, so help opens on a desktop without a default browser.
#include <QWidget>

class QTextBrowser;

namespace km::ui {

class HelpWindow : public QWidget {
    Q_OBJECT
  public:
    explicit HelpWindow(QWidget* parent = nullptr);

    // Shows the page, or, when it is missing, a message saying so and what to do.
    // False when the page is missing.
    bool showPage(const QString& path);
    QTextBrowser* browser() const { return browser_; }

  private:
    QTextBrowser* browser_;
};

} // namespace km::ui
