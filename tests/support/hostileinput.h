// Hostile text typed into every text input of an editing window, as a keyboard, an
// input method or a paste delivers it: the inputs cut at their limits (whole
// characters) and drop what no statement may carry; the test then saves and checks
// that each column holds exactly what its input held, or that the save was refused.
#pragma once
#include <QComboBox>
#include <QCoreApplication>
#include <QHash>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStringList>
#include <QWidget>

namespace Hostile {

// Quote, backslash, wildcards, comment markers and a place holder; 4-byte characters
// past every limit; 10 kB; a NUL and half a character.
inline QStringList Texts()
{
    const QString wide = QString::fromUcs4(U"\U00020000");
    QString wides;
    for (int i = 0; i < 300; ++i)
        wides += wide;
    return {QStringLiteral("O'Neil \\ 50% a_b -- /* x */ ;%1"), wides, QString(10240, QLatin1Char('x')),
            QStringLiteral("a") + QChar(0) + QStringLiteral("b") + QChar(0xD800) + QStringLiteral("c")};
}

// Types `text` into the input (a line, an editable combo's line or a memo) in place
// of what it held.
inline void Type(QWidget *input, const QString &text)
{
    QWidget *target = input;
    if (auto *cb = qobject_cast<QComboBox *>(input))
        target = cb->lineEdit();
    if (auto *e = qobject_cast<QLineEdit *>(target))
        e->clear();
    if (auto *m = qobject_cast<QPlainTextEdit *>(target))
        m->clear();
    QInputMethodEvent ev;
    ev.setCommitString(text);
    QCoreApplication::sendEvent(target, &ev);
}

// The text of an input as the window reads it.
inline QString Text(QWidget *input)
{
    if (auto *cb = qobject_cast<QComboBox *>(input))
        return cb->currentText();
    if (auto *e = qobject_cast<QLineEdit *>(input))
        return e->text();
    if (auto *m = qobject_cast<QPlainTextEdit *>(input))
        return m->toPlainText();
    return {};
}

// Types `text` into every free-text input named after a column ("<Column>W"): line
// inputs without a validator, editable combos and memos that the user can change
// (`skip` names columns to leave alone). Returns column -> what the input holds now.
inline QHash<QString, QString> TypeEverywhere(QWidget *window, const QString &text, const QStringList &skip = {})
{
    QHash<QString, QString> held;
    for (QWidget *w : window->findChildren<QWidget *>()) {
        const QString name = w->objectName();
        if (!name.endsWith(QLatin1Char('W')) || name.size() < 2 || !w->isEnabled() || !w->isVisibleTo(window))
            continue;
        const QString column = name.chopped(1);
        if (skip.contains(column))
            continue;
        auto *e = qobject_cast<QLineEdit *>(w);
        auto *cb = qobject_cast<QComboBox *>(w);
        auto *m = qobject_cast<QPlainTextEdit *>(w);
        const bool free = (e && !e->validator() && !e->isReadOnly()) || (cb && cb->isEditable()) || (m && !m->isReadOnly());
        if (!free)
            continue;
        Type(w, text);
        held.insert(column, Text(w));
    }
    return held;
}

} // namespace Hostile
