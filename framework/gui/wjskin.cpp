/*
 * Keeps a fixed table of colour skins and applies one of them to the whole application. Each skin
 * gives a face, an accent and a text colour. Apply turns these into an application palette and a
 * style sheet for the menu bar, status bar and header sections, and records the index that Current
 * returns. Every lookup falls back to skin 0 when given an index outside the table.
 */
#include "wjskin.h"

#include <QApplication>
#include <QPalette>

namespace {
// face colours windows and buttons, accent is the selection highlight, and text colours window and
// button text.
struct Skin { QColor face, accent, text; };
const Skin skins[] = {
    {QColor(0xEC, 0xE9, 0xD8), QColor(0x31, 0x6A, 0xC5), QColor(0x00, 0x00, 0x00)},  // default, XP beige
    {QColor(0xD6, 0xE4, 0xF5), QColor(0x1F, 0x4E, 0x8C), QColor(0x10, 0x20, 0x30)},  // blue
    {QColor(0xE3, 0xEF, 0xDB), QColor(0x3C, 0x7A, 0x2E), QColor(0x10, 0x28, 0x10)},  // green
    {QColor(0xE6, 0xE6, 0xE6), QColor(0x55, 0x55, 0x55), QColor(0x00, 0x00, 0x00)},  // silver
    {QColor(0xF5, 0xE6, 0xD3), QColor(0xA6, 0x5E, 0x2E), QColor(0x30, 0x18, 0x08)},  // amber
    {QColor(0xEE, 0xE1, 0xF0), QColor(0x7B, 0x3F, 0x8C), QColor(0x28, 0x10, 0x30)},  // violet
    {QColor(0xDD, 0xF0, 0xF0), QColor(0x1F, 0x7A, 0x7A), QColor(0x08, 0x28, 0x28)},  // teal
    {QColor(0xF6, 0xDE, 0xDE), QColor(0xA8, 0x2A, 0x2A), QColor(0x30, 0x08, 0x08)},  // red
    {QColor(0x3A, 0x3F, 0x47), QColor(0x5C, 0x9D, 0xE0), QColor(0xEE, 0xEE, 0xEE)},  // dark
    {QColor(0xFA, 0xF3, 0xD1), QColor(0x9C, 0x7C, 0x12), QColor(0x28, 0x20, 0x00)},  // gold
    {QColor(0xE0, 0xE8, 0xEE), QColor(0x44, 0x5C, 0x74), QColor(0x10, 0x18, 0x20)},  // slate
};
// This is the process-wide current index. Only Apply changes it, and it reads 0 before any skin is
// applied.
int g_current = 0;
} // namespace

int TWjSkinStore::Count() { return int(std::size(skins)); }

QString TWjSkinStore::Name(int index)
{
    // Index 0 has its own name; any other index, such as 3, becomes 模式3.
    if (index == 0)
        return QStringLiteral("默认模式0");
    return QStringLiteral("模式%1").arg(index);
}

QColor TWjSkinStore::FaceColor(int index)
{
    return skins[(index >= 0 && index < Count()) ? index : 0].face;
}

int TWjSkinStore::Current() { return g_current; }

int TWjSkinStore::IndexOfId(const QString &id)
{
    bool ok = false;
    // Ids that are non-numeric or out of range fall back to 0. For example, "12" with the table's
    // 11 skins gives 0.
    const int i = id.trimmed().toInt(&ok);
    return ok && i >= 0 && i < Count() ? i : 0;
}

void TWjSkinStore::Apply(int index)
{
    if (index < 0 || index >= Count())
        index = 0;
    g_current = index;
    auto *app = qobject_cast<QApplication *>(QCoreApplication::instance());
    // Without a QApplication no palette can be set, but the index has already been recorded.
    if (!app)
        return;
    const Skin &s = skins[index];
    QPalette pal;
    pal.setColor(QPalette::Window, s.face);
    pal.setColor(QPalette::Button, s.face);
    pal.setColor(QPalette::WindowText, s.text);
    pal.setColor(QPalette::ButtonText, s.text);
    // Row 8, the one commented dark, gets light input text on a dark base; every other skin uses
    // black on white.
    pal.setColor(QPalette::Text, index == 8 ? QColor(0xEE, 0xEE, 0xEE) : QColor(Qt::black));
    pal.setColor(QPalette::Base, index == 8 ? QColor(0x2A, 0x2E, 0x34) : QColor(Qt::white));
    pal.setColor(QPalette::AlternateBase, s.face.lighter(104));
    pal.setColor(QPalette::Highlight, s.accent);
    pal.setColor(QPalette::HighlightedText, Qt::white);
    // Disabled entries and inputs look disabled in every skin.
    const QColor grey = index == 8 ? QColor(0x80, 0x84, 0x8A) : QColor(0x8C, 0x8C, 0x8C);
    for (auto role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
        pal.setColor(QPalette::Disabled, role, grey);
    app->setPalette(pal);
    // The style sheet uses %1 for the face colour, %2 for a border 130% darker, %3 for a header
    // background 110% darker, and %4 for the text colour.
    app->setStyleSheet(QStringLiteral(
        "QMenuBar { background: %1; }"
        "QStatusBar { background: %1; }"
        "QStatusBar::item { border: 1px solid %2; }"
        "QHeaderView::section { background: %3; color: %4; padding: 2px; border: 1px solid %2; }")
        .arg(s.face.name(), s.face.darker(130).name(), s.face.darker(110).name(), s.text.name()));
}
