#pragma once

#include <QtGlobal>

#include <initializer_list>

// The kinds of message; the kind chooses the icon and the title.
enum MsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };

// The buttons, in the order in which a dialog places them from left to right.
enum MsgDlgButton { mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore, mbAll, mbNoToAll, mbYesToAll, mbHelp };

inline constexpr int kMsgDlgButtonCount = mbHelp + 1;

// What a dialog returns: the value of the pressed button. mrNone is the help
// button's value, which never closes a dialog.
enum ModalResult : int {
    mrNone = 0,
    mrOk = 1,
    mrCancel = 2,
    mrAbort = 3,
    mrRetry = 4,
    mrIgnore = 5,
    mrYes = 6,
    mrNo = 7,
    mrAll = 8,
    mrNoToAll = 9,
    mrYesToAll = 10,
};

// A set of buttons: bit n stands for the button of value n, so the bits run in
// the order of placement. Written at the call site as {mbYes, mbNo}.
class MsgDlgButtons
{
public:
    constexpr MsgDlgButtons() = default;
    constexpr MsgDlgButtons(std::initializer_list<MsgDlgButton> buttons)
    {
        for (MsgDlgButton button : buttons)
            m_bits |= bit(button);
    }

    constexpr bool contains(MsgDlgButton button) const { return m_bits & bit(button); }
    constexpr bool isEmpty() const { return m_bits == 0; }
    constexpr quint16 bits() const { return m_bits; }

    constexpr int count() const
    {
        int n = 0;
        for (quint16 rest = m_bits; rest; rest &= rest - 1)
            ++n;
        return n;
    }

    constexpr MsgDlgButtons &operator|=(MsgDlgButtons other)
    {
        m_bits |= other.m_bits;
        return *this;
    }
    friend constexpr MsgDlgButtons operator|(MsgDlgButtons a, MsgDlgButtons b) { return a |= b; }
    constexpr bool operator==(const MsgDlgButtons &) const = default;

private:
    static constexpr quint16 bit(MsgDlgButton button) { return quint16(1u << button); }

    quint16 m_bits = 0;
};

// The component name of a button ("Yes", "NoToAll", ...), which is also the
// object name of its widget.
const char *msgDlgButtonName(MsgDlgButton button);

// The value a button returns; mrNone for mbHelp.
ModalResult msgDlgButtonResult(MsgDlgButton button);

// The button Enter presses in a set unless the caller names another: OK, else
// Yes, else Retry.
MsgDlgButton msgDlgDefaultButton(MsgDlgButtons buttons);
