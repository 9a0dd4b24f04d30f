// The print window on the main window: main-menu page 4 opens it modally with the finished
// portrait; closing it puts the page's highlight away.
#include <QWidget>

#include "app/frmzjm.h"
#include "print/frmdy.h"

namespace km::ui {

void Frmzjm::installPrintTools() {
    setToolFactory(QStringLiteral("Frmdy"), [](Frmzjm& w) -> QWidget* {
        auto* dy = new Frmdy(w.studio().canvas().Pichuaban.persistent, &w);
        QObject::connect(dy, &Frmdy::closed, &w, [&w] {
            if (PictureCommand* page = w.command(QStringLiteral("zjmcd11(4)")))
                page->highlight()->hide();
        });
        return dy;
    });
}

} // namespace km::ui
