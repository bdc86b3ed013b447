#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// Switches the keyboard between the Persian and the English layout for the
// program's input. Editors where Persian is typed set FarsiLang when they get
// the focus; the data module's instance starts with false, so the program
// begins in English.
//
// On X11 the keyboard group whose name is Persian (or English) is locked when
// the desktop has such a group configured; X11 keeps one group for the whole
// display, so other programs follow the switch. On other platforms (Wayland,
// offscreen) nothing is switched, and the program says so once, on the status
// bar of the main window.
class KeyboardLayout
{
public:
    // Writes the stored value, as loading the component does.
    explicit KeyboardLayout(bool farsiLang = false);

    bool FarsiLang() const { return m_farsiLang; }
    void setFarsiLang(bool farsi);

    // The one notice of the process that the layout cannot be switched here.
    // The main window installs the handler that puts it on its status bar; a
    // notice raised before that waits for the handler.
    using Notifier = std::function<void(const QString &message)>;
    static void setUnavailableNotifier(Notifier notifier);

    // The texts of that notice: without X11, and on X11 without a keyboard
    // group of the wanted language.
    static QString unavailableMessage();
    static QString missingGroupMessage();

private:
    bool m_farsiLang = false;
};

// The program's one instance, created on first use with FarsiLang false (so
// the program starts in English). Editors where Persian is typed set it:
//
//   Lang().setFarsiLang(true);
KeyboardLayout &Lang();

class QObject;
// Sets FarsiLang to `farsi` each time `editor` gets the focus: Persian for a
// box of Persian text, English for one of numbers.
void FollowKeyboard(QObject *editor, bool farsi);

enum class GroupLock { Locked, NoX11, NoSuchGroup };

// Locks the X11 keyboard group whose name starts with `groupPrefix`
// ("Persian", "English").
GroupLock LockKeyboardGroup(const QString &groupPrefix);

// The names of the X11 keyboard groups ("English (US)", "Persian"), and the
// index of the locked one; empty and -1 without X11.
QStringList KeyboardGroupNames();
int LockedKeyboardGroup();
