#pragma once

class QWidget;

// Whether the keyboard is in a grid: the focus widget is an item view, or an
// editor open in one of its cells (the editor itself, or a part of an editor
// made of several widgets). Enter leaves the focus where it is in a grid.
bool IsGridFocused();

// Moves the focus from `from` to the next control in tab order inside `scope`
// (by default `from`'s window), wrapping from its last control to its first
// and skipping controls that take no Tab focus or cannot be reached.
void FocusNextControl(QWidget *from, QWidget *scope = nullptr);
