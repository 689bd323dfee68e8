/*
 * Provides the login and new-password dialogs, and a dialog-based session UI that shows them along
 * with a splash screen and the operator, rights and log windows. Each dialog builds its controls
 * in its constructor and gets an OK/Cancel box from okCancel; callers run exec and read the
 * results through getters. TfrmNewPassword closes with OK only after CheckNewPassword accepts the
 * two entries. The session UI owns the splash: AskCredentials hides it, and CloseSplash or the
 * destructor deletes it.
 */
#include "wjdialogs.h"
#include "frmczygl.h"
#include "wjfields.h"
#include "wjinputs.h"
#include "wjprompter.h"
#include "wjservices.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSplashScreen>
#include <QVBoxLayout>

namespace {
// Both buttons get object names so they can be found by name. The box's accepted and rejected
// signals close the dialog with the matching result, and the dialog owns the box as its parent.
QDialogButtonBox *okCancel(QDialog *d)
{
    auto *bb = new QDialogButtonBox(d);
    bb->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole)->setObjectName(QStringLiteral("btnOk"));
    bb->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole)->setObjectName(QStringLiteral("btnCancel"));
    QObject::connect(bb, &QDialogButtonBox::accepted, d, &QDialog::accept);
    QObject::connect(bb, &QDialogButtonBox::rejected, d, &QDialog::reject);
    return bb;
}
} // namespace

// The operator box is editable, so a name not in the list can be typed. Focus starts in the
// password field.
TfrmLogin::TfrmLogin(const QStringList &operators, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmLogin"));
    setWindowTitle(QStringLiteral("操作员登录"));
    auto *lay = new QVBoxLayout(this);
    auto *title = new QLabel(TWjSoft::ProductTitle(), this);
    QFont tf = title->font();
    tf.setPointSize(13);
    tf.setBold(true);
    title->setFont(tf);
    title->setAlignment(Qt::AlignCenter);
    title->setStyleSheet(QStringLiteral("color: #1f3a5f; padding: 6px;"));
    lay->addWidget(title);
    auto *form = new QFormLayout;
    cbName = new QComboBox(this);
    cbName->setObjectName(QStringLiteral("cbName"));
    cbName->setEditable(true);
    cbName->addItems(operators);
    edPassword = new QLineEdit(this);
    edPassword->setObjectName(QStringLiteral("edPassword"));
    edPassword->setEchoMode(QLineEdit::Password);
    form->addRow(QStringLiteral("操作员："), cbName);
    form->addRow(QStringLiteral("密  码："), edPassword);
    lay->addLayout(form);
    lay->addWidget(okCancel(this));
    SetTextLimit(cbName->lineEdit(), 50);  // CZYNAME's length
    SetTextLimit(edPassword, 0);
    edPassword->setFocus();
    setMinimumWidth(300);
}

// The name is trimmed, while the password is returned exactly as typed.
QString TfrmLogin::Name() const { return cbName->currentText().trimmed(); }
QString TfrmLogin::Password() const { return edPassword->text(); }

// An empty reason shows a default line naming the operator; any other reason is shown as given.
TfrmNewPassword::TfrmNewPassword(const QString &name, const QString &reason, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmNewPassword"));
    setWindowTitle(QStringLiteral("设置密码"));
    auto *lay = new QVBoxLayout(this);
    auto *info = new QLabel(reason.isEmpty() ? QStringLiteral("请为操作员“%1”设置新密码。").arg(name) : reason, this);
    info->setWordWrap(true);
    lay->addWidget(info);
    auto *form = new QFormLayout;
    edPassword1 = new QLineEdit(this);
    edPassword1->setObjectName(QStringLiteral("edPassword1"));
    edPassword1->setEchoMode(QLineEdit::Password);
    edPassword2 = new QLineEdit(this);
    edPassword2->setObjectName(QStringLiteral("edPassword2"));
    edPassword2->setEchoMode(QLineEdit::Password);
    form->addRow(QStringLiteral("新密码："), edPassword1);
    form->addRow(QStringLiteral("确认新密码："), edPassword2);
    SetTextLimit(edPassword1, 0);
    SetTextLimit(edPassword2, 0);
    lay->addLayout(form);
    lay->addWidget(okCancel(this));
    setMinimumWidth(320);
}

