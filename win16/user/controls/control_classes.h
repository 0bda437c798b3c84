// The predefined window classes: the dialog class and the controls that
// dialog templates name by the bytes 0x80..0x85.
#pragma once

#include <optional>

#include "win16/user.h"

namespace win16::user {

constexpr const char* kDialogClass = "#32770";
constexpr const char* kMenuClass = "#32768";
constexpr const char* kButtonClass = "BUTTON";
constexpr const char* kEditClass = "EDIT";
constexpr const char* kStaticClass = "STATIC";
constexpr const char* kListBoxClass = "LISTBOX";
constexpr const char* kScrollBarClass = "SCROLLBAR";
constexpr const char* kComboBoxClass = "COMBOBOX";
// The drop-down list of a combo box, a pop-up window of its own.
constexpr const char* kComboListClass = "ComboLBox";

// Every control keeps the serial of its state here (control_state.h).
constexpr int kControlExtraBytes = 4;
constexpr int kControlSerialOffset = 0;
// A dialog's own bytes come after the three DWL_ values.
constexpr int kDialogSerialOffset = 12;

// The class a dialog template names with one byte, or none.
std::optional<const char*> TemplateClassName(BYTE code);

// Registers the dialog class and the controls; called when USER starts.
void RegisterControlClasses();

// Messages the controls understand among themselves.
// A button acts as if clicked (the dialog manager's arrows and mnemonics).
constexpr UINT kButtonClick = 0x00F5;

// The procedures of the classes.
LRESULT ButtonProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT StaticProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT EditProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT ListBoxProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT ScrollBarProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT ComboBoxProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT ComboListProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

}  // namespace win16::user
