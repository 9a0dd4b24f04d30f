/*
 * Builds the conditions window from the shared tab and group specs: one tab page per tab caption,
 * one group box per group placed on its spec's tab, and one radio button per caption. Every option
 * click goes to the Conditions member, and sync() then copies each group's selected index and
 * enabled flag back into the buttons, so the on-screen state always comes from Conditions rather
 * than from Qt. options_ and frames_ are indexed by the ConditionGroup value.
 */
#include "compose/frm_tzsd.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "app/artwork.h"

namespace km::ui {

namespace {
QString qs(std::string_view s) {
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}
} // namespace

// conditions_ gets actions_ by reference; it is built just after actions_ in this initializer
// list.
FrmTZSD::FrmTZSD(Studio& studio, std::unique_ptr<WindowHost> host, QWidget* parent)
    : QWidget(parent), studio_(studio), host_(std::move(host)), actions_(studio),
      conditions_(studio.app(), studio.portrait(), actions_) {
    setObjectName(QStringLiteral("FrmTZSD"));
    setWindowTitle(QStringLiteral("相貌特征设定"));
    setFixedSize(520, 430);
    setFont(art::captionFont(13));

    auto* label = new QLabel(QStringLiteral("请根据目击者的描述，选择相应的相貌特征"), this);
    label->setObjectName(QStringLiteral("Label1"));
    label->setGeometry(16, 10, 488, 28);
    label->setFont(art::captionFont(16, true));
    label->setStyleSheet(QStringLiteral("color: rgb(31, 61, 105);"));

    SSTab1_ = new QTabWidget(this);
    SSTab1_->setObjectName(QStringLiteral("SSTab1"));
    SSTab1_->setGeometry(12, 44, 496, 320);
    // Eight layouts, one for each of the eight tab captions.
    std::array<QVBoxLayout*, 8> pages{};
    for (std::size_t t = 0; t < conditionTabs().size(); ++t) {
        auto* page = new QWidget;
        pages[t] = new QVBoxLayout(page);
        SSTab1_->addTab(page, qs(conditionTabs()[t]));
    }
    for (const ConditionGroupSpec& def : conditionGroups()) {
        const std::size_t g = std::size_t(def.id);
        auto* box = new QGroupBox(qs(def.frame));
        box->setObjectName(QStringLiteral("Fra") + qs(def.name));
        auto* grid = new QGridLayout(box);
        for (int i = 0; i < int(def.captions.size()); ++i) {
            auto* o = new QRadioButton(qs(def.captions[std::size_t(i)]), box);
            o->setObjectName(QStringLiteral("%1(%2)").arg(qs(def.name)).arg(i));
            // With auto-exclusion off Qt never unchecks siblings by itself, so a group can show no
            // selection at all after clearAll or after Conditions deselects it.
            o->setAutoExclusive(false); // the conditions decide what stays selected
            // Four options per row: option 5 goes to row 1, column 1.
            grid->addWidget(o, i / 4, i % 4);
            const ConditionGroup id = def.id;
            connect(o, &QRadioButton::clicked, this, [this, id, i] { option_Click(id, i); });
            options_[g].push_back(o);
        }
        pages[std::size_t(def.tab)]->addWidget(box);
        frames_[g] = box;
    }
    for (QVBoxLayout* l : pages)
        l->addStretch();

    auto* clear = new QPushButton(QStringLiteral("清除全部条件"), this);
    clear->setObjectName(QStringLiteral("Command1"));
    clear->setGeometry(210, 380, 150, 34);
    auto* quit = new QPushButton(QStringLiteral("退出"), this);
    quit->setObjectName(QStringLiteral("Command2"));
    quit->setGeometry(378, 380, 110, 34);
    connect(clear, &QPushButton::clicked, this, &FrmTZSD::Command1_Click);
    connect(quit, &QPushButton::clicked, this, &FrmTZSD::Command2_Click);
    // Shows the starting state: everything deselected and enabled.
    sync();
}

FrmTZSD::~FrmTZSD() = default;

// Buttons are synced and both host notices go out even when choose fails, because the rest of the
// handler has still run; the message comes last.
void FrmTZSD::option_Click(ConditionGroup g, int index) {
    const Status s = conditions_.choose(g, index);
    sync();
    host_->keepFlagsChanged();
    host_->portraitChanged();
    if (!s)
        host_->showMessage(s.message);
}

// Unlike an option click, no keep-flags notice is sent here.
void FrmTZSD::Command1_Click() {
    conditions_.clearAll();
    sync();
    host_->portraitChanged();
}

void FrmTZSD::Command2_Click() {
    close();
}

// Enabled flags are applied to every option, and the checked state is set only where the index
// equals the group's selection, so a selection of -1 leaves the whole group unchecked.
void FrmTZSD::sync() {
    for (std::size_t g = 0; g < options_.size(); ++g) {
        const ConditionGroup id = ConditionGroup(g);
        const bool on = conditions_.enabled(id);
        // The beard shapes' frame goes with its options; the eyebrow shapes only grey out.
        if (id == ConditionGroup::Opthuzi2)
            frames_[g]->setEnabled(on);
        for (std::size_t i = 0; i < options_[g].size(); ++i) {
            options_[g][i]->setChecked(conditions_.selected(id) == int(i));
            options_[g][i]->setEnabled(on);
        }
    }
}

// Out-of-range indices give nullptr.
QRadioButton* FrmTZSD::option(ConditionGroup g, int index) const {
    const auto& v = options_[std::size_t(g)];
    return index >= 0 && index < int(v.size()) ? v[std::size_t(index)] : nullptr;
}

QGroupBox* FrmTZSD::frame(ConditionGroup g) const {
    return frames_[std::size_t(g)];
}

} // namespace km::ui
