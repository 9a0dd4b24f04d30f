// A screen smaller than the main window (a 1366 x 768 laptop, or a large scale factor): the
// controls move into a scrolled area, so the window fits and every control can be reached.
#include <QMouseEvent>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

#include "app/frmzjm.h"

namespace km::ui {

namespace {

// The scrolled surface: its bare background acts as the window's (hover reset, releases).
class ScrollContent : public QWidget {
  public:
    explicit ScrollContent(Frmzjm& w) : w_(w) {
        setObjectName(QStringLiteral("FrmzjmContent"));
        setMouseTracking(true);
    }

  protected:
    void mouseMoveEvent(QMouseEvent* e) override {
        w_.hoverReset();
        e->accept();
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        w_.router().release(e->button());
        e->accept();
    }

  private:
    Frmzjm& w_;
};

// Room the desktop takes around a window: title bar and borders.
constexpr int kFrameWidth = 16;
constexpr int kFrameHeight = 48;

} // namespace

QSize Frmzjm::fittingSize(QSize design, QSize available, int scrollBar) {
    const QSize room = available - QSize(kFrameWidth, kFrameHeight);
    bool across = design.width() > room.width(); // a horizontal bar is needed
    bool down = design.height() > room.height(); // a vertical bar is needed
    if (!across && !down)
        return design;
    // Each bar takes room from the other direction, which may then need its own bar.
    across = across || design.width() + scrollBar > room.width();
    down = down || design.height() + (across ? scrollBar : 0) > room.height();
    const QSize wanted(design.width() + (down ? scrollBar : 0),
                       design.height() + (across ? scrollBar : 0));
    return wanted.boundedTo(room);
}

void Frmzjm::fitToScreen() {
    const QScreen* s = screen();
    if (!s || content_ != this)
        return;
    const QSize design = size();
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const QSize fitting = fittingSize(design, s->availableGeometry().size(), bar);
    if (fitting == design)
        return;
    auto* area = new QScrollArea(this);
    area->setObjectName(QStringLiteral("FrmzjmScroll"));
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(false);
    area->setStyleSheet(QStringLiteral("QScrollArea { background: rgb(16, 34, 58); }"));
    auto* content = new ScrollContent(*this);
    content->setFixedSize(design);
    // Children keep their order (the stacking) and their visibility.
    const QList<QWidget*> children = findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (QWidget* c : children) {
        if (c == area || c->isWindow())
            continue;
        const bool hidden = c->isHidden();
        c->setParent(content);
        c->setVisible(!hidden);
    }
    area->setWidget(content);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(area);
    content_ = content;
    // Made while the window is being shown, so it is not shown with it.
    area->show();
    // Resizable up to the whole surface plus the scroll bars.
    setMinimumSize(320, 240);
    setMaximumSize(design + QSize(bar, bar));
    resize(fitting);
}

} // namespace km::ui
