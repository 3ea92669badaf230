/*
 * Builds the modal book dialog from three radio groups and two combo boxes. Each button's group id
 * and each paper item's data is the integer of the enum value it stands for, so request() only
 * casts checkedId() and currentData() back. The scope starts at the whole diary, the order at the
 * reader's order and the form at PDF. Editing either date or picking a category moves the scope to
 * that choice.
 */
#include "book/BookDialog.h"

#include "appearance/DialogColours.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

// The id is the enum value the button stands for; request() turns the group's checkedId() back
// into it.
QRadioButton *choice(QButtonGroup &group, int id, const QString &name, const QString &caption)
{
    auto *button = new QRadioButton(caption);
    button->setObjectName(name);
    group.addButton(button, id);
    return button;
}

// The box starts without a parent and is reparented by the layout it joins.
QDateEdit *dateBox(const QString &name, const QDate &date)
{
    auto *box = new QDateEdit(date);
    box->setObjectName(name);
    box->setDisplayFormat(u"yyyy年MM月dd日"_s);
    box->setCalendarPopup(true);
    return box;
}

} // namespace

// The reader's list is kept a copy of, because request() copies it into the scope after the
// choices are gone.
BookDialog::BookDialog(const Choices &choices, QWidget &owner)
    : QDialog(&owner)
    , m_currentList(choices.currentList)
    , m_scope(new QButtonGroup(this))
    , m_order(new QButtonGroup(this))
    , m_form(new QButtonGroup(this))
{
    setObjectName(u"BookDialog"_s);
    setWindowTitle(u"导出成书"_s);
    setAccessibleName(windowTitle());
    setModal(true);

    auto *ok = new QPushButton(u"确定"_s, this);
    ok->setObjectName(u"OKButton"_s);
    ok->setDefault(true);
    auto *cancel = new QPushButton(u"取消"_s, this);
    cancel->setObjectName(u"CancelButton"_s);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *paperRow = new QHBoxLayout;
    paperRow->addWidget(new QLabel(u"纸张"_s, this));
    m_paper = new QComboBox(this);
    m_paper->setObjectName(u"PaperBox"_s);
    // request() reads the PaperSize back from this item data, not from the shown text.
    m_paper->addItem(u"A4"_s, int(PaperSize::A4));
    m_paper->addItem(u"A5"_s, int(PaperSize::A5));
    paperRow->addWidget(m_paper);
    paperRow->addStretch();

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(setupScope(choices));
    layout->addWidget(setupOrder(choices.order));
    layout->addWidget(setupForm());
    layout->addLayout(paperRow);
    layout->addLayout(buttons);
    applyDialogColours(*this);
}

QGroupBox *BookDialog::setupScope(const Choices &choices)
{
    using Kind = BookScope::Kind;
    auto *box = new QGroupBox(u"内容"_s, this);
    auto *grid = new QGridLayout(box);
    grid->addWidget(choice(*m_scope, int(Kind::All), u"WholeDiary"_s, u"全部"_s), 0, 0);

    grid->addWidget(choice(*m_scope, int(Kind::DateRange), u"DateRange"_s, u"日期从"_s), 1, 0);
    // The range starts on the first of January of today's year and ends today.
    m_from = dateBox(u"FromDate"_s, QDate(choices.today.year(), 1, 1));
    m_to = dateBox(u"ToDate"_s, choices.today);
    // Named by the range they bound, not by the frame both sit in.
    m_from->setAccessibleName(u"起始日期"_s);
    m_to->setAccessibleName(u"截止日期"_s);
    auto *range = new QHBoxLayout;
    range->addWidget(m_from);
    range->addWidget(new QLabel(u"到"_s, box));
    range->addWidget(m_to);
    grid->addLayout(range, 1, 1);

    QRadioButton *category = choice(*m_scope, int(Kind::Category), u"OneCategory"_s, u"分类"_s);
    grid->addWidget(category, 2, 0);
    m_category = new QComboBox(box);
    m_category->setObjectName(u"CategoryBox"_s);
    m_category->addItems(choices.categories);
    grid->addWidget(m_category, 2, 1);
    // With no categories the choice cannot be clicked, and the empty box has nothing to activate
    // either.
    category->setEnabled(!choices.categories.isEmpty());

    grid->addWidget(choice(*m_scope, int(Kind::Frequent), u"Frequent"_s, u"常用"_s), 3, 0);
    QRadioButton *current
        = choice(*m_scope, int(Kind::CurrentList), u"CurrentList"_s, u"当前搜索结果"_s);
    grid->addWidget(current, 4, 0, 1, 2);
    // Without an open reader list this choice can never be checked.
    current->setEnabled(m_currentList.has_value());

    // Checked only once all five buttons exist, so the group starts on the whole diary.
    m_scope->button(int(Kind::All))->setChecked(true);
    // Touching a date or a category means that choice.
    const auto chooseOnEdit = [this](Kind kind) {
        return [this, kind] { m_scope->button(int(kind))->setChecked(true); };
    };
    // Connected after the boxes got their first dates, so those do not switch the scope; any later
    // change, typed or picked, does.
    connect(m_from, &QDateEdit::dateChanged, this, chooseOnEdit(Kind::DateRange));
    connect(m_to, &QDateEdit::dateChanged, this, chooseOnEdit(Kind::DateRange));
    // activated fires only on the user's pick, even of the item already shown, never on the items
    // being added above.
    connect(m_category, &QComboBox::activated, this, chooseOnEdit(Kind::Category));
    return box;
}

QGroupBox *BookDialog::setupOrder(SortOrder order)
{
    auto *box = new QGroupBox(u"顺序"_s, this);
    auto *row = new QHBoxLayout(box);
    row->addWidget(choice(*m_order, int(SortOrder::Ascending), u"Ascending"_s, u"升序"_s));
    row->addWidget(choice(*m_order, int(SortOrder::Descending), u"Descending"_s, u"降序"_s));
    row->addStretch();
    // order must be Ascending or Descending, the only two ids this group holds.
    m_order->button(int(order))->setChecked(true);
    return box;
}

QGroupBox *BookDialog::setupForm()
{
    using Form = BookRequest::Form;
    auto *box = new QGroupBox(u"形式"_s, this);
    auto *row = new QHBoxLayout(box);
    row->addWidget(choice(*m_form, int(Form::Pdf), u"PdfForm"_s, u"PDF文件"_s));
    row->addWidget(choice(*m_form, int(Form::Print), u"PrintForm"_s, u"打印"_s));
    row->addWidget(choice(*m_form, int(Form::Html), u"HtmlForm"_s, u"网页(HTML)"_s));
    row->addStretch();
    m_form->button(int(Form::Pdf))->setChecked(true);
    return box;
}

BookRequest BookDialog::request() const
{
    BookRequest request;
    BookScope &scope = request.scope;
    // The casts hold because each id is an enum value and an exclusive group, once checked, keeps
    // one button checked.
    scope.kind = BookScope::Kind(m_scope->checkedId());
    // The dates are put in order, so a start later than the end is swapped rather than giving an
    // empty range; both are filled whatever the kind.
    scope.from = std::min(m_from->date(), m_to->date());
    scope.to = std::max(m_from->date(), m_to->date());
    // Taken whatever the kind; empty when the diary has no categories.
    scope.category = m_category->currentText();
    // With no reader list the scope keeps a default EntryList, which only the CurrentList kind
    // would read.
    if (m_currentList)
        scope.current = *m_currentList;
    scope.order = SortOrder(m_order->checkedId());
    request.form = BookRequest::Form(m_form->checkedId());
    request.paper = PaperSize(m_paper->currentData().toInt());
    return request;
}
