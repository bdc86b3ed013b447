#pragma once

#include "RegisterModeMachine.h"

// The mode tables of the program's three registers, as each window declares
// them. In every table the list mode "g" shows the list page and the
// inserting and editing modes show the edit page, giving the first editor
// the focus before the row is appended or put into editing.

// Banks: New, Edit, Delete, Excel and Exit in the list; Save and Cancel while
// a bank is inserted or edited. Print (Ctrl+P) and Help are never switched off.
RegisterModeTable BankRegisterModes();

// Issued cheques: the same switching as the banks; printing the cheque, its
// receipt and Help are never switched off.
RegisterModeTable IssuedChequeRegisterModes();

// Cheque definitions: only the list mode "g" and inserting "i" (a written
// definition is changed in the designer). The designer, Help and the
// (hidden) Print keep their state in both modes.
RegisterModeTable ChequeDefRegisterModes();
