/*
 * Builds and lays out the inputs of data windows from field definitions. TWjFieldGrid places each
 * captioned input into slots of two grid columns, caption then input, moving to a new row when a
 * span does not fit. SetTextLimit and ApplyCharLimits cut user-entered text to a character limit
 * and remove NULs and lone surrogates, keeping the limit in widget properties so that repeated
 * calls only change the limit. Memos are cut only while TypingMark marks a user edit.
 * TWjForm_Jb::AddField creates the input for a definition's kind, names it column plus 'W',
 * registers its rule and places it with a caption named "lb" plus the column.
 */
#include "wjfields.h"
#include "wjdataentity.h"
#include "wjinputs.h"
#include "wjsqlcontrol.h"
#include "wjtext.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>
#include <QTextCursor>
#include <QTimer>

// ---- TWjFieldDef ----

QString TWjFieldDef::MessageName() const
{
    // An explicit name wins. Otherwise the caption loses any trailing colons and all ASCII and
    // ideographic spaces, so "客户 名称：" gives "客户名称". If nothing remains, the column is used.
    if (!name.isEmpty())
        return name;
    QString n = caption.trimmed();
    while (n.endsWith(QChar(0xFF1A)) || n.endsWith(QLatin1Char(':')))  // "：" or ":"
        n.chop(1);
    n.remove(QLatin1Char(' '));
    n.remove(QChar(0x3000));
    return n.isEmpty() ? column : n;
}

// ---- TWjFieldGrid ----

TWjFieldGrid::TWjFieldGrid(int perRow) : m_perRow(qMax(1, perRow)) {}

// Moves to the start of the next row unless already at one. With three per row, slot 4 becomes 6,
// while 6 stays.
void TWjFieldGrid::NewRow()
{
    if (m_next % m_perRow)
        m_next += m_perRow - m_next % m_perRow;
}

QLabel *TWjFieldGrid::Place(QWidget *form, const QString &caption, QWidget *input, int span, bool newRow,
                            Qt::Alignment captionAlign)
{
    if (newRow)
        NewRow();
    // room is the number of slots left in the row. A span of 0 or less takes all of them; a wider
    // span is clamped to a row and starts a new row if it does not fit. With three per row at slot
    // 2 (room 1), a span of 3 moves to slot 3, row 1, column 0.
    const int room = m_perRow - m_next % m_perRow;
    span = span <= 0 ? room : qMin(span, m_perRow);
    if (span > room)
        NewRow();
    // The input spans span*2-1 columns, covering the caption columns of the slots it takes. A span
    // of 3 at column 0 puts the input in column 1 through column 5.
    const int row = m_next / m_perRow, col = (m_next % m_perRow) * 2;
    QLabel *label = nullptr;
    if (!caption.isEmpty()) {
        label = new QLabel(caption, form);
        label->setBuddy(input);
        addWidget(label, row, col, captionAlign);
    }
    addWidget(input, row, col + 1, 1, span * 2 - 1);
    // Only input columns stretch; caption columns keep their width.
    setColumnStretch(col + 1, 1);
    m_next += span;
    return label;
}

// ---- input helpers ----

void SetReadOnlyLook(QWidget *input, bool readOnly)
{
    // Line and plain-text inputs become read-only; any other widget is disabled instead. The
    // read-only look paints the base in the window colour and takes focus only on click, so Tab
    // passes the input by.
    if (!input)
        return;
    if (auto *e = qobject_cast<QLineEdit *>(input))
        e->setReadOnly(readOnly);
    else if (auto *t = qobject_cast<QPlainTextEdit *>(input))
        t->setReadOnly(readOnly);
    else
        input->setEnabled(!readOnly);
    if (readOnly) {
        QPalette pal = input->palette();
        pal.setColor(QPalette::Base, pal.color(QPalette::Window));
        input->setPalette(pal);
        input->setFocusPolicy(Qt::ClickFocus);
    } else {
        input->setPalette(QPalette());  // back to the window's palette
        input->setFocusPolicy(Qt::StrongFocus);
    }
}

