#pragma once

#include <QKeyCombination>
#include <QString>
#include <QStringView>

#include <optional>

// The command keys of the main window and their names.
//
// KeyCommandName is the main window's translation of a key stroke: the first
// rule that matches names it, so Shift+Ctrl+Down is "shift_down", and the
// letter rules look at the key, not at the character typed. Enter on the
// keypad counts as Enter. Any other key gives an empty name.
//
//   Shift + arrow        shift_down shift_up shift_left shift_right
//   Ctrl + arrow         ctrl_down ctrl_up ctrl_left ctrl_right
//   Esc                  escape        (any modifiers)
//   Insert               insert        (any modifiers)
//   Ctrl + Delete        ctrl_delete
//   Ctrl + F4            ctrl_f4
//   Ctrl + P             ctrl_p
//   Ctrl + S             ctrl_s
//   F2, F5               f2, f5        (any modifiers)
//   Enter                return        (any modifiers)
QString KeyCommandName(int key, Qt::KeyboardModifiers modifiers);

// The key stroke a register window runs through its own key handler for a
// received name: "f2", "f5" and "insert" without modifiers, "ctrl_f4",
// "ctrl_p", "ctrl_s" and "ctrl_delete" with Ctrl, and "escape" as Esc with
// Ctrl. Other names give nothing.
std::optional<QKeyCombination> RegisterKeyStroke(QStringView keyName);

// The key stroke the cheque designer runs for a received name: the eight
// Shift and Ctrl arrow names as the arrow with that modifier. Other names
// give nothing.
std::optional<QKeyCombination> DesignerKeyStroke(QStringView keyName);
