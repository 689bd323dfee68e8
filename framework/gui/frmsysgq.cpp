/*
 * Locks the program behind a modal window until the current operator types their password again.
 * TWjScrollBanner moves red bold text from right to left on a 40 ms timer that runs only while the
 * banner is shown. The password box shows '#' for each character through a proxy style. TryEnter
 * hands the typed text to the session's password check and accepts only on Ok. Esc does not close
 * the window and neither does the title bar, because reject is empty and closeEvent refuses until
 * the result is Accepted.
 */
#include "frmsysgq.h"
#include "wjczy.h"
#include "wjdbaction.h"
#include "wjfields.h"
#include "wjinputs.h"
#include "wjprompter.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProxyStyle>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

// The font is made bold and 3 points larger here, and sizeHint, step and paintEvent all measure
// the text with this font.
TWjScrollBanner::TWjScrollBanner(const QString &text, QWidget *parent) : QWidget(parent), m_text(text)
{
    setObjectName(QStringLiteral("lbBanner"));
    QFont f = font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 3);
    setFont(f);
    m_timer = new QTimer(this);
    // At 2 px per 40 ms tick, the text moves 50 px per second.
    m_timer->setInterval(40);
    connect(m_timer, &QTimer::timeout, this, &TWjScrollBanner::step);
}

QSize TWjScrollBanner::sizeHint() const
{
    const QFontMetrics fm(font());
    // The hint is wide enough for the whole text plus a 40 px margin, and 10 px taller than one
    // line.
    return {fm.horizontalAdvance(m_text) + 40, fm.height() + 10};
}

void TWjScrollBanner::step()
{
    const int textWidth = QFontMetrics(font()).horizontalAdvance(m_text);
    // m_offset counts the pixels scrolled from the right edge. With a width of 400 and text 200
    // wide, it resets once it passes 600, when the text's left end is at x < -200 and fully out of
    // sight.
    m_offset += 2;
    if (m_offset > width() + textWidth)  // gone past the left edge: enter again on the right
        m_offset = 0;
    update();
}

void TWjScrollBanner::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setPen(Qt::red);
    p.setFont(font());
    // At offset 0 the text starts exactly at the right edge, just out of view.
    const int x = width() - m_offset;
    // The 4 extra pixels keep the last glyph from being clipped by the rectangle.
    p.drawText(QRect(x, 0, QFontMetrics(font()).horizontalAdvance(m_text) + 4, height()), Qt::AlignVCenter | Qt::AlignLeft,
               m_text);
}

void TWjScrollBanner::showEvent(QShowEvent *)
{
    // The timer runs only while the banner is visible, so no repaints are queued while it is
    // hidden.
    m_timer->start();
}

void TWjScrollBanner::hideEvent(QHideEvent *)
{
    m_timer->stop();
}

namespace {
// Shows "#" for each character of a password. (A style sheet's password character is
// read only when the input is made, before the sheet applies.)
class THashPasswordStyle : public QProxyStyle
{
public:
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget, QStyleHintReturn *ret) const override
    {
        // The '#' character code is returned as the hint's int value.
        if (hint == SH_LineEdit_PasswordCharacter)
            return '#';
        return QProxyStyle::styleHint(hint, option, widget, ret);
    }
};
} // namespace

TfrmSysGq::TfrmSysGq(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmSysGq"));
    setWindowTitle(QStringLiteral("软件挂起"));
    setModal(true);
    auto *lay = new QVBoxLayout(this);
    Banner = new TWjScrollBanner(QStringLiteral("程序已挂起，可输入密码将它唤醒。"), this);
    Banner->setMinimumWidth(360);
    lay->addWidget(Banner);

    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("密码："), this));
    edPassword = new QLineEdit(this);
    edPassword->setObjectName(QStringLiteral("edPassword"));
    auto *hashes = new THashPasswordStyle;
    // QWidget::setStyle does not take ownership, so parenting the style to the edit deletes it
    // along with the edit.
    hashes->setParent(edPassword);
    edPassword->setStyle(hashes);
    // The password character hint is used only in Password echo mode.
    edPassword->setEchoMode(QLineEdit::Password);
    SetTextLimit(edPassword, 0);  // nothing a statement could not carry
    row->addWidget(edPassword, 1);
    lay->addLayout(row);

    auto *buttons = new QHBoxLayout;
    btnEnter = new QPushButton(QStringLiteral("重新进入软件"), this);
    btnEnter->setObjectName(QStringLiteral("btnEnter"));
    btnExit = new QPushButton(QStringLiteral("退出系统"), this);
    btnExit->setObjectName(QStringLiteral("btnExit"));
    for (QPushButton *b : {btnEnter, btnExit}) {
        // With auto-default off, Return in the password box is not also taken as a button click;
        // returnPressed alone triggers TryEnter.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    lay->addLayout(buttons);

    connect(btnEnter, &QPushButton::clicked, this, &TfrmSysGq::TryEnter);
    connect(edPassword, &QLineEdit::returnPressed, this, &TfrmSysGq::TryEnter);
    edPassword->setFocus();
}

void TfrmSysGq::TryEnter()
{
    const QString typed = edPassword->text();
    // A blank or spaces-only entry is refused before the session is asked, so it does not count as
    // a wrong try.
    if (typed.trimmed().isEmpty()) {
        Prompter().Warning(QStringLiteral("请输入密码！"));
        edPassword->setFocus();
        return;
    }
    // The session checks it (the stored value has a salt of its own), counting wrong tries.
    const TWjCzy::CheckResult r = CurCzy->CheckPassword(CurCzy->CzyName, typed);
    if (r != TWjCzy::CheckResult::Ok) {
        // TooSoon shows the session's own text; every other non-Ok result gets the generic
        // wrong-password message.
        Prompter().Warning(r == TWjCzy::CheckResult::TooSoon ? CurCzy->TooSoonText() : QStringLiteral("密码错误，请重新输入！"));
        // Selecting the text lets the next try replace it by typing.
        edPassword->selectAll();
        edPassword->setFocus();
        return;
    }
    // accept sets the result to Accepted, which is what lets closeEvent and exec finish.
    accept();
}

void TfrmSysGq::reject()
{
    // Esc: the program stays locked.
}

void TfrmSysGq::closeEvent(QCloseEvent *e)
{
    // The result stays Rejected until accept runs, so a close request from the title bar or the
    // system is ignored.
    if (result() == QDialog::Accepted)
        e->accept();
    else
        e->ignore();
}

void RunSysGq(QWidget *parent)
{
    // This returns only after a correct password, since nothing else here ends exec.
    TfrmSysGq w(parent);
    w.exec();
}