namespace {
// What remains of `typed` with the cursor at `cursor` (just after what was inserted):
// without NULs and lone surrogates, and at most `limit` characters (0: no limit), the
// overflow taken off what was just inserted, whole characters at a time. `*at`: the
// cursor's place in the result.
QString limitTyped(const QString &typed, qsizetype cursor, int limit, qsizetype *at)
{
    // Each side of the cursor is cleaned on its own. The overflow is cut from the end of "before"
    // first, and from "after" only when it exceeds "before". With a limit of 5, "abcd" before and
    // "xyz" after give an overflow of 2, so the result is "ab" plus "xyz", with at = 2.
    QString before = WjText::Clean(typed.left(cursor));
    QString after = WjText::Clean(typed.mid(cursor));
    if (limit > 0) {
        const int nb = TSQLControl::CharCount(before), na = TSQLControl::CharCount(after);
        const int over = nb + na - limit;
        if (over > 0) {
            before = TSQLControl::LeftChars(before, qMax(0, nb - over));
            if (over > nb)
                after = TSQLControl::LeftChars(after, na - (over - nb));
        }
    }
    *at = before.size();
    return before + after;
}

// Marks a memo while a user edits it (typing, an input method, a drop, a paste through
// the context menu or the middle button): only then is its text limited, as a line
// input limits only what is typed. The mark stays for the rest of the event.
class TypingMark : public QObject
{
public:
    TypingMark(QPlainTextEdit *memo) : QObject(memo), m_memo(memo)
    {
        memo->installEventFilter(this);
        memo->viewport()->installEventFilter(this);
    }
    // The filter returns false, so the memo still gets every event. The check lets several events
    // in one pass set only one zero-delay timer, which clears the mark once the current events are
    // handled.
    bool eventFilter(QObject *, QEvent *e) override
    {
        switch (e->type()) {
        case QEvent::KeyPress:
        case QEvent::InputMethod:
        case QEvent::Drop:
        case QEvent::ContextMenu:
        case QEvent::MouseButtonRelease:
            if (!m_memo->property("wjTyping").toBool()) {
                m_memo->setProperty("wjTyping", true);
                QTimer::singleShot(0, m_memo, [m = m_memo] { m->setProperty("wjTyping", false); });
            }
            break;
        default:
            break;
        }
        return false;
    }

private:
    QPlainTextEdit *m_memo;
};
} // namespace

void SetTextLimit(QWidget *input, int chars)
{
    // The limit is stored on every call. The signal hookup and TypingMark are installed only the
    // first time, marked by wjCharLimited.
    if (auto *m = qobject_cast<QPlainTextEdit *>(input)) {
        m->setProperty("wjCharLimit", chars);
        if (m->property("wjCharLimited").toBool())
            return;
        m->setProperty("wjCharLimited", true);
        new TypingMark(m);
        QObject::connect(m, &QPlainTextEdit::textChanged, m, [m] {
            if (!m->property("wjTyping").toBool())
                return;  // set by the program: the check on save reports it
            const QString typed = m->toPlainText();
            const int limit = m->property("wjCharLimit").toInt();
            // Text that is already clean and within the limit is left as it is, because
            // setPlainText would reset the document and move the cursor.
            if (WjText::IsClean(typed) && (limit <= 0 || WjText::CharCount(typed) <= limit))
                return;
            qsizetype at = 0;
            const QString text = limitTyped(typed, m->textCursor().position(), limit, &at);
            m->setPlainText(text);  // clean and within the limit: changes nothing further
            QTextCursor c = m->textCursor();
            c.setPosition(int(qMin(at, qsizetype(text.size()))));
            m->setTextCursor(c);
        });
        return;
    }
    // A combo is limited through its line edit. A non-editable combo has none and is skipped, as
    // is any other widget.
    QLineEdit *e = qobject_cast<QLineEdit *>(input);
    if (auto *cb = qobject_cast<QComboBox *>(input))
        e = cb->lineEdit();
    if (!e)
        return;
    e->setProperty("wjCharLimit", chars);
    if (e->property("wjCharLimited").toBool())
        return;
    e->setProperty("wjCharLimited", true);
    // textEdited fires only for user edits, not for setText, so text set by the program is never
    // cut here, and the setText below does not re-enter.
    QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString &typed) {
        // What is before the cursor ends with what was just typed or pasted: the
        // overflow comes off there, whole characters at a time.
        qsizetype at = 0;
        const QString text = limitTyped(typed, e->cursorPosition(), e->property("wjCharLimit").toInt(), &at);
        // Resetting only on a change keeps the cursor and undo history of an ordinary edit.
        if (text != typed) {
            e->setText(text);
            e->setCursorPosition(int(at));
        }
    });
}

