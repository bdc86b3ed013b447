#include "Tlang.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#include <X11/XKBlib.h>

namespace {

struct NoticeState
{
    Tlang::Notifier notifier;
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
        state.delivered = true;
        state.notifier(state.raised);
    }
}

Display *x11Display()
{
    if (!qGuiApp)
        return nullptr;
    const auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->display() : nullptr;
}

} // namespace

Tlang::Tlang(bool farsiLang)
{
    setFarsiLang(farsiLang);
}

void Tlang::setFarsiLang(bool farsi)
{
    m_farsiLang = farsi;
    const TGroupLock result = LockKeyboardGroup(farsi ? u"Persian"_qs : u"English"_qs);
    if (result == TGroupLock::Locked || !notice().raised.isEmpty())
        return;
    notice().raised = result == TGroupLock::NoX11 ? unavailableMessage() : missingGroupMessage();
    deliverNotice();
}

void Tlang::setUnavailableNotifier(Notifier notifier)
{
    notice().notifier = std::move(notifier);
    deliverNotice();
}

Tlang &Lang()
{
    static Tlang lang(false);
    return lang;
}

QString Tlang::unavailableMessage()
{
    return u"تغيير خودکار زبان صفحه کليد در اين محيط ممکن نيست ؛ زبان را از تنظيمات ميزکار عوض کنيد"_qs;
}

QString Tlang::missingGroupMessage()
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

TGroupLock LockKeyboardGroup(const QString &groupPrefix)
{
    if (!x11Display())
        return TGroupLock::NoX11;
    const QStringList names = KeyboardGroupNames();
    for (int group = 0; group < names.size(); ++group) {
        if (names[group].startsWith(groupPrefix, Qt::CaseInsensitive)) {
            Display *display = x11Display();
            XkbLockGroup(display, XkbUseCoreKbd, unsigned(group));
            XFlush(display);
            return TGroupLock::Locked;
        }
    }
    return TGroupLock::NoSuchGroup;
}
