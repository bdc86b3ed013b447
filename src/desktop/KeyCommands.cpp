/*
 * Translates key strokes to command names for the main window, and names back to the strokes a
 * register window or the cheque designer replays. Names match only by exact, case-sensitive
 * comparison with small fixed tables, so a name must be spelled as KeyCommandName spells it.
 */
#include "KeyCommands.h"

#include <array>

namespace {

// Gives the prefix plus the arrow's direction, or an empty string for any other key, which the
// callers take as no match.
QString arrowName(const char *prefix, int key)
{
    switch (key) {
    case Qt::Key_Down:
        return QString::fromLatin1(prefix) + u"down"_qs;
    case Qt::Key_Up:
        return QString::fromLatin1(prefix) + u"up"_qs;
    case Qt::Key_Left:
        return QString::fromLatin1(prefix) + u"left"_qs;
    case Qt::Key_Right:
        return QString::fromLatin1(prefix) + u"right"_qs;
    default:
        return {};
    }
}

struct NamedStroke
{
    // Each view points at a string literal, which lives for the whole program.
    QStringView name;
    QKeyCombination stroke;
};

} // namespace

QString KeyCommandName(int key, Qt::KeyboardModifiers modifiers)
{
    const bool shift = modifiers.testFlag(Qt::ShiftModifier);
    const bool ctrl = modifiers.testFlag(Qt::ControlModifier);

    // Shift is tried before Ctrl, so Shift+Ctrl+Down gives "shift_down" and never "ctrl_down".
    if (shift) {
        if (QString name = arrowName("shift_", key); !name.isEmpty())
            return name;
    }
    if (ctrl) {
        if (QString name = arrowName("ctrl_", key); !name.isEmpty())
            return name;
    }
    // Escape, Insert, F2, F5 and Enter ignore modifiers; the Delete, F4 and letter rules only need
    // Ctrl among them, so Ctrl+Shift+S still gives "ctrl_s".
    if (key == Qt::Key_Escape)
        return u"escape"_qs;
    if (key == Qt::Key_Insert)
        return u"insert"_qs;
    if (ctrl && key == Qt::Key_Delete)
        return u"ctrl_delete"_qs;
    if (ctrl && key == Qt::Key_F4)
        return u"ctrl_f4"_qs;
    if (ctrl && key == Qt::Key_P)
        return u"ctrl_p"_qs;
    if (ctrl && key == Qt::Key_S)
        return u"ctrl_s"_qs;
    if (key == Qt::Key_F2)
        return u"f2"_qs;
    if (key == Qt::Key_F5)
        return u"f5"_qs;
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        return u"return"_qs;
    return {};
}

std::optional<QKeyCombination> RegisterKeyStroke(QStringView keyName)
{
    // The "escape" entry replays Esc with Ctrl held, while KeyCommandName names a plain Esc.
    static const std::array<NamedStroke, 8> table{{
        {u"f2", QKeyCombination(Qt::Key_F2)},
        {u"f5", QKeyCombination(Qt::Key_F5)},
        {u"insert", QKeyCombination(Qt::Key_Insert)},
        {u"ctrl_f4", QKeyCombination(Qt::ControlModifier, Qt::Key_F4)},
        {u"ctrl_p", QKeyCombination(Qt::ControlModifier, Qt::Key_P)},
        {u"ctrl_s", QKeyCombination(Qt::ControlModifier, Qt::Key_S)},
        {u"ctrl_delete", QKeyCombination(Qt::ControlModifier, Qt::Key_Delete)},
        {u"escape", QKeyCombination(Qt::ControlModifier, Qt::Key_Escape)},
    }};
    // A linear scan; a name not in the table gives nullopt.
    for (const NamedStroke &entry : table) {
        if (entry.name == keyName)
            return entry.stroke;
    }
    return std::nullopt;
}

std::optional<QKeyCombination> DesignerKeyStroke(QStringView keyName)
{
    // Holds the eight arrow names KeyCommandName can produce, each with its one modifier;
    // Shift+Ctrl+Down, named "shift_down", comes back as Shift+Down alone.
    static const std::array<NamedStroke, 8> table{{
        {u"shift_down", QKeyCombination(Qt::ShiftModifier, Qt::Key_Down)},
        {u"shift_up", QKeyCombination(Qt::ShiftModifier, Qt::Key_Up)},
        {u"shift_left", QKeyCombination(Qt::ShiftModifier, Qt::Key_Left)},
        {u"shift_right", QKeyCombination(Qt::ShiftModifier, Qt::Key_Right)},
        {u"ctrl_down", QKeyCombination(Qt::ControlModifier, Qt::Key_Down)},
        {u"ctrl_up", QKeyCombination(Qt::ControlModifier, Qt::Key_Up)},
        {u"ctrl_left", QKeyCombination(Qt::ControlModifier, Qt::Key_Left)},
        {u"ctrl_right", QKeyCombination(Qt::ControlModifier, Qt::Key_Right)},
    }};
    for (const NamedStroke &entry : table) {
        if (entry.name == keyName)
            return entry.stroke;
    }
    return std::nullopt;
}
