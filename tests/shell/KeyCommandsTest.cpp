// The names of the command keys, and the key strokes the receiving windows
// make of them again.

#include "desktop/KeyCommands.h"
#include "desktop/KeyCommandEvent.h"
#include "ui/kit/hosting/KeyCommandReceiver.h"

#include <QKeyEvent>
#include <QKeySequence>

#include <gtest/gtest.h>

namespace {

// One row of the naming table gives a Qt key code, the modifiers held, and the name KeyCommandName
// must return, with an empty name meaning none.
struct KeyCase
{
    int key;
    Qt::KeyboardModifiers modifiers;
    const char *name;
};

// These short aliases keep each table row on one line; combining them with | gives
// Qt::KeyboardModifiers flags.
constexpr auto None = Qt::NoModifier;
constexpr auto Shift = Qt::ShiftModifier;
constexpr auto Ctrl = Qt::ControlModifier;
constexpr auto Alt = Qt::AltModifier;

// The rows fix the rule order. Shift with an arrow wins over Ctrl, Escape, Insert and F2 keep
// their names under every modifier tried, and Enter is named return like Return. Ctrl+Delete keeps
// its name with Shift added, while Shift+Delete alone has none.
const KeyCase keyCases[] = {
    {Qt::Key_Down, Shift, "shift_down"},
    {Qt::Key_Up, Shift, "shift_up"},
    {Qt::Key_Left, Shift, "shift_left"},
    {Qt::Key_Right, Shift, "shift_right"},
    {Qt::Key_Down, Shift | Ctrl, "shift_down"}, // Shift is tested first
    {Qt::Key_Right, Shift | Ctrl | Alt, "shift_right"},
    {Qt::Key_Down, Ctrl, "ctrl_down"},
    {Qt::Key_Up, Ctrl, "ctrl_up"},
    {Qt::Key_Left, Ctrl, "ctrl_left"},
    {Qt::Key_Right, Ctrl | Alt, "ctrl_right"},
    {Qt::Key_Escape, None, "escape"},
    {Qt::Key_Escape, Shift | Ctrl | Alt, "escape"},
    {Qt::Key_Insert, None, "insert"},
    {Qt::Key_Insert, Ctrl | Shift, "insert"},
    {Qt::Key_Delete, Ctrl, "ctrl_delete"},
    {Qt::Key_Delete, Ctrl | Shift, "ctrl_delete"},
    {Qt::Key_F4, Ctrl, "ctrl_f4"},
    {Qt::Key_P, Ctrl, "ctrl_p"},
    {Qt::Key_P, Ctrl | Shift, "ctrl_p"}, // the key, not the character typed
    {Qt::Key_S, Ctrl, "ctrl_s"},
    {Qt::Key_F2, None, "f2"},
    {Qt::Key_F2, Ctrl | Alt, "f2"},
    {Qt::Key_F5, Shift, "f5"},
    {Qt::Key_Return, None, "return"},
    {Qt::Key_Enter, Shift, "return"},
    // No name: plain arrows, Delete or F4 without Ctrl, letters without Ctrl,
    // other keys.
    {Qt::Key_Down, None, ""},
    {Qt::Key_Left, Alt, ""},
    {Qt::Key_Delete, None, ""},
    {Qt::Key_Delete, Shift, ""},
    {Qt::Key_F4, None, ""},
    {Qt::Key_F4, Alt, ""},
    {Qt::Key_P, None, ""},
    {Qt::Key_S, Shift, ""},
    {Qt::Key_A, Ctrl, ""},
    {Qt::Key_F3, None, ""},
    {Qt::Key_Tab, None, ""},
};

} // namespace

TEST(KeyCommandsTest, KeyStrokesAreNamedByTheFirstRuleThatMatches)
{
    for (const KeyCase &c : keyCases) {
        // A failure prints the combination as Qt writes it, such as Ctrl+Shift+P, which identifies
        // the failing row; Qt::Key is cast because the table stores the key as an int.
        EXPECT_EQ(KeyCommandName(c.key, c.modifiers), QString::fromLatin1(c.name))
            << QKeySequence(QKeyCombination(c.modifiers, Qt::Key(c.key))).toString().toStdString();
    }
}

TEST(KeyCommandsTest, RegisterWindowsReplayTheirNamesAsKeyStrokes)
{
    // These are the only names that become register-window strokes. escape is replayed with Ctrl
    // held, not as a bare Escape.
    const std::pair<const char *, QKeyCombination> replayed[] = {
        {"f2", QKeyCombination(Qt::Key_F2)},
        {"f5", QKeyCombination(Qt::Key_F5)},
        {"insert", QKeyCombination(Qt::Key_Insert)},
        {"ctrl_f4", QKeyCombination(Ctrl, Qt::Key_F4)},
        {"ctrl_p", QKeyCombination(Ctrl, Qt::Key_P)},
        {"ctrl_s", QKeyCombination(Ctrl, Qt::Key_S)},
        {"ctrl_delete", QKeyCombination(Ctrl, Qt::Key_Delete)},
        {"escape", QKeyCombination(Ctrl, Qt::Key_Escape)},
    };
    for (const auto &[name, stroke] : replayed)
        EXPECT_EQ(RegisterKeyStroke(QString::fromLatin1(name)), stroke) << name;
    // Names with no register stroke give an empty optional: return, the arrows, an unknown name
    // and the empty string.
    for (const char *name : {"return", "shift_down", "ctrl_left", "AddNew", ""})
        EXPECT_FALSE(RegisterKeyStroke(QString::fromLatin1(name)).has_value()) << name;
}