QString TfrmNewPassword::Password() const { return edPassword1->text(); }

// Refuses an empty first entry with a warning and moves focus to it. On a mismatch it warns,
// clears only the second entry and focuses it, so just the confirmation is retyped. Returns true
// only when both entries are non-empty and equal.
bool CheckNewPassword(QLineEdit *first, QLineEdit *second)
{
    if (first->text().isEmpty()) {
        Prompter().Warning(QStringLiteral("密码不能为空！"));
        first->setFocus();
        return false;
    }
    if (first->text() != second->text()) {
        Prompter().Warning(QStringLiteral("两次输入的密码不一致，请重新输入！"));
        second->clear();
        second->setFocus();
        return false;
    }
    return true;
}

// Overrides accept so OK leaves the dialog open until the check passes.
void TfrmNewPassword::accept()
{
    if (CheckNewPassword(edPassword1, edPassword2))
        QDialog::accept();
}

TWjDialogSessionUi::~TWjDialogSessionUi()
{
    delete m_splash;
}

// Hides any splash so it does not cover the login, and preselects a given name. On cancel it
// returns false and leaves name and password untouched. On OK it writes both.
bool TWjDialogSessionUi::AskCredentials(const QStringList &operators, QString *name, QString *password)
{
    TfrmLogin dlg(operators);
    if (m_splash)
        m_splash->hide();
    if (!name->isEmpty())
        dlg.cbName->setCurrentText(*name);
    if (dlg.exec() != QDialog::Accepted)
        return false;
    *name = dlg.Name();
    *password = dlg.Password();
    return true;
}

// The password is written only when the dialog is accepted.
bool TWjDialogSessionUi::AskNewPassword(const QString &name, const QString &reason, QString *password)
{
    TfrmNewPassword dlg(name, reason);
    if (dlg.exec() != QDialog::Accepted)
        return false;
    *password = dlg.Password();
    return true;
}

// Paints the title centred in bold white on a filled pixmap and shows it as a splash.
// processEvents lets the splash paint before the caller's work continues.
void TWjDialogSessionUi::ShowSplash(const QString &title)
{
    QPixmap pm(420, 160);
    pm.fill(QColor(0x2F, 0x5D, 0x8A));
    QPainter p(&pm);
    p.setPen(Qt::white);
    QFont f = QApplication::font();
    f.setPointSize(16);
    f.setBold(true);
    p.setFont(f);
    p.drawText(pm.rect(), Qt::AlignCenter, title);
    p.end();
    m_splash = new QSplashScreen(pm);
    m_splash->show();
    QApplication::processEvents();
}

// Clearing the pointer makes a second call, and the destructor, do nothing more.
void TWjDialogSessionUi::CloseSplash()
{
    if (m_splash) {
        m_splash->close();
        delete m_splash;
        m_splash = nullptr;
    }
}

// Each manager runs modally, parented to the active window, and returns when the user closes it.
void TWjDialogSessionUi::ShowOperatorManager(TWjCzy &czy)
{
    TfrmCzyGl w(czy, QApplication::activeWindow());
    w.exec();
}

void TWjDialogSessionUi::ShowRightsManager(TWjCzy &czy)
{
    TfrmQxGl w(czy, QApplication::activeWindow());
    w.exec();
}

// Follows the same modal pattern for the log view.
void TWjDialogSessionUi::ShowLog(TWjCzy &czy)
{
    TfrmLogView w(czy, QApplication::activeWindow());
    w.exec();
}
