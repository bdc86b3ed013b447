#pragma once

#include "RegisterModeMachine.h"

// The mode tables a register window can declare: a plain register's, the
// issued cheques' and the cheque definitions'. In every table the list mode
// "g" shows the list page and the inserting and editing modes show the edit
// page, giving the first editor the focus before the row is appended or put
// into editing.

// A plain register: New, Edit, Delete, Excel and Exit in the list; Save and
// Cancel while a row is inserted or edited. Print (Ctrl+P) and Help are never
// switched off.
RegisterModeTable BankRegisterModes();

// Issued cheques: the same switching as a plain register; printing the
// cheque, its receipt and Help are never switched off.
RegisterModeTable IssuedChequeRegisterModes();

// Cheque definitions: only the list mode "g" and inserting "i" (a written
// definition is changed in the designer). The designer, Help and the
// (hidden) Print keep their state in both modes.
RegisterModeTable ChequeDefRegisterModes();