TEST(KeyCommandsTest, TheDesignerReplaysTheArrowNames)
{
    // The designer replays only the eight arrow names, each with the modifier its name carries;
    // the other named keys give no stroke.
    const std::pair<const char *, QKeyCombination> replayed[] = {
        {"shift_down", QKeyCombination(Shift, Qt::Key_Down)}, {"shift_up", QKeyCombination(Shift, Qt::Key_Up)},
        {"shift_left", QKeyCombination(Shift, Qt::Key_Left)}, {"shift_right", QKeyCombination(Shift, Qt::Key_Right)},
        {"ctrl_down", QKeyCombination(Ctrl, Qt::Key_Down)},   {"ctrl_up", QKeyCombination(Ctrl, Qt::Key_Up)},
        {"ctrl_left", QKeyCombination(Ctrl, Qt::Key_Left)},   {"ctrl_right", QKeyCombination(Ctrl, Qt::Key_Right)},
    };
    for (const auto &[name, stroke] : replayed)
        EXPECT_EQ(DesignerKeyStroke(QString::fromLatin1(name)), stroke) << name;
    for (const char *name : {"escape", "insert", "f2"})
        EXPECT_FALSE(DesignerKeyStroke(QString::fromLatin1(name)).has_value()) << name;
}

namespace {

// Records each key press sent to it and consumes it, so a test can see which strokes reached the
// object itself rather than a handler.
class KeyLog : public QObject
{
public:
    QList<QKeyCombination> strokes;

protected:
    bool event(QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            strokes.append(static_cast<QKeyEvent *>(event)->keyCombination());
            // Returning true marks the press as handled, so it is not passed on to QObject::event.
            return true;
        }
        return QObject::event(event);
    }
};

} // namespace

TEST(KeyCommandsTest, AReceiverReportsEveryNameHandledAndAnUnwatchedObjectNone)
{
    KeyLog window;
    QList<QKeyCombination> handled;
    // With a handler present, named strokes go to the handler and never reach the object's own
    // event(), as the empty window.strokes shows below.
    new KeyCommandReceiver(&window, [&](QKeyEvent *key) { handled.append(key->keyCombination()); });
    EXPECT_TRUE(SendKeyCommand(&window, u"ctrl_s"_qs));
    EXPECT_TRUE(SendKeyCommand(&window, u"return"_qs)); // received, nothing to do
    EXPECT_EQ(handled, QList<QKeyCombination>{QKeyCombination(Ctrl, Qt::Key_S)});
    EXPECT_TRUE(window.strokes.isEmpty());

    KeyLog bare;
    // An object without a receiver gets false, and so does a null target.
    EXPECT_FALSE(SendKeyCommand(&bare, u"ctrl_s"_qs));
    EXPECT_FALSE(SendKeyCommand(nullptr, u"ctrl_s"_qs));
}

TEST(KeyCommandsTest, WithoutAHandlerTheStrokeIsSentToTheWindowAndPassOnComesFirst)
{
    KeyLog designer;
    // Without a handler and with DesignerKeyStroke as the mapping, the replayed stroke is sent to
    // the watched object, where KeyLog records it.
    auto *receiver = new KeyCommandReceiver(&designer, {}, &DesignerKeyStroke);
    EXPECT_TRUE(SendKeyCommand(&designer, u"ctrl_right"_qs));
    EXPECT_EQ(designer.strokes, QList<QKeyCombination>{QKeyCombination(Ctrl, Qt::Key_Right)});

    QStringList passedOn;
    // A pass-on that returns true takes the name before any stroke is made, so the object's stroke
    // count stays at 1.
    receiver->setPassOn([&](const QString &name) {
        passedOn.append(name);
        return true;
    });
    EXPECT_TRUE(SendKeyCommand(&designer, u"shift_up"_qs));
    EXPECT_EQ(passedOn, QStringList{u"shift_up"_qs});
    EXPECT_EQ(designer.strokes.size(), 1);
}

TEST(KeyCommandsTest, AWindowCanActOnANameAndThenPassItOn)
{
    KeyLog host;
    QStringList order;
    auto *receiver = new KeyCommandReceiver(
        &host, [&](QKeyEvent *key) { order.append(u"own "_qs + QKeySequence(key->keyCombination()).toString()); });
    // With AfterOwnHandler, the window's handler acts on a name first and the name is then passed
    // on, whatever the handler did.
    receiver->setPassOn(
        [&](const QString &name) {
            order.append(u"on "_qs + name);
            return true; // not looked at after the own handler
        },
        KeyCommandReceiver::PassOnOrder::AfterOwnHandler);
    EXPECT_TRUE(SendKeyCommand(&host, u"ctrl_s"_qs));
    EXPECT_TRUE(SendKeyCommand(&host, u"ctrl_right"_qs)); // none of the window's: passed on alone
    // The expected order shows Ctrl+S reaching the own handler before ctrl_s reaches the pass-on,
    // and ctrl_right reaching the pass-on alone.
    EXPECT_EQ(order, (QStringList{u"own Ctrl+S"_qs, u"on ctrl_s"_qs, u"on ctrl_right"_qs}));
}
