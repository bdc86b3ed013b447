/*
 * Switches the X11 keyboard group to follow the program's Persian or English input. When it
 * cannot, one notice per process is kept in shared state and delivered once both the message and a
 * notifier exist, in either order. Group names read through Xkb are matched by prefix to choose
 * the index to lock.
 */
#include "KeyboardLayout.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#include <X11/XKBlib.h>

namespace {

struct NoticeState
{
    KeyboardLayout::Notifier notifier;
    QString raised;
    bool delivered = false;
};

NoticeState &notice()
{
    static NoticeState state;
    return state;
}

void deliverNotice()
{
    NoticeState &state = notice();
    if (!state.raised.isEmpty() && !state.delivered && state.notifier) {
        // Set before the notifier is called, so a call back into setFarsiLang or
        // setUnavailableNotifier from inside it does not deliver again.
        state.delivered = true;
        state.notifier(state.raised);
    }
}

Display *x11Display()
{
    // Without a QGuiApplication, or on a platform other than X11, there is no display, which
    // LockKeyboardGroup reports as NoX11.
    if (!qGuiApp)
        return nullptr;
    const auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->display() : nullptr;
}

} // namespace

KeyboardLayout::KeyboardLayout(bool farsiLang)
{
    setFarsiLang(farsiLang);
}

void KeyboardLayout::setFarsiLang(bool farsi)
{
    // Stored even when the switch fails, so FarsiLang reports what was asked for.
    m_farsiLang = farsi;
    const GroupLock result = LockKeyboardGroup(farsi ? u"Persian"_qs : u"English"_qs);
    // Only the first failure is kept; later ones, of either kind, raise nothing.
    if (result == GroupLock::Locked || !notice().raised.isEmpty())
        return;
    notice().raised = result == GroupLock::NoX11 ? unavailableMessage() : missingGroupMessage();
    deliverNotice();
}

void KeyboardLayout::setUnavailableNotifier(Notifier notifier)
{
    notice().notifier = std::move(notifier);
    deliverNotice();
}

KeyboardLayout &Lang()
{
    static KeyboardLayout lang(false);
    return lang;
}

QString KeyboardLayout::unavailableMessage()
{
    return u"تغيير خودکار زبان صفحه کليد در اين محيط ممکن نيست ؛ زبان را از تنظيمات ميزکار عوض کنيد"_qs;
}

QString KeyboardLayout::missingGroupMessage()
{
    return u"زبان فارسي يا انگليسي در صفحه کليد ميزکار تعريف نشده است ؛ براي تغيير خودکار زبان ، هر دو را در تنظيمات ميزکار اضافه کنيد"_qs;
}

QStringList KeyboardGroupNames()
{
    Display *display = x11Display();
    if (!display)
        return {};
    XkbDescPtr keyboard = XkbAllocKeyboard();
    if (!keyboard)
        return {};
    QStringList names;
    if (XkbGetControls(display, XkbAllControlsMask, keyboard) == Success
        && XkbGetNames(display, XkbGroupNamesMask, keyboard) == Success && keyboard->ctrls && keyboard->names) {
        for (int group = 0; group < keyboard->ctrls->num_groups; ++group) {
            const Atom atom = keyboard->names->groups[group];
            // A group without a name still takes its place as an empty string, so list indices
            // stay equal to Xkb group numbers, which LockKeyboardGroup relies on.
            char *name = atom == None ? nullptr : XGetAtomName(display, atom);
            names.append(name ? QString::fromUtf8(name) : QString());
            if (name)
                XFree(name);
        }
    }
    XkbFreeKeyboard(keyboard, 0, True);
    return names;
}

int LockedKeyboardGroup()
{
    Display *display = x11Display();
    XkbStateRec state;
    if (!display || XkbGetState(display, XkbUseCoreKbd, &state) != Success)
        return -1;
    return state.locked_group;
}

GroupLock LockKeyboardGroup(const QString &groupPrefix)
{
    if (!x11Display())
        return GroupLock::NoX11;
    const QStringList names = KeyboardGroupNames();
    for (int group = 0; group < names.size(); ++group) {
        if (names[group].startsWith(groupPrefix, Qt::CaseInsensitive)) {
            Display *display = x11Display();
            XkbLockGroup(display, XkbUseCoreKbd, unsigned(group));
            XFlush(display);
            return GroupLock::Locked;
        }
    }
    return GroupLock::NoSuchGroup;
}
