/*
 * Builds the frame every choice dialog shares, as a top-level dialog that deletes itself on close.
 * Below the banner, the reset label covers the whole body and sits under the buttons. Subclasses
 * add buttons only through addChoice, which records them in choices_. A mouse move that reaches
 * the reset label, between or beside the buttons, sets each recorded button back to kChoiceRest.
 */
#include "app/choice_dialog.h"

#include <QLabel>

#include "app/artwork.h"
#include "app/choice_button.h"

namespace km::ui {

ChoiceDialog::ChoiceDialog(QWidget* owner, const QString& name, const QString& title, QSize size,
                           const QString& headline, const QString& question)
    : QWidget(owner, Qt::Dialog) {
    setObjectName(name);
    setWindowTitle(title);
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(size);
    // The #name selector applies the background and border to the dialog alone, so children keep
    // their own look. WA_StyledBackground makes a plain QWidget paint that background.
    setStyleSheet(QStringLiteral("#%1 { background: rgb(236, 242, 248);"
                                 " border: 1px solid rgb(31, 61, 105); }")
                      .arg(name));
    setAttribute(Qt::WA_StyledBackground);

    const int bannerHeight = 60;
    auto* banner = new QLabel(this);
    banner->setGeometry(0, 0, size.width(), bannerHeight);
    banner->setPixmap(art::splashPicture(QSize(size.width(), bannerHeight)));
    auto* head = new QLabel(headline, this);
    head->setObjectName(QStringLiteral("Label2"));
    // The headline is inset 20 pixels at each side and 8 at top and bottom. In a 440-wide dialog
    // it gets 400 by 44 inside the 60-high banner.
    head->setGeometry(20, 8, size.width() - 40, bannerHeight - 16);
    head->setFont(art::captionFont(18, true));
    head->setStyleSheet(QStringLiteral("color: white; background: transparent;"));

    // Behind the buttons: a move over it paints them grey again.
    auto* reset = new ResetLabel(QStringLiteral("Label3"), this);
    reset->setGeometry(0, bannerHeight, size.width(), size.height() - bannerHeight);
    connect(reset, &ResetLabel::moved, this, [this] {
        for (ChoiceButton* b : choices_)
            b->setBackColor(kChoiceRest);
    });

    question_ = new QLabel(question, this);
    question_->setObjectName(QStringLiteral("Label1"));
    question_->setGeometry(30, bannerHeight + 12, size.width() - 60, 36);
    question_->setWordWrap(true);
    question_->setFont(art::captionFont(16, true));
    question_->setStyleSheet(QStringLiteral("color: rgb(31, 61, 105);"));
    // The question is made after the reset label, so it sits above it. Letting mouse events
    // through keeps moves over the question reaching the reset label.
    question_->setAttribute(Qt::WA_TransparentForMouseEvents);
}

ChoiceButton* ChoiceDialog::addChoice(const QString& name, const QString& caption, QRect geometry) {
    auto* b = new ChoiceButton(name, caption, this);
    b->setGeometry(geometry);
    // The reset handler and choices() see only the buttons added here.
    choices_.push_back(b);
    return b;
}

} // namespace km::ui