void ApplyCharLimits(QWidget *window)
{
    for (QLineEdit *e : window->findChildren<QLineEdit *>()) {
        if (e->validator() || e->property("wjCharLimited").toBool())
            continue;  // numeric inputs admit digits only; limited ones already are
        // 32767 is QLineEdit's default maximum, meaning none was set, so the limit is 0. Any other
        // maximum, such as 20, becomes a character limit of 20, and the built-in maximum is lifted
        // so that only SetTextLimit cuts.
        const int chars = e->maxLength() == 32767 ? 0 : e->maxLength();
        e->setMaxLength(32767);
        SetTextLimit(e, chars);
    }
    // Memos: no limit of their own, but nothing a statement could not carry either.
    for (QPlainTextEdit *m : window->findChildren<QPlainTextEdit *>())
        if (!m->property("wjCharLimited").toBool())
            SetTextLimit(m, 0);
}

// ---- TWjForm_Jb: the table of fields ----

QWidget *TWjForm_Jb::AddField(TWjFieldGrid *grid, const TWjFieldDef &f)
{
    QWidget *input = nullptr;
    int type = -1;  // from the input
    bool hidden = false;
    switch (f.kind) {
    case TWjFieldDef::Text:
    case TWjFieldDef::Display:
    case TWjFieldDef::HiddenText: {
        auto *e = new QLineEdit(f.text, this);
        if (f.length > 0)
            SetTextLimit(e, f.length);
        if (f.kind == TWjFieldDef::Display)
            SetReadOnlyLook(e);
        hidden = f.kind == TWjFieldDef::HiddenText;
        input = e;
        break;
    }
    case TWjFieldDef::Number: {
        auto *e = new TWjNumEdit(this);
        e->setText(f.text);
        input = e;
        break;
    }
    case TWjFieldDef::Integer:
    case TWjFieldDef::Hidden: {
        auto *e = new QLineEdit(f.text, this);
        // The validator accepts an optional minus sign and up to 18 digits, or an empty input;
        // eighteen nines still fit a 64-bit integer.
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^-?\\d{0,18}$")), e));
        e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        type = TSQLControl::Integer;
        hidden = f.kind == TWjFieldDef::Hidden;
        input = e;
        break;
    }
    case TWjFieldDef::Date: {
        auto *d = new QDateEdit(QDate::currentDate(), this);
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        d->setCalendarPopup(true);
        input = d;
        break;
    }
    case TWjFieldDef::DateText: {
        auto *e = new QLineEdit(f.text, this);
        e->setPlaceholderText(QStringLiteral("yyyy-MM-dd"));
        type = TSQLControl::Date;
        input = e;
        break;
    }
    case TWjFieldDef::Combo: {
        auto *cb = new QComboBox(this);
        cb->setEditable(true);
        cb->setInsertPolicy(QComboBox::NoInsert);
        cb->setToolTip(f.list);
        if (f.length > 0)
            SetTextLimit(cb, f.length);
        cb->setCurrentText(f.text);
        input = cb;
        break;
    }
    case TWjFieldDef::Memo: {
        auto *m = new QPlainTextEdit(f.text, this);
        m->setFixedHeight(60);
        m->setTabChangesFocus(true);
        // Memos are always hooked, even with length 0, so that typed text is cleaned.
        SetTextLimit(m, f.length);
        input = m;
        break;
    }
    case TWjFieldDef::Check: {
        auto *c = new QCheckBox(this);
        TSQLControl::SetInputText(c, f.text);
        input = c;
        break;
    }
    }
    input->setObjectName(f.column + QLatin1Char('W'));
    // The rule's type stays -1 except for Integer, Hidden and DateText inputs.
    Rule(f.column, f.MessageName(), f.length, f.required, type);
    if (hidden) {
        input->hide();
    } else if (grid) {
        const bool memo = f.kind == TWjFieldDef::Memo;
        // A memo takes the rest of a fresh row with its caption aligned to the top. The NewRow
        // that follows makes it the only field on that row.
        QLabel *label = grid->Place(this, f.caption, input, memo ? 0 : f.span, f.newRow || memo,
                                    memo ? Qt::AlignRight | Qt::AlignTop : Qt::AlignRight | Qt::AlignVCenter);
        // The "lb" plus column name is what CaptionOf looks up.
        if (label)
            label->setObjectName(QStringLiteral("lb") + f.column);
        if (memo)
            grid->NewRow();
    }
    return input;
}

QList<QWidget *> TWjForm_Jb::AddFields(TWjFieldGrid *grid, const QList<TWjFieldDef> &fields)
{
    QList<QWidget *> r;
    for (const TWjFieldDef &f : fields)
        r << AddField(grid, f);
    return r;
}

QLabel *TWjForm_Jb::CaptionOf(const QString &column) const
{
    // The result is nullptr for a field with no caption, or for a hidden one, which is never
    // placed.
    return findChild<QLabel *>(QStringLiteral("lb") + column);
}
